// The parameters window offscreen: when each page is saved, the valuation
// page's refusal to close, the economy tree and the identification types.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TestEnv.h"

#include "core/grid/DataGrid.h"
#include "core/ui/ChartControl.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/grid/DataGridColumns.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/GridValueItems.h"
#include "settings/MenuEconomia.h"
#include "settings/ParametrosRegistro.h"
#include "settings/frmParametros.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QFileInfo>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "core/ui/CajaFecha.h"
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <vector>

using namespace fincaprueba;

namespace {

// Each test starts with a window already built, shown and active. m_ventana is a QPointer because
// closing the window deletes it: isNull() is how the tests recognise a window that really closed,
// and why they may build another one in its place.
class VentanaParametros : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        m_ventana = new frmParametros;
        m_ventana->show();
        // Keyboard focus is only given inside the active window. Without this and the wait for the
        // exposure, the tests that read focusWidget() or leave a box with Tab would depend on
        // timing.
        QApplication::setActiveWindow(m_ventana);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_ventana));
    }
    void TearDown() override
    {
        // The window may already be gone, closed by the test. If not, it goes before the base
        // class takes the farm down, and with delete-on-close off so that the explicit delete is
        // the only deletion.
        if (m_ventana) {
            m_ventana->setAttribute(Qt::WA_DeleteOnClose, false);
            delete m_ventana.data();
        }
        FincaAnimales::TearDown();
    }
    // Finds a control by object name and type, a line edit unless told otherwise. A wrong name or
    // a wrong type gives null, so tests that go on to use the pointer assert on it first where a
    // clear failure matters.
    template <class T = QLineEdit>
    T* control(const QString& nombre) const
    {
        return m_ventana->findChild<T*>(nombre);
    }
    // The farmer clicks the tab with that caption.
    void clicPestana(const QString& clave)
    {
        // The tab is matched by its data, a fixed key such as "Valoriza", and not by the text it
        // shows. The final assertion requires that the click arrived, so a test that expects a
        // refused change of tab must click the bar itself.
        QTabBar* t = m_ventana->tabParam();
        for (int i = 0; i < t->count(); ++i)
            if (t->tabData(i).toString() == clave)
                QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
        QApplication::processEvents();
        ASSERT_EQ(m_ventana->claveSeleccionada(), clave);
    }
    // Replaces the whole content of the box by real key strokes, so whatever the window does on
    // each change runs. The focus stays in the box: anything done on leaving it has not happened
    // yet when this returns.
    void escribirEn(const QString& caja, const QString& texto)
    {
        QLineEdit* e = control(caja);
        ASSERT_NE(e, nullptr) << caja.toStdString();
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Reads the setting from the database and not from the window, which is how the tests tell a
    // value that was stored from one that was only typed.
    QVariant ajuste(const QString& nombre) const
    {
        return escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
    }
    QPointer<frmParametros> m_ventana;
};

// The expected date is fixed because the farm of these tests takes 1 March 2024 as today. Other
// tests lean on the same day to decide which valuation table is in force and which date lies in
// the future.
TEST_F(VentanaParametros, AbreEnCategoriasConLaFechaDeValorizacionDeHoy)
{
    EXPECT_EQ(m_ventana->windowTitle(), "Parámetros generales");
    EXPECT_EQ(m_ventana->tabParam()->count(), 17);
    EXPECT_EQ(m_ventana->claveSeleccionada(), "Categorias");
    EXPECT_EQ(m_ventana->tabParam()->tabToolTip(1), "Valorización del inventario");
    EXPECT_EQ(control<CajaFecha>(QStringLiteral("dtpValorizacion"))->date(), QDate(2024, 3, 1));
}

// A load step that fails goes to the handler on its own: going on loads the
// pages after it, leaving stops the load there.
TEST_F(VentanaParametros, UnPasoDeLaCargaQueFallaNoSeLlevaLosSiguientes)
{
    // The fixture's window was loaded while the table still existed. It has to go first, so that
    // the windows built below meet the missing table during their own load.
    m_ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    delete m_ventana.data();
    ejecutar(QStringLiteral("DROP TABLE Categorias"));
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        // The trace adds the answer in use to any failure message; without it the two rounds could
        // not be told apart.
        SCOPED_TRACE(respuesta);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(respuesta);
        // The load runs inside the constructor, so the answer has to be queued before this line
        // and the box has already come and gone when the messages are counted.
        frmParametros f;
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  "Form_Load");
        auto* tipos = f.findChild<QComboBox*>(QStringLiteral("cboTipoIdentificacion"));
        ASSERT_NE(tipos, nullptr);
        // One comparison covers both rounds: after Ignore the combo, filled by a later step, must
        // have entries, and after Abort it must have none.
        EXPECT_EQ(tipos->count() > 0, respuesta == Dialogos::vbIgnore);
    }
}

// "Aceptar" saves the supplementation page under its own trap: the handler's
// go on still closes the window, a leave keeps it open on the page.
// "Nuevo Tratamiento" asks event or supply in a plain Yes/No box; Cancel in
// the name box writes nothing.
TEST_F(VentanaParametros, NuevoTratamientoPreguntaEventoOInsumoSinIcono)
{
    clicPestana(QStringLiteral("Preventiva"));
    const int antes = escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toInt();
    m_dialogos.limpiar();
    // Only the Yes/No question gets an answer. No name is queued for the box that follows, which
    // counts as cancelling it, and the count at the end must therefore equal the one taken before.
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    auto* nuevo = control<QPushButton>(QStringLiteral("cmdNuevoTratamiento"));
    ASSERT_NE(nuevo, nullptr);
    QTest::mouseClick(nuevo, Qt::LeftButton);
    ASSERT_FALSE(m_dialogos.mensajes().empty());
    // The first message is the one examined, whatever is shown after it.
    const Dialogos::Mensaje& m = m_dialogos.mensajes().front();
    EXPECT_EQ(m.texto, QStringLiteral("¿Desea crear un evento?\r\nSI: Evento\r\nNO: Insumo"));
    EXPECT_EQ(m.titulo, QStringLiteral("Tipo de tratamiento"));
    EXPECT_EQ(m.botones, int(Dialogos::vbYesNo));
    EXPECT_EQ(m.icono, int(Dialogos::SinIcono));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toInt(), antes);
}

// The treatment lists that cannot be read again after "Nuevo Tratamiento"
// go to the handler under the command; the treatment stays written.
TEST_F(VentanaParametros, NuevoTratamientoConListasIlegiblesVaAlManejador)
{
    clicPestana(QStringLiteral("Preventiva"));
    m_dialogos.limpiar();
    // Three replies are queued in the order they are asked for: the kind of treatment, its name,
    // and the answer to the error box once the lists cannot be read.
    m_dialogos.encolarRespuesta(Dialogos::vbYes);  // an event
    m_dialogos.encolarEntrada(QStringLiteral("Vacuna de otoño"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        // The refusal lasts for this block only. The list of reports belongs to the object, so it
        // is copied out before the block ends, and the count further down can then read the table
        // normally.
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ListaPreventiva"),
                                              QStringLiteral("IDPreventiva"));
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdNuevoTratamiento")), Qt::LeftButton);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmParametros.cmdNuevoTratamiento_Click")});
    EXPECT_EQ(contar(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Vacuna de otoño'")), 1);
}

// The answer to the error box decides whether the window closes: Ignore counts as going on and
// closes it, Abort leaves it open on the page. In both rounds the error must be recorded under the
// button's own routine.
TEST_F(VentanaParametros, AceptarConLaSuplementacionQueFallaSigueLaRespuesta)
{
    // The page may update an existing row or insert a new one, so both kinds of write are refused.
    // RAISE(ABORT) makes the statement fail with an error and undoes what it had done.
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE UPDATE ON ParamSup BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechazaNueva BEFORE INSERT ON ParamSup BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        // Builds a window only when the round before closed it. With Abort first, the same window
        // serves both rounds.
        if (!m_ventana) {
            m_ventana = new frmParametros;
            m_ventana->show();
        }
        clicPestana(QStringLiteral("Suplementacion"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(respuesta);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  "cmdOK_Click");
        // A closed window may be deleted already or only hidden, and either counts as closed.
        EXPECT_EQ(m_ventana.isNull() || !m_ventana->isVisible(), respuesta == Dialogos::vbIgnore);
    }
}

// The productivity and e-mail savers answer a failed write in their own
// trap; "Aceptar" closes after them whatever the answer. A refused value
// keeps the window open on its page.
TEST_F(VentanaParametros, AceptarTrasUnaEscrituraFallidaDeProductividadUOtrosCierra)
{
    // Both pages are tried with both answers. Unlike the supplementation page, the answer makes no
    // difference to the outcome here: the window has to be closed at the end of each round, which
    // is why each later round builds a new one.
    for (const char* clave : {"Productividad", "Otros"}) {
        for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
            SCOPED_TRACE(std::string(clave) + " " + std::to_string(respuesta));
            if (!m_ventana) {
                m_ventana = new frmParametros;
                m_ventana->show();
            }
            clicPestana(QString::fromLatin1(clave));
            // The triggers come after the tab click, so that loading the page is not affected and
            // the refused write is the one that "Aceptar" makes.
            ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE UPDATE ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END"));
            ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechazaNueva BEFORE INSERT ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END"));
            m_dialogos.limpiar();
            m_dialogos.encolarRespuesta(respuesta);
            QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
            QApplication::processEvents();
            // Both are dropped within the round, because the next one creates triggers of the same
            // names and CREATE TRIGGER would fail on an existing one.
            ejecutar(QStringLiteral("DROP TRIGGER temp.rechaza"));
            ejecutar(QStringLiteral("DROP TRIGGER temp.rechazaNueva"));
            EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
            EXPECT_TRUE(m_ventana.isNull() || !m_ventana->isVisible());
        }
    }
    // A productivity value that is no number: said, and the page stays.
    m_ventana = new frmParametros;
    m_ventana->show();
    clicPestana(QStringLiteral("Productividad"));
    // Here nothing refuses the write. The text itself is the problem, and the window has to remain
    // although no answer to an error box was queued.
    escribirEn(QStringLiteral("TxtEdadAjustePeso"), QStringLiteral("abc"));
    m_dialogos.limpiar();
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(m_dialogos.mensajes().empty());
    EXPECT_TRUE(m_ventana && m_ventana->isVisible());
}

// An address typed, left through another tab and found again: the box keeps
// it while nothing is stored, and "Aceptar" on the tab stores it.
TEST_F(VentanaParametros, UnCorreoEscritoSigueEnSuCajaAlVolverALaPestana)
{
    // With the rows gone, an empty reading further down means that nothing was stored, and cannot
    // be confused with an address that was there before.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('CorreoPrincipalIlvo', 'CorreoSecundarioIlvo')"));
    clicPestana(QStringLiteral("Otros"));
    escribirEn(QStringLiteral("txtCorreoPrincipalIlvo"), QStringLiteral("registro@ilvo.org"));
    // Leaving this page does not save it, so the address lives only in the box until "Aceptar".
    // The page must not overwrite the box when it is shown again.
    clicPestana(QStringLiteral("Puertos"));
    clicPestana(QStringLiteral("Otros"));
    EXPECT_EQ(control(QStringLiteral("txtCorreoPrincipalIlvo"))->text(), QStringLiteral("registro@ilvo.org"));
    EXPECT_EQ(ajuste(QStringLiteral("CorreoPrincipalIlvo")).toString(), QString());
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ajuste(QStringLiteral("CorreoPrincipalIlvo")).toString(), QStringLiteral("registro@ilvo.org"));
}

// (tab, how it is left) → what is written.
TEST_F(VentanaParametros, CadaPaginaSeGuardaSoloCuandoSeDice)
{
    // The ways of leaving a page. The pages answer to them differently, and the table below fixes
    // which combinations write the typed value.
    enum Accion { OtraPestana, Aceptar, CajaCerrar, Escape };
    const struct {
        const char* pestana;
        const char* caja;
        const char* ajuste;  // setting the box stores
        Accion accion;
        // True when the database must hold the typed 77 afterwards, false when it must still hold
        // the value put there first.
        bool guardado;
    } casos[] = {
        {"Productividad", "TxtEdadAjustePeso", "EdadAjustePeso", OtraPestana, true},
        {"Productividad", "TxtEdadAjustePeso", "EdadAjustePeso", Aceptar, true},
        {"Productividad", "TxtEdadAjustePeso", "EdadAjustePeso", CajaCerrar, false},
        {"Productividad", "TxtEdadAjustePeso", "EdadAjustePeso", Escape, false},
        {"Otros", "txtCorreoPrincipalIlvo", "CorreoPrincipalIlvo", Aceptar, true},
        {"Otros", "txtCorreoPrincipalIlvo", "CorreoPrincipalIlvo", OtraPestana, false},
        {"Otros", "txtCorreoPrincipalIlvo", "CorreoPrincipalIlvo", CajaCerrar, false},
        {"Valoriza", "txtEdadSalvamento", "EdadDeSalvamento", CajaCerrar, true},
        {"Valoriza", "txtEdadSalvamento", "EdadDeSalvamento", Escape, false},
        {"Valoriza", "txtEdadSalvamento", "EdadDeSalvamento", OtraPestana, false},
        {"Puertos", "txtTiempoEsperaLector", "TiempoEsperaSensor", Aceptar, false},
    };
    // The pages follow different rules. "Productividad" saves on a change of tab and on "Aceptar"
    // but not on the close box, "Otros" only on "Aceptar", and "Valoriza" on the close box.
    // "Puertos" is not saved by "Aceptar": it has a button of its own for that.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pestana) + " / " + c.caja + " / " + std::to_string(c.accion));
        if (!m_ventana) {
            m_ventana = new frmParametros;
            m_ventana->show();
        }
        const QString caja = QString::fromLatin1(c.caja);
        const QString nombre = QString::fromLatin1(c.ajuste);
        // The old value is written before the page is chosen, and anew for each case, so a 77 left
        // by the case before cannot pass for a fresh save.
        parametro(nombre, QStringLiteral("antes"));
        clicPestana(QString::fromLatin1(c.pestana));
        escribirEn(caja, QStringLiteral("77"));
        switch (c.accion) {
        case OtraPestana: clicPestana(QStringLiteral("Categorias")); break;
        case Aceptar: QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton); break;
        case CajaCerrar: m_ventana->close(); break;
        case Escape: QTest::keyClick(control(caja), Qt::Key_Escape); break;
        }
        QApplication::processEvents();
        // The value is read before the clean-up below closes the window. For "Valoriza" the order
        // matters: after Esc the setting must still read "antes", but closing that page stores the
        // box and would turn it into 77.
        EXPECT_EQ(ajuste(nombre).toString(), c.guardado ? "77" : "antes");
        // No cancel button: Esc leaves the window open, the box as typed.
        if (c.accion == Escape) {
            ASSERT_FALSE(m_ventana.isNull());
            EXPECT_TRUE(m_ventana->isVisible());
            EXPECT_EQ(control(caja)->text(), "77");
        }
        // Changing tab and pressing Esc leave the window open, so it is closed here. The other two
        // actions must have closed it themselves, and the check after this block then holds for
        // every case.
        if (m_ventana && (c.accion == OtraPestana || c.accion == Escape)) {
            m_ventana->close();
            QApplication::processEvents();
        }
        EXPECT_TRUE(m_ventana.isNull());
    }
}

// This page writes its row on being left even if nothing was touched: the table goes from no rows
// to one. On the second visit a limit is typed, and "Aceptar" must store it.
TEST_F(VentanaParametros, SalirDeSuplementacionGuardaAunqueNadaCambie)
{
    clicPestana(QStringLiteral("Suplementacion"));
    EXPECT_EQ(contar(QStringLiteral("ParamSup")), 0);
    clicPestana(QStringLiteral("Puertos"));
    EXPECT_EQ(contar(QStringLiteral("ParamSup")), 1);
    clicPestana(QStringLiteral("Suplementacion"));
    escribirEn(QStringLiteral("txtDiasPosparto0"), QStringLiteral("30"));
    // The captions change with the typing, before the box is left. One limit of 30 gives two
    // intervals, up to 30 days and more than 30.
    EXPECT_EQ(m_ventana->rotuloIntervalo(0)->text(), "0 a  30 días");
    EXPECT_EQ(m_ventana->rotuloIntervalo(1)->text(), "Mas de 30 días");
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_EQ(escalar(QStringLiteral("SELECT DiasPostParto1 FROM ParamSup")).toDouble(), 30);
}

// The keys run through the feed table line by line before the salt table,
// and each interval's unit goes on and off with its caption.
TEST_F(VentanaParametros, SuplementacionTeclasPorTablaYUnidadesConSuIntervalo)
{
    // The row is inserted with the window already open: the page reads its table when its tab is
    // chosen, not when the window is built.
    ejecutar(QStringLiteral("INSERT INTO ParamSup (DiasPostParto1, LtsAlim1, Alim1) VALUES (30, 100, 'Heno')"));
    clicPestana(QStringLiteral("Suplementacion"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The four unit labels are Label27 to Label30, one for each interval from 0 to 3, hence 27
        // + i.
        auto* unidad = m_ventana->findChild<QLabel*>(QStringLiteral("Label%1").arg(27 + i));
        ASSERT_NE(unidad, nullptr);
        EXPECT_EQ(unidad->text(), "Lts./Kg.");
        // A single limit of 30 days opens interval 0, up to the limit, and interval 1, beyond it.
        // Intervals 2 and 3 would need further limits, so they stay off, and so do their units.
        EXPECT_EQ(unidad->isEnabled(), i < 2);  // limit 1 only
        EXPECT_EQ(unidad->isEnabled(), m_ventana->rotuloIntervalo(i)->isEnabled());
    }
    escribirEn(QStringLiteral("txtDiasPosparto0"), QStringLiteral("0"));  // empties it: every interval off
    EXPECT_FALSE(m_ventana->findChild<QLabel*>(QStringLiteral("Label27"))->isEnabled());

    QLineEdit* alimento = control(QStringLiteral("txtAlimento0"));
    alimento->setFocus();
    QApplication::processEvents();
    QTest::keyClick(alimento, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtAlimentoLts1");
}

// Each stochastic parameter's label stands on white, its box over its right part.
TEST_F(VentanaParametros, LosRotulosEstocasticosVanSobreBlanco)
{
    // The first name has 41 characters and the label may hold 38 at most, so this row checks that
    // a long name is shortened. Both rows are in place before the tab is chosen and the page is
    // built from them.
    ejecutar(QStringLiteral("INSERT INTO ParamEstocastico (IDParamEstocastico, Nombre, Sigla, Valor) VALUES "
                            "(1, 'Costo diario de suplementación por animal', 'CDS', 2.5), (2, 'Precio de la leche', 'PREC', 10)"));
    clicPestana(QStringLiteral("SistemaEstocastico"));
    const qint64 filas = contar(QStringLiteral("ParamEstocastico"));
    ASSERT_EQ(filas, 2);
    int rotulos = 0;
    for (QLabel* l : m_ventana->findChildren<QLabel*>()) {
        // Labels made for the parameters are recognised by their name's prefix. The total is
        // compared with the number of rows at the end, so a label missing, or a stray one with
        // this prefix, fails the test.
        if (!l->objectName().startsWith(u"lbl"))
            continue;
        SCOPED_TRACE(qPrintable(l->objectName()));
        ++rotulos;
        EXPECT_TRUE(l->autoFillBackground());
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_LE(l->text().size(), 38);
        // Label and box share the rest of their name after a prefix of three letters: the box of
        // "lblCDS" would be "txtCDS".
        auto* caja = m_ventana->findChild<QLineEdit*>(QStringLiteral("txt") + l->objectName().mid(3));
        ASSERT_NE(caja, nullptr);
        // The box has to start inside the label: to the right of its left edge and before its
        // right one.
        EXPECT_GT(caja->x(), l->x());
        EXPECT_LT(caja->x(), l->x() + l->width());
    }
    EXPECT_EQ(rotulos, filas);
}

// Closing with an unfinished row is refused: the message is shown, the grid goes to the missing
// value in column 2, and the row is not written. The salvage value typed on the same page is
// stored all the same, even though the window stays.
TEST_F(VentanaParametros, UnaFilaDeValorSinValorNoDejaCerrar)
{
    clicPestana(QStringLiteral("Valoriza"));
    // The box is left by working in the grid, without pressing any button, so the 1500 found below
    // was stored by leaving it or by the attempt to close.
    escribirEn(QStringLiteral("txtValorSalvamento"), QStringLiteral("1500"));
    DataGrid* g = m_ventana->grdValoriza();
    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(g->typeText(g->Row(), 0, QStringLiteral("01/02/2024")));
    ASSERT_TRUE(g->typeText(g->Row(), 1, QStringLiteral("6")));
    // Leaving the age cell settles the text typed in it. The row itself stays pending, without its
    // value, when the window is asked to close.
    ASSERT_TRUE(g->leaveCell());
    m_ventana->close();
    QApplication::processEvents();
    ASSERT_FALSE(m_ventana.isNull());
    EXPECT_TRUE(m_ventana->isVisible());
    EXPECT_EQ(m_dialogos.textosMostrados().last(), "Cantidad no válida.");
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(ajuste(QStringLiteral("ValorDeSalvamento")).toString(), "1500");
    EXPECT_EQ(contar(QStringLiteral("ParamValor")), 0);

    // With its value the row is stored under the page's sex and method (a
    // farm without the method's setting opens per kilogram).
    control<QTabBar>(QStringLiteral("tabSexo"));
    // The pending row is still there to be completed after the refusal, and the second close
    // writes it. "6|250|0|-1" reads as age 6, value 250, sex 0 for the first tab and -1 for yes in
    // the per-kilogram column.
    ASSERT_TRUE(g->typeText(g->Row(), 2, QStringLiteral("250")));
    m_ventana->close();
    QApplication::processEvents();
    EXPECT_TRUE(m_ventana.isNull());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Edad || '|' || Valor || '|' || Sexo || '|' || PorKilo FROM ParamValor")).toString(),
              "6|250|0|-1");
}

// A valuation date after today goes back to today, before the box says so,
// and touches no other page.
TEST_F(VentanaParametros, UnaFechaDeValorFuturaVuelveAHoySola)
{
    auto* sincronizacion = control<CajaFecha>(QStringLiteral("dtpFechaSincronizacion"));
    ASSERT_NE(sincronizacion, nullptr);
    // A date of another page, set to a value that cannot come up by itself. If the correction
    // reached further than its own box, this one would change.
    sincronizacion->setDate(QDate(2023, 6, 1));
    clicPestana(QStringLiteral("Valoriza"));
    auto* fecha = control<CajaFecha>(QStringLiteral("dtpValorizacion"));
    // What the picker shows while the box is up.
    struct Mirada : Dialogos::ScriptedDialogService {
        // A scripted service that calls a hook just before answering, so the test can look at the
        // window while the message is up. After the call it would be too late to tell whether the
        // date was corrected before or after the message.
        std::function<void()> alMostrar;
        int MsgBox(const Dialogos::Mensaje& m) override
        {
            if (alMostrar)
                alMostrar();
            return ScriptedDialogService::MsgBox(m);
        }
    } mirada;
    QDate alAvisar;
    mirada.alMostrar = [&] { alAvisar = fecha->date(); };
    // From here to the end of the test the boxes go to mirada, so the texts shown must be asked of
    // it and not of m_dialogos. It is declared after mirada and is therefore destroyed first,
    // while the service still exists.
    Dialogos::ServicioInstalado instalado(&mirada);
    fecha->setFocus();
    fecha->selectAll();
    // Dates are typed day first: this is 5 March 2024, four days after the day these tests take as
    // today.
    QTest::keyClicks(fecha, QStringLiteral("05/03/2024"));
    QTest::keyClick(fecha, Qt::Key_Tab);  // leaving the box
    QApplication::processEvents();
    EXPECT_EQ(mirada.textosMostrados().last(), "La fecha no debe ser mayor a la fecha actual");
    EXPECT_EQ(alAvisar, QDate(2024, 3, 1));
    EXPECT_EQ(fecha->date(), QDate(2024, 3, 1));
    EXPECT_EQ(sincronizacion->date(), QDate(2023, 6, 1));
}

// A working set that cannot be opened goes to the handler under the sets'
// opener, and going on opens the others for the new date; a salvage value
// that cannot be read goes under the view's own routine, and going on still
// shows the chosen sex's table.
TEST_F(VentanaParametros, LasTablasDeValorFallanBajoSuPropiaRutina)
{
    delete m_ventana.data();
    // The method is fixed to "Animal" before the window is built. A farm without this setting
    // would open per kilogram, and the rows below, stored with PorKilo 0, would not be shown.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'Valorizacion'"));
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('Valorizacion', 'Animal')"));
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                            "('2024-01-01', 2, 100, 0, 0), ('2024-02-15', 2, 200, 0, 0), ('2024-02-15', 2, 300, -1, 0)"));
    m_ventana = new frmParametros;
    m_ventana->show();
    QApplication::setActiveWindow(m_ventana);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_ventana));
    clicPestana(QStringLiteral("Valoriza"));
    DataGrid* g = m_ventana->grdValoriza();
    // Two tables exist for sex 0, of 1 January and 15 February. On 1 March the later one is in
    // force, so the grid holds one row with 200 and not both.
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellValue(0, 2).toDouble(), 200.0);

    auto* fecha = control<CajaFecha>(QStringLiteral("dtpValorizacion"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        // Reads of the valuation table are refused while the date is changed. The queued Ignore
        // lets the opener continue with the remaining sets.
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ParamValor"));
        fecha->setFocus();
        fecha->selectAll();
        QTest::keyClicks(fecha, QStringLiteral("01/02/2024"));
        QTest::keyClick(fecha, Qt::Key_Tab);  // leaving the box
        QApplication::processEvents();
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmParametros.CargarRecordSets")});
    }
    ASSERT_EQ(g->ApproxCount(), 1);
    // On 1 February the February table does not apply yet, so the January value of 100 must
    // appear. A grid still showing 200 would mean that the failure had stopped the change of date.
    EXPECT_EQ(g->cellValue(0, 2).toDouble(), 100.0);

    fecha->setFocus();
    fecha->selectAll();
    QTest::keyClicks(fecha, QStringLiteral("01/03/2024"));
    QTest::keyClick(fecha, Qt::Key_Tab);
    QApplication::processEvents();
    // Back on 1 March the grid must show 200 again before the second failure is tried, so that
    // what follows starts from a known state.
    ASSERT_EQ(g->cellValue(0, 2).toDouble(), 200.0);
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ParametrosVarios"));
        QTabBar* sexo = control<QTabBar>(QStringLiteral("tabSexo"));
        // The second tab stands for females, stored as -1. Their only table, with 300, must be
        // shown although reading the settings failed on the way.
        QTest::mouseClick(sexo, Qt::LeftButton, {}, sexo->tabRect(1).center());
        QApplication::processEvents();
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmParametros.AlistaValorizacion")});
    }
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellValue(0, 2).toDouble(), 300.0);
}

// A method the file refuses to store is told under the option's own click;
// going on, the grid still shows the chosen method's table.
TEST_F(VentanaParametros, UnMetodoQueNoSeGuardaSeInformaBajoSuOpcion)
{
    delete m_ventana.data();
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'Valorizacion'"));
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('Valorizacion', 'Animal')"));
    // The two rows differ only in method and value: 200 by age and 7 per kilogram. The value in
    // the grid therefore tells which method's table is shown.
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                            "('2024-02-15', 2, 200, 0, 0), ('2024-02-15', 2, 7, 0, -1)"));
    m_ventana = new frmParametros;
    m_ventana->show();
    QApplication::setActiveWindow(m_ventana);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_ventana));
    clicPestana(QStringLiteral("Valoriza"));
    // The trigger is created with the page already open, and its WHEN clause limits it to the
    // method's setting. Other settings can still be written.
    ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE ON ParametrosVarios WHEN NEW.Nombre = 'Valorizacion' "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informes;
    // The observer receives routine and module, in that order, and the list keeps them as
    // "module.routine". It refers to a local variable, so it is removed right after the click,
    // before that variable can go out of scope.
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
        informes << modulo + u'.' + proc;
    });
    auto* kilo = control<QRadioButton>(QStringLiteral("OptKilo"));
    QTest::mouseClick(kilo, Qt::LeftButton, {}, QPoint(8, kilo->height() / 2));  // on its round
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmParametros.OptKilo_Click")});
    // Screen and file differ on purpose after going on: the setting stays at "Animal", while the
    // grid shows the 7 of the option just chosen.
    EXPECT_EQ(ajuste(QStringLiteral("Valorizacion")).toString(), "Animal");
    DataGrid* g = m_ventana->grdValoriza();
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellValue(0, 2).toDouble(), 7.0);
}

// A new row takes its sex and method from what the page has selected, not from any cell of the
// grid. With the second sex tab and the per-kilogram option chosen, both columns must be stored as
// -1.
TEST_F(VentanaParametros, UnaFilaBajoHembraYPorKiloSeGuardaAsi)
{
    clicPestana(QStringLiteral("Valoriza"));
    auto* kilo = control<QRadioButton>(QStringLiteral("OptKilo"));
    QTest::mouseClick(kilo, Qt::LeftButton, {}, QPoint(8, kilo->height() / 2));  // on its round
    // Choosing the option stores the method at once, without "Aceptar" or a change of tab.
    EXPECT_EQ(ajuste(QStringLiteral("Valorizacion")).toString(), "Kilo");
    auto* sexo = control<QTabBar>(QStringLiteral("tabSexo"));
    QTest::mouseClick(sexo, Qt::LeftButton, {}, sexo->tabRect(1).center());
    DataGrid* g = m_ventana->grdValoriza();
    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(g->typeText(g->Row(), 0, QStringLiteral("01/02/2024")));
    ASSERT_TRUE(g->typeText(g->Row(), 1, QStringLiteral("6")));
    ASSERT_TRUE(g->typeText(g->Row(), 2, QStringLiteral("4.5")));
    // Update writes the pending row directly, so the test needs neither to leave the row nor to
    // close the window.
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Sexo || '|' || PorKilo || '|' || (Modificado IS NOT NULL) FROM ParamValor")).toString(),
              "-1|-1|1");
    // Showing the page again draws the table.
    clicPestana(QStringLiteral("Categorias"));
    clicPestana(QStringLiteral("Valoriza"));
    // The page was left and chosen again, so the chart has been drawn anew. Its one series and the
    // axis title must match the per-kilogram method.
    ASSERT_EQ(m_ventana->ChartValor()->Content().series.size(), 1u);
    EXPECT_EQ(m_ventana->ChartValor()->Content().ejeY.titulo, "Valor por Kg.");
}

// A table whose rows give no point still has its one series with its axis
// titles; told to leave while the points are read, the chart gets no titles.
TEST_F(VentanaParametros, UnaTablaSinPuntosTieneSuSerieVacia)
{
    delete m_ventana.data();
    // One row without a value for each pairing of sex and method, so whichever table the page
    // opens has a row and yet gives no point.
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                            "('2024-03-01', 1, NULL, 0, -1), ('2024-03-01', 1, NULL, -1, -1), "
                            "('2024-03-01', 1, NULL, 0, 0), ('2024-03-01', 1, NULL, -1, 0)"));
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        m_ventana = new frmParametros;
        m_ventana->show();
        QApplication::setActiveWindow(m_ventana);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_ventana));
        m_dialogos.limpiar();
        // Several answers are queued, as more than one box may come up while the chart is drawn.
        // An unused one does no harm, because the queue is cleared at the start of each round.
        for (int i = 0; i < 4; ++i)
            m_dialogos.encolarRespuesta(respuesta);
        clicPestana(QStringLiteral("Valoriza"));
        // This is a reference into the window's chart, valid only until the window is deleted at
        // the end of the round.
        const ContenidoGrafico& c = m_ventana->ChartValor()->Content();
        ASSERT_EQ(c.series.size(), 1u);
        EXPECT_TRUE(c.series.front().puntos.empty());
        // The title is set after the points are read. Ignore reaches that step, and Abort leaves
        // before it, so the title stays empty.
        EXPECT_EQ(c.ejeX.titulo, respuesta == Dialogos::vbIgnore ? QStringLiteral("Edad") : QString());
        EXPECT_FALSE(m_dialogos.mensajes().empty());
        m_ventana->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_ventana.data();
    }
}

// A farm without the valuation-method row opens per kilogram; the frame's
// one button is "Aceptar" (the portal's address is edited on the
// ecosystem page); the table's date and age columns keep their widths.
TEST_F(VentanaParametros, SinMetodoAbrePorKiloConUnSoloBotonYLasColumnasDeSuAncho)
{
    // Only buttons placed directly on the window are counted. Those inside the pages belong to
    // other parents and are left out, which is why the next checks look at the parents.
    EXPECT_EQ(m_ventana->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdOK"))->parentWidget(), m_ventana.data());
    QPushButton* url = control<QPushButton>(QStringLiteral("cmdURLMultifinca"));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->parentWidget()->objectName(), QStringLiteral("picparam14"));

    clicPestana(QStringLiteral("Valoriza"));
    const DataGridColumns& cols = m_ventana->grdValoriza()->Columns();
    EXPECT_EQ(cols[0].Width(), 1000);
    EXPECT_EQ(cols[1].Width(), 700);
    EXPECT_EQ(cols[2].Width(), 1500);

    // The empty string stands for a farm without the setting: no row is inserted for it, and the
    // window must then open per kilogram.
    for (const char* valor : {"", "Animal"}) {
        SCOPED_TRACE(valor);
        ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'Valorizacion'"));
        if (*valor)
            ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor, Modificado) VALUES ('Valorizacion', ?, "
                                    "'2020-01-01 00:00:00')"),
                     {QString::fromLatin1(valor)});
        // The method is read when a window is built, so each case needs a new one after its row
        // has been prepared.
        m_ventana->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_ventana.data();
        m_ventana = new frmParametros;
        m_ventana->show();
        EXPECT_EQ(control<QRadioButton>(QStringLiteral("OptKilo"))->isChecked(), !*valor);
        EXPECT_EQ(control<QRadioButton>(QStringLiteral("OptEdad"))->isChecked(), *valor != 0);
        // The opening only shows the method: a row written and stamped at
        // every opening would go up as this machine's newest change.
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Valor || '|' || Modificado) FROM ParametrosVarios "
                                         "WHERE Nombre = 'Valorizacion'"))
                      .toString(),
                  *valor ? QStringLiteral("%1|2020-01-01 00:00:00").arg(QString::fromLatin1(valor)) : QString());
    }
}

// A limit is checked when its box is left. A refused text keeps the focus there and blocks a
// change of tab, while a valid one is stored on leaving, without "Aceptar".
TEST_F(VentanaParametros, UnLimiteRechazadoRetieneElFocoYUnoValidoSeGuardaAlSalir)
{
    escribirEn(QStringLiteral("txtEdadH1"), QStringLiteral("abc"));
    QTest::keyClick(control(QStringLiteral("txtEdadH1")), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(m_dialogos.textosMostrados().value(0), "Edad no válida");
    EXPECT_EQ(QApplication::focusWidget(), control(QStringLiteral("txtEdadH1")));
    // A tab click does not get past a refused box either.
    QTabBar* t = m_ventana->tabParam();
    // The bar is clicked directly because clicPestana asserts that the tab was reached, and here
    // it must not be.
    QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(4).center());
    EXPECT_EQ(m_ventana->claveSeleccionada(), "Categorias");
    escribirEn(QStringLiteral("txtEdadH1"), QStringLiteral("4"));
    QTest::keyClick(control(QStringLiteral("txtEdadH1")), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(escalar(QStringLiteral("SELECT Maxima FROM Categorias WHERE IDCategoria = 1")).toDouble(), 4);
}

// A disabled activity has its child nodes in the tree, but opening it is undone and a message says
// why.
TEST_F(VentanaParametros, UnaActividadDesactivadaNoSeDespliega)
{
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (3, 'Carne', 0)"));
    clicPestana(QStringLiteral("PUC"));
    QTreeWidgetItem* a3 = m_ventana->nodoEconomia(QStringLiteral("A3"));
    ASSERT_NE(a3, nullptr);
    EXPECT_EQ(a3->childCount(), 2);
    a3->setExpanded(true);
    // The node is folded again only after the event loop has run, so its state is not read
    // immediately.
    QTest::qWait(20);
    EXPECT_FALSE(a3->isExpanded());
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("La actividad esta desactivada. No se puede expandir")});
}

// A node that cannot stand in its tree (no parent, a key twice, no name) is
// the handler's: going on skips it and builds the rest, leaving stops there.
TEST_F(VentanaParametros, UnNodoQueNoCabeEnSuArbolVaAlManejador)
{
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (3, 'Carne')"));
    // Two of these items cannot be placed: the one of activity 99, which has no node, and the
    // second "Lana", whose key is already taken. A key joins activity, type, concept and name, as
    // in "A3T1D1ILana". "Estiércol" comes last and shows whether the build went on.
    ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDActividad, IDTipo, IDConcepto, Descripcion) VALUES "
                            "(99, 1, 1, 'Huérfano'), (3, 1, 1, 'Lana'), (3, 1, 1, 'Lana'), (3, 1, 2, 'Estiércol')"));
    // A negative activity other than -1 names no activity node: no parent;
    // nor does an empty one (a row the download left without it).
    ejecutar(QStringLiteral("INSERT INTO CategoriasActividad (IDActividad, IDCategoria) VALUES (99, 1), (3, 2), (-2, 3), (-1, 77), "
                            "(NULL, 4)"));
    struct Caso {
        int respuesta;
        int fallos;            // the economy tree's
        int fallosInventario;  // the inventory trees'
        bool sigue;
    };
    // Going on meets every failure, 2 in the economy tree and 4 in the inventory trees. Leaving
    // stops at the first one, so a single answer is needed for each tab.
    for (const Caso caso : {Caso{Dialogos::vbIgnore, 2, 4, true}, Caso{Dialogos::vbAbort, 1, 1, false}}) {
        SCOPED_TRACE(caso.respuesta);
        for (const char* pestana : {"PUC", "Inventario"}) {
            SCOPED_TRACE(pestana);
            const int fallos = pestana == QLatin1String("PUC") ? caso.fallos : caso.fallosInventario;
            m_dialogos.limpiar();
            for (int i = 0; i < fallos; ++i)
                m_dialogos.encolarRespuesta(caso.respuesta);
            clicPestana(QString::fromLatin1(pestana));
            EXPECT_EQ(m_dialogos.mensajes().size(), size_t(fallos));
            EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                      pestana == QLatin1String("PUC") ? "ArmaArbol" : "ArbolesInventario");
            if (pestana == QLatin1String("PUC")) {
                // The concept's node is there in both rounds, since it is built before the items
                // whose failure may stop the work.
                EXPECT_NE(m_ventana->nodoEconomia(QStringLiteral("A3T1D1")), nullptr);
                EXPECT_EQ(m_ventana->nodoEconomia(QStringLiteral("A3T1D1ILana")) != nullptr, caso.sigue);
                EXPECT_EQ(m_ventana->nodoEconomia(QStringLiteral("A3T1D2IEstiércol")) != nullptr, caso.sigue);
            } else {
                EXPECT_EQ(m_ventana->tvwActividades()->topLevelItem(0)->childCount(), caso.sigue ? 1 : 0);
                // Categories 1 to 4 all have a row naming something other than -1, so none of them
                // stands among the unassigned ones: going on leaves the total minus 4. The row of
                // category 77 does not enter the sum, as it is not in the table. After leaving,
                // this tree is empty.
                EXPECT_EQ(m_ventana->tvwCategorias()->topLevelItemCount(), caso.sigue ? int(contar(QStringLiteral("Categorias"))) - 4 : 0);
            }
            // Moves to another tab so that the next click is a real change and builds the trees
            // again.
            clicPestana(QStringLiteral("Categorias"));
        }
    }
}

// A read of the inventory trees that fails goes to the handler under the
// build's own name; going on builds the trees from what could be read.
TEST_F(VentanaParametros, UnaLecturaDeLosArbolesDeInventarioQueFallaVaASuTrampa)
{
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (3, 'Carne')"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ListaActividades"));
        clicPestana(QStringLiteral("Inventario"));
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmParametros.ArbolesInventario")});
    // With the activities unreadable there is no node to hang a category on, so the first tree is
    // empty and all the categories appear in the second.
    EXPECT_EQ(m_ventana->tvwActividades()->topLevelItemCount(), 0);
    EXPECT_EQ(m_ventana->tvwCategorias()->topLevelItemCount(), int(contar(QStringLiteral("Categorias"))));
}

// A tab's settings (or the economy tree's tables) that cannot be read go to
// the handler under the tab's loader; going on shows the tab as if none
// were stored.
TEST_F(VentanaParametros, UnaLecturaDeUnaPestanaQueFallaVaASuCargador)
{
    // Each case names the table to refuse, the tab that reads it and the routine the failure must
    // be reported under.
    const struct {
        const char* tabla;
        const char* pestana;
        const char* cargador;
    } casos[] = {{"ParametrosVarios", "Titulos", "frmParametros.CargarTitulos"},
                 {"ParamEstocastico", "SistemaEstocastico", "frmParametros.AlistarEstocastico"},
                 {"ParametrosVarios", "Otros", "frmParametros.tabParam_Click"},
                 {"ListaActividades", "PUC", "frmParametros.ArmaArbol"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pestana);
        m_dialogos.limpiar();
        // One answer per case is enough: the loader must report one failure, however much of the
        // tab depends on that table.
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QString::fromLatin1(c.tabla));
            clicPestana(QString::fromLatin1(c.pestana));
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.cargador)});
        // The tab must be the selected one in spite of the failed read: the error does not send
        // the farmer back to the page before.
        EXPECT_EQ(m_ventana->claveSeleccionada(), QString::fromLatin1(c.pestana));
        clicPestana(QStringLiteral("Categorias"));
    }
}

// The last line of the grid is always empty and takes a new type. Writing there adds the type, a
// column of that name in Identificacion, an entry in the main combo and a fresh empty line.
TEST_F(VentanaParametros, UnTipoNuevoEscritoEnLaRejillaSeUneAlCombo)
{
    clicPestana(QStringLiteral("Identificaciones"));
    QTableWidget* t = m_ventana->grdTipoIdentificacion();
    // Four types come with the farm, and the fifth line is the empty one.
    ASSERT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->columnWidth(0), basFunciones::twipsAPixeles(3000));
    EXPECT_EQ(t->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // A main identification chosen but not applied is only a proposal: the
    // list filled again shows the stored one.
    QComboBox* principal = m_ventana->cboTipoIdentificacion();
    const QString guardada = con()->scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'")).toString();
    ASSERT_FALSE(guardada.isEmpty());
    // Chooses an entry other than the stored one, whichever that is: the second if the stored type
    // is first in the list, otherwise the first. Without a difference, the return to the stored
    // choice could not be seen.
    principal->setCurrentIndex(principal->findData(guardada.toLongLong()) == 0 ? 1 : 0);
    t->item(4, 0)->setText(QStringLiteral("Microchip"));
    // The grid is filled again after the edit has finished, through the event loop. For the same
    // reason each later check waits first and asks the grid for its item again.
    QTest::qWait(20);
    EXPECT_TRUE(con()->columnNames(QStringLiteral("Identificacion")).contains(QStringLiteral("Microchip")));
    EXPECT_EQ(principal->findText(QStringLiteral("Microchip")), 4);
    EXPECT_EQ(principal->currentData().toLongLong(), guardada.toLongLong());
    EXPECT_EQ(t->rowCount(), 6);
    // A new row of blanks is no type; one of a tab is.
    t->item(5, 0)->setText(QStringLiteral("   "));
    QTest::qWait(20);
    // Four original types and "Microchip" make five, so the line of blanks added nothing. The tab
    // character that follows does count, and brings the grid to seven lines: six types and the
    // empty one.
    EXPECT_EQ(contar(QStringLiteral("TipoIdentificacion")), 5);
    t->item(5, 0)->setText(QStringLiteral("\t"));
    QTest::qWait(20);
    EXPECT_TRUE(con()->columnNames(QStringLiteral("Identificacion")).contains(QStringLiteral("\t")));
    EXPECT_EQ(t->rowCount(), 7);
    t->item(1, 0)->setText(QStringLiteral("Arete"));
    QTest::qWait(20);
    EXPECT_EQ(m_dialogos.textosMostrados().last(), "Las identificaciones predefinidas no pueden modificarse.");
    // Refusing the change also puts the old name back in the cell.
    EXPECT_EQ(t->item(1, 0)->text(), "Orejera");
}

// A second call of the menu command must return the window already open. The fixture's own window
// is deleted first, so that the first call really creates one.
TEST_F(VentanaParametros, UnSegundoParametrosSoloLaEnfoca)
{
    m_ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    delete m_ventana.data();
    QWidget principal;
    frmParametros* a = frmParametros::mnuHeParam_Click(&principal);
    frmParametros* b = frmParametros::mnuHeParam_Click(&principal);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->isModal());
    // The window is closed before the local parent goes out of scope.
    a->close();
    QApplication::processEvents();
}


// Preparing "Preventiva" reports a failing grid under its own routine, step
// by step: going on prepares the grids after it, leaving stops there; the
// pointer comes back either way.
TEST_F(VentanaParametros, AlistarPreventivaQueFallaVaAlManejadorPorPasos)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (4, 'Vacuna')"));
    // The three grids of the page all read this table, so each of them fails when it is opened.
    ejecutar(QStringLiteral("DROP TABLE ParamPreventiva"));
    const struct {
        int respuesta;
        size_t avisos;  // one per grid that could not be opened
    } casos[] = {{int(Dialogos::vbAbort), 1}, {int(Dialogos::vbIgnore), 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        clicPestana(QStringLiteral("Categorias"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        // Going on meets a failure in every grid and needs three answers in all. Leaving needs
        // only the one already queued.
        if (c.respuesta == int(Dialogos::vbIgnore)) {
            m_dialogos.encolarRespuesta(c.respuesta);
            m_dialogos.encolarRespuesta(c.respuesta);
        }
        clicPestana(QStringLiteral("Preventiva"));
        EXPECT_EQ(m_dialogos.mensajes().size(), c.avisos);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  "AlistarPreventiva");
        // A null override cursor means that the waiting pointer was taken off again, on the way
        // out through the error too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A row by age needs a sex. Without one, Update refuses it and moves to that column, and the row
// stays in edit, so it can be completed and saved without typing the rest again.
TEST_F(VentanaParametros, UnaFilaPorEdadSinSexoQuedaEnEdicion)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (4, 'Vacuna')"));
    // The row has both an age and a date but no days since birth, so it belongs to the first two
    // grids and not to the third.
    ejecutar(QStringLiteral("INSERT INTO ParamPreventiva (Edad, Sexo, Fecha, IDTratamiento) VALUES (3, 1, '2024-05-01', 4)"));
    clicPestana(QStringLiteral("Preventiva"));
    EXPECT_FALSE(m_ventana->chkGrabarMovimientosKardex()->isChecked());
    EXPECT_EQ(m_ventana->grdPreventiva(0)->ApproxCount(), 1);
    EXPECT_EQ(m_ventana->grdPreventiva(1)->ApproxCount(), 1);  // the same row, by date too
    EXPECT_EQ(m_ventana->grdPreventiva(2)->ApproxCount(), 0);
    // The column stores the treatment's number, 4, and shows its description from the list.
    EXPECT_EQ(m_ventana->grdPreventiva(0)->cellText(0, 3), "Vacuna");
    EXPECT_EQ(m_ventana->grdPreventiva(1)->Columns()[2].Width(), 950);
    DataGrid* g = m_ventana->grdPreventiva(0);
    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(g->typeText(g->Row(), 0, QStringLiteral("6")));
    // Picks by position in the list and not by number: the first entry is the only treatment there
    // is.
    ASSERT_TRUE(g->pickFromList(g->Row(), 3, 0));
    EXPECT_FALSE(g->Update());
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(contar(QStringLiteral("ParamPreventiva")), 1);
    ASSERT_TRUE(g->pickFromList(g->Row(), 1, 0));  // "Ambos", first by name
    ASSERT_TRUE(g->Update());
    // "2|4|1" reads as both sexes, stored as 2, treatment 4, and a modification stamp present.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Sexo || '|' || IDTratamiento || '|' || (Modificado IS NOT NULL) FROM ParamPreventiva "
                                     "WHERE Edad = 6")).toString(), "2|4|1");
    QTest::mouseClick(m_ventana->chkGrabarMovimientosKardex(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ajuste(QStringLiteral("GrabarMovimientosKardex")).toString(), "SI");
}


// Text that a number column of the valuation or preventive grids cannot hold
// stays in its cell, unwritten, with no message of the grid's own.
TEST_F(VentanaParametros, UnaCeldaQueLaRejillaNoGuardaQuedaSinMensaje)
{
    struct Caso {
        const char* pestana;
        // The grid is fetched through a function because the table of cases is built before the
        // test has opened any of the tabs.
        std::function<DataGrid*()> rejilla;
        int columna;
        const char* tabla;
    };
    const Caso casos[] = {
        {"Valoriza", [this] { return m_ventana->grdValoriza(); }, 1, "ParamValor"},
        {"Preventiva", [this] { return m_ventana->grdPreventiva(0); }, 0, "ParamPreventiva"},
        {"Preventiva", [this] { return m_ventana->grdPreventiva(2); }, 5, "ParamPreventiva"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.columna);
        clicPestana(QString::fromLatin1(caso.pestana));
        DataGrid* g = caso.rejilla();
        ASSERT_TRUE(g->addNew());
        // Cleared just before the typing, so that an empty list of messages afterwards speaks for
        // this cell alone.
        m_dialogos.limpiar();
        ASSERT_TRUE(g->typeText(g->Row(), caso.columna, QStringLiteral("abc")));
        EXPECT_FALSE(g->leaveCell());
        EXPECT_TRUE(m_dialogos.mensajes().empty());
        EXPECT_EQ(g->Col(), caso.columna);
        EXPECT_EQ(contar(QString::fromLatin1(caso.tabla)), 0);
        // The cell's text is given up first and the pending row after it. The "Preventiva" grids
        // are used in two cases and must not carry an unfinished row from one to the next.
        g->cancelEdit();
        g->cancelEdit();
    }
}

// The header tab: a stored title loads as typed (leaving the box stores it
// again, as a new row). A picture that cannot be loaded goes to the error
// handler: a missing file is told and ends the loading, a file that is no
// picture is asked about; one whose folder is gone is skipped.
TEST_F(VentanaParametros, TitulosCarganElTituloComoEscritoYLaImagenQueFallaVaAlManejador)
{
    const QDir carpeta(testenv::newTempDir());
    QFile basura(carpeta.filePath(QStringLiteral("basura.jpg")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // A file that exists and has an image's name but no image in it, to set apart a picture that
    // cannot be read from one that cannot be found.
    basura.write("no es una imagen");
    basura.close();
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('TextoTitulo', 'Imagen')"));
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('TextoTitulo', 'Granja Sur'), ('Imagen', ?)"),
             {carpeta.filePath(QStringLiteral("no-esta.jpg"))});
    QLineEdit* titulo = control(QStringLiteral("txtTitulo"));
    ASSERT_NE(titulo, nullptr);
    m_dialogos.limpiar();
    clicPestana(QStringLiteral("Titulos"));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("No se encontró el archivo")});
    // The missing file ends the loading before the title is reached, so the box stays empty
    // although a title is stored.
    EXPECT_TRUE(titulo->text().isEmpty());

    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'Imagen'"), {basura.fileName()});
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);  // go on loading
    // The page loads when its tab is chosen, so the test goes to another tab and back to make it
    // read the changed row.
    clicPestana(QStringLiteral("Otros"));
    clicPestana(QStringLiteral("Titulos"));
    ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
    // The low four bits of a message box's style hold its set of buttons. The mask removes the
    // icon and the other flags before the comparison.
    EXPECT_EQ(m_dialogos.mensajes()[0].botones & 0xF, Dialogos::vbAbortRetryIgnore);
    EXPECT_EQ(titulo->text(), QStringLiteral("Granja Sur"));
    // The identifier is taken before the box is visited, because leaving it replaces the row. The
    // old identifier must then be found among the deleted records, while the value is the same as
    // before.
    const QString guid = escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'TextoTitulo'")).toString();
    titulo->setFocus();
    QApplication::processEvents();
    control<QCheckBox>(QStringLiteral("chkMostrarTitulo"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'TextoTitulo'")).toString(), "Granja Sur");

    // A folder that is gone: skipped, no box.
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'Imagen'"),
             {carpeta.filePath(QStringLiteral("no-hay/logo.jpg"))});
    m_dialogos.limpiar();
    clicPestana(QStringLiteral("Otros"));
    clicPestana(QStringLiteral("Titulos"));
    EXPECT_TRUE(m_dialogos.mensajes().empty());
}

// The two header boxes show the stored choice as stored; a value that is
// none of the four (a blank beside the digit included) leaves them as the
// tab had them.
TEST_F(VentanaParametros, LasCasillasDelEncabezadoSiguenElValorComoSeGuardo)
{
    QCheckBox* logo = control<QCheckBox>(QStringLiteral("chkMostrarLogo"));
    QCheckBox* titulo = control<QCheckBox>(QStringLiteral("chkMostrarTitulo"));
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(titulo, nullptr);
    // The order of the cases matters. A value that is not valid must leave the boxes as the case
    // before set them: " 1" follows "3" and keeps both ticked, "2 " follows "0" and keeps both
    // clear, and "4" follows "2" and keeps only the logo.
    const struct {
        const char* ver;
        bool titulo, logo;
    } casos[] = {{"3", true, true}, {" 1", true, true}, {"0", false, false}, {"2 ", false, false},
                 {"2", false, true},  {"4", false, true},  {"1", true, false}};
    for (const auto& c : casos) {
        // Deleting before inserting leaves exactly one row with the value under test.
        ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'verEncabezados'"));
        ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('verEncabezados', ?)"),
                 {QString::fromLatin1(c.ver)});
        clicPestana(QStringLiteral("Otros"));
        clicPestana(QStringLiteral("Titulos"));
        EXPECT_EQ(titulo->isChecked(), c.titulo) << "'" << c.ver << "'";
        EXPECT_EQ(logo->isChecked(), c.logo) << "'" << c.ver << "'";
    }
}

// The picture's path is typed as well as chosen: each change is stored at
// once and enables the picture box; emptying the path stores nothing and
// disables it.
TEST_F(VentanaParametros, LaRutaDeLaImagenEscritaSeGuardaAlMomento)
{
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'Imagen'"));
    clicPestana(QStringLiteral("Titulos"));
    QLineEdit* logo = control(QStringLiteral("txtLogo"));
    QCheckBox* mostrar = control<QCheckBox>(QStringLiteral("chkMostrarLogo"));
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(mostrar, nullptr);
    EXPECT_FALSE(mostrar->isEnabled());
    logo->setFocus();
    // Every key stroke changes the path and stores it. After 17 of them there must still be a
    // single row, holding the complete path.
    QTest::keyClicks(logo, QStringLiteral("/fotos/granja.jpg"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'Imagen'")).toString(),
              "/fotos/granja.jpg");
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'Imagen'")), 1);
    EXPECT_TRUE(mostrar->isEnabled());
    logo->selectAll();
    // Everything selected goes in one stroke, so the box passes directly to empty. Erasing letter
    // by letter would store each shorter path on the way.
    QTest::keyClick(logo, Qt::Key_Delete);
    EXPECT_FALSE(mostrar->isEnabled());
    // The stored path remains the last one that was not empty.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'Imagen'")).toString(),
              "/fotos/granja.jpg");
    // Coming back to the tab with the row stored leaves the box as it was:
    // only a missing row disables it.
    clicPestana(QStringLiteral("Otros"));
    clicPestana(QStringLiteral("Titulos"));
    EXPECT_FALSE(mostrar->isEnabled());
}

// Follows the identification page from the prefix switch to the breeds panel and back to the
// prefix grid. The parts depend on each other: the breed added on the panel is the one later
// looked for in the prefix list.
TEST_F(VentanaParametros, RazasPrefijosYLetrasDelRegistro)
{
    // "Ávila" starts with an accented letter, so the order in which the breeds are read differs
    // from the alphabet's if they are compared by plain character codes.
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Lacaune', 'LC'), (12, 'Assaf', 'AS'), (13, 'Ávila', 'AV')"));
    // Gives breed 11 an animal, which is what makes its deletion be refused further down.
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (1, 11, 1, 1)"));
    // The load only shows the stored choice: no new row, no tombstone.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'ponerPrefijos'"));
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('ponerPrefijos', '1')"));
    ejecutar(QStringLiteral("DELETE FROM RegistroEliminado"));
    const QString guardada = escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'ponerPrefijos'")).toString();
    clicPestana(QStringLiteral("Identificaciones"));
    // The box is cleared by code, not by a click, so nothing is stored. Going to the breeds panel
    // and back loads the page again, and the tick must return from the stored "1" with the same
    // row and no deletion recorded.
    m_ventana->chkIdPrefijos()->setChecked(false);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdRegresarId")), Qt::LeftButton);
    EXPECT_TRUE(m_ventana->chkIdPrefijos()->isChecked());
    EXPECT_EQ(escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'ponerPrefijos'")).toString(), guardada);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);
    // Clears the box again, and the stored row is then removed. The two clicks below therefore
    // start from off and with no row to replace.
    m_ventana->chkIdPrefijos()->setChecked(false);
    // The switch: each click replaces the row, the old one's tombstone first.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'ponerPrefijos'"));
    ejecutar(QStringLiteral("DELETE FROM RegistroEliminado"));
    QStringList guids;
    // The first click ticks the box and inserts a row, with nothing old to record. The second
    // clears it, which stores "0" in a new row and leaves one deletion record, with the first
    // row's identifier.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(m_ventana->chkIdPrefijos(), Qt::LeftButton, {}, QPoint(8, 8));
        guids << escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'ponerPrefijos'")).toString();
    }
    EXPECT_EQ(ajuste(QStringLiteral("ponerPrefijos")).toString(), "0");
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'ponerPrefijos'")), 1);
    EXPECT_NE(guids[0], guids[1]);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 1);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ParametrosVarios' AND GuidRegistro = ?"),
                     {guids[0]}),
              1);
    EXPECT_EQ(m_ventana->grdPrefijRazas()->Columns()[0].Width(), 1500);

    // A breed added on the panel is offered for a prefix after "Regresar".
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
    DataGrid* razas = m_ventana->grdRazas();
    const qint64 antes = contar(QStringLiteral("Razas"));
    EXPECT_EQ(razas->ApproxCount(), antes);
    int lacaune = -1;
    // The row is searched by name, because its position depends on the other breeds in the table.
    for (int r = 0; r < razas->ApproxCount(); ++r)
        if (razas->cellText(r, 1) == QLatin1String("Lacaune"))
            lacaune = r;
    ASSERT_GE(lacaune, 0);
    ASSERT_TRUE(razas->addNew());
    ASSERT_TRUE(razas->typeText(razas->Row(), 1, QStringLiteral("Manchega")));
    ASSERT_TRUE(razas->typeText(razas->Row(), 2, QStringLiteral("MN")));
    // Lacaune has animals: its row stays.
    ASSERT_TRUE(razas->Update());
    EXPECT_FALSE(razas->deleteRow(lacaune));
    EXPECT_EQ(m_dialogos.textosMostrados().last(), "No se puede borrar la raza: hay animales de esa raza.");
    EXPECT_EQ(contar(QStringLiteral("Razas")), antes + 1);
    // Returning to the page reads the breeds again, which is what brings "Manchega" into the
    // prefix list.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdRegresarId")), Qt::LeftButton);
    DataGrid* prefijos = m_ventana->grdPrefijRazas();
    ASSERT_TRUE(prefijos->addNew());
    const auto& items = prefijos->Columns()[0].ValueItems();
    // The list shows its entries in an order of its own. pickFromList takes a position in that
    // order, not an index into the items, so enLista has to be worked out from it.
    const auto orden = items.presentedOrder();
    int enLista = -1;
    for (int i = 0; i < int(orden.size()); ++i)
        if (items.Item(orden[size_t(i)]).DisplayValue == QLatin1String("Lacaune"))
            enLista = i;
    ASSERT_GE(enLista, 0);
    EXPECT_GE(items.indexOfText(QStringLiteral("Manchega")), 0);
    // The list keeps the breeds' stored name order, not the alphabet's.
    QStringList nombres, leidos;
    for (int i : orden)
        nombres << items.Item(i).DisplayValue;
    // The breeds are read straight from the table's owner, and the list must show the same names
    // in the same order.
    for (const auto& r : ParametrosRegistro::Razas())
        leidos << r.second;
    EXPECT_EQ(nombres, leidos);
    // A breed typed that the list does not hold is refused.
    ASSERT_TRUE(prefijos->typeText(prefijos->Row(), 0, QStringLiteral("Churra de otro sitio")));
    m_dialogos.limpiar();
    // The cell cannot be left while its text is not in the list. Cancelling gives up the text and
    // keeps the row, where the next attempts are typed.
    EXPECT_FALSE(prefijos->leaveCell());
    ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
    EXPECT_EQ(m_dialogos.textosMostrados().last(),
              "El valor \"Churra de otro sitio\" no está en la lista de Raza: elija uno de la lista.");
    prefijos->cancelEdit();
    // Only a listed name as it is written: not in another case, with a
    // blank, or by the breed's number.
    for (const QString& otro : {QStringLiteral("lacaune"), QStringLiteral("Lacaune "), QStringLiteral("11")}) {
        ASSERT_TRUE(prefijos->typeText(prefijos->Row(), 0, otro));
        m_dialogos.limpiar();
        EXPECT_FALSE(prefijos->leaveCell()) << otro.toStdString();
        ASSERT_EQ(m_dialogos.mensajes().size(), 1u) << otro.toStdString();
        EXPECT_EQ(m_dialogos.textosMostrados().last(),
                  QStringLiteral("El valor \"%1\" no está en la lista de Raza: elija uno de la lista.").arg(otro));
        prefijos->cancelEdit();
    }
    ASSERT_TRUE(prefijos->pickFromList(prefijos->Row(), 0, enLista));
    ASSERT_TRUE(prefijos->typeText(prefijos->Row(), 1, QStringLiteral("ES-LC")));
    ASSERT_TRUE(prefijos->Update());
    // The grid shows the breed's name but stores its number, here 11 for "Lacaune".
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDRaza || '|' || Prefijo || '|' || (Modificado IS NOT NULL) FROM Prefijo")).toString(),
              "11|ES-LC|1");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Razas WHERE NombreCorto = 'MN'")).toString(), "Manchega");
}


// The breeds panel shows every field but the key, Modificado fourth; a
// failure opening it goes to the handler under its routine, and the breed
// list that "Regresar" reads again under the list's own.
TEST_F(VentanaParametros, PanelDeRazasMuestraModificadoYSusFallosVanAlManejador)
{
    clicPestana(QStringLiteral("Identificaciones"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
    DataGridColumns& cols = m_ventana->grdRazas()->Columns();
    ASSERT_GE(cols.Count(), 4);
    // The first column is the table's key and is bound but hidden, so the visible fields start at
    // index 1.
    EXPECT_FALSE(cols[0].Visible());
    EXPECT_TRUE(cols[3].Visible());
    EXPECT_EQ(cols[3].DataField(), "Modificado");
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdRegresarId")), Qt::LeftButton);

    // Renaming the table makes every read of the breeds fail. The two buttons read it through
    // different routines, and each failure must be recorded under its own.
    ejecutar(QStringLiteral("ALTER TABLE Razas RENAME TO RazasAparte"));
    for (const char* boton : {"cmdEditarRazas", "cmdRegresarId"}) {
        SCOPED_TRACE(boton);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(int(Dialogos::vbAbort));
        QTest::mouseClick(control<QPushButton>(QString::fromLatin1(boton)), Qt::LeftButton);
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  QString::fromLatin1(boton) == u"cmdEditarRazas" ? "AlistarRazas" : "CargarComboRazas");
    }
    EXPECT_TRUE(m_ventana->isVisible());
}

// What cannot be read when "Regresar" loads the page again goes to the
// handler under the routine that reads it: the prefixes under the grids'
// loader, the stored choices under the main combo's filler. Going on, the
// rest of the page is still loaded and the page comes back.
TEST_F(VentanaParametros, PrefijosOEleccionIlegiblesSiguenConElRestoDeLaPagina)
{
    ejecutar(QStringLiteral("INSERT INTO Anno (Anno, Letra) VALUES (2024, 'U')"));
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'ponerPrefijos'"));
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('ponerPrefijos', '1')"));
    const struct {
        const char* tabla;
        const char* rutina;
    } casos[] = {{"Prefijo", "frmParametros.CargarPrefijosYLetras"},
                 {"ParametrosVarios", "frmParametros.CargarComboIdentificacion"}};
    clicPestana(QStringLiteral("Identificaciones"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
        // The box is cleared by hand so that a tick afterwards can only come from the page's
        // reload, which has to go on past the failure.
        m_ventana->chkIdPrefijos()->setChecked(false);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QString::fromLatin1(c.tabla));
            QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdRegresarId")), Qt::LeftButton);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.rutina)});
        EXPECT_EQ(m_ventana->grdAnnosLetras()->ApproxCount(), contar(QStringLiteral("Anno")));
        EXPECT_EQ(m_ventana->grdAnnosLetras()->Columns()[0].Caption(), QStringLiteral("Año"));
        EXPECT_TRUE(m_ventana->chkIdPrefijos()->isChecked());
        // The breeds panel must be hidden again: a failed read does not keep the farmer on it.
        EXPECT_FALSE(control<QWidget>(QStringLiteral("picrazas"))->isVisible());
        QComboBox* principal = m_ventana->cboTipoIdentificacion();
        EXPECT_GT(principal->count(), 0);
        // Only when the settings cannot be read is the main choice lost. The list itself is still
        // filled, but no entry is selected. When the prefixes fail, the stored choice is shown as
        // usual.
        EXPECT_EQ(principal->currentIndex() < 0, QString::fromLatin1(c.tabla) == u"ParametrosVarios");
    }
}

// The stored main identification is compared as a number: "2.0" is type 2;
// a value naming no listed type, or no number, leaves the list unchosen.
TEST_F(VentanaParametros, LaIdentificacionPrincipalGuardadaSeComparaComoNumero)
{
    const struct {
        const char* guardado;
        qint64 elegido;  // 0: nothing chosen
    } casos[] = {{"2.0", 2}, {" 3 ", 3}, {"2.5", 0}, {"99", 0}, {"dos", 0}};
    clicPestana(QStringLiteral("Identificaciones"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '%1' WHERE Nombre = 'TipoIdentificacion'")
                     .arg(QString::fromLatin1(c.guardado)));
        // Opening the breeds panel and returning loads the page again with the changed value.
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdRegresarId")), Qt::LeftButton);
        QComboBox* principal = m_ventana->cboTipoIdentificacion();
        if (c.elegido)
            EXPECT_EQ(principal->currentData().toLongLong(), c.elegido);
        else
            EXPECT_EQ(principal->currentIndex(), -1);
    }
}

// The types are read under the tab's own routine: going on loads the tab
// with no types (the prefix grids too), leaving keeps it as it was.
TEST_F(VentanaParametros, TiposIlegiblesSeInformanBajoLaCargaDeLaPestana)
{
    clicPestana(QStringLiteral("Identificaciones"));
    QTableWidget* t = m_ventana->grdTipoIdentificacion();
    ASSERT_EQ(t->rowCount(), 5);
    const struct {
        int respuesta;
        int filas;  // the grid's lines after the load, the new-type line included
    } casos[] = {{int(Dialogos::vbAbort), 5}, {int(Dialogos::vbIgnore), 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("TipoIdentificacion"));
            QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdRegresarId")), Qt::LeftButton);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmParametros.CargarTiposIdentificacion")});
        EXPECT_EQ(t->rowCount(), c.filas);
        // The grid of years and letters must still have its column titles after either answer, so
        // a failed reading of the types does not leave it half prepared.
        EXPECT_EQ(m_ventana->grdAnnosLetras()->Columns()[0].Caption(), QStringLiteral("Año"));
    }
}

// What the node shows closed and open, as keys and as pictures.
void EsperarImagenes(const QTreeWidgetItem* nodo, const QString& cerrada, const QString& abierta)
{
    // This ends only the helper, not the test that called it, and avoids reading a null node
    // below.
    ASSERT_NE(nodo, nullptr);
    SCOPED_TRACE(qPrintable(nodo->text(0)));
    EXPECT_EQ(ImagenesArbol::ImagenDe(nodo), cerrada);
    EXPECT_EQ(nodo->data(0, ImagenesArbol::kRolImagenExpandida).toString(), abierta);
    const QIcon icono = nodo->icon(0);
    // Icons are compared by the pixels they draw at 16 by 16, since two icon objects with the same
    // picture are not comparable as such.
    const auto dibujo = [](const QIcon& i, QIcon::State e) { return i.pixmap(16, QIcon::Normal, e).toImage(); };
    ASSERT_FALSE(icono.isNull());
    EXPECT_EQ(dibujo(icono, QIcon::Off), dibujo(ImagenesArbol::Imagen(cerrada), QIcon::Off));
    // A node without an open picture must look the same expanded as closed, so the closed one is
    // expected when abierta is empty.
    EXPECT_EQ(dibujo(icono, QIcon::On), dibujo(ImagenesArbol::Imagen(abierta.isEmpty() ? cerrada : abierta), QIcon::Off));
}

TEST(ImagenesDeLosArboles, SeInstalanYSeDistinguen)
{
    const QDir res(QDir(testenv::shareDir()).filePath(QStringLiteral("res")));
    QList<QImage> dibujos;
    for (const QString& clave : {ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto, ImagenesArbol::kGrisCerrado}) {
        EXPECT_TRUE(QFileInfo::exists(res.filePath(ImagenesArbol::Archivo(clave)))) << qPrintable(clave);
        EXPECT_FALSE(ImagenesArbol::Imagen(clave).isNull()) << qPrintable(clave);
        const QImage d = ImagenesArbol::Imagen(clave).pixmap(16).toImage();
        // Each picture is compared with those before it, which covers every pair and catches two
        // keys that load the same drawing.
        EXPECT_FALSE(dibujos.contains(d)) << qPrintable(clave) << " looks like another image";
        dibujos.append(d);
    }
    // Equal cache keys on two calls mean that the picture is loaded once and shared.
    EXPECT_EQ(ImagenesArbol::Imagen(ImagenesArbol::kVerdeCerrado).cacheKey(),
              ImagenesArbol::Imagen(ImagenesArbol::kVerdeCerrado).cacheKey());
}

// Moves categories between the two trees through soltarCategoria, the step a real drop ends in,
// and compares the trees with the table after each move. The same nodes are used all along,
// because a move takes the node itself to its new place.
TEST_F(VentanaParametros, LasCategoriasSeArrastranEntreActividades)
{
    // Activities 1 and 3 share a name, to check a drop between namesakes, and activity 2 is
    // disabled, to check that it still accepts categories.
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (1, 'Leche', -1), (2, 'Carne', 0), "
                            "(3, 'Leche', -1)"));
    clicPestana(QStringLiteral("Inventario"));
    QTreeWidget* act = m_ventana->tvwActividades();
    QTreeWidget* cat = m_ventana->tvwCategorias();
    const qint64 categorias = contar(QStringLiteral("Categorias"));
    // Showing the page gives each category a row, and -1 means that it has no activity. All of
    // them therefore start in the second tree.
    EXPECT_EQ(contar(QStringLiteral("CategoriasActividad"), QStringLiteral("IDActividad = -1")), categorias);
    ASSERT_EQ(cat->topLevelItemCount(), categorias);
    ASSERT_EQ(act->topLevelItemCount(), 3);
    QTreeWidgetItem* leche = act->topLevelItem(0);
    QTreeWidgetItem* carne = act->topLevelItem(1);
    QTreeWidgetItem* primera = cat->topLevelItem(0);
    // Both trees show every node green, activities (enabled or not) open when expanded.
    EsperarImagenes(leche, ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto);
    EsperarImagenes(carne, ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto);
    EsperarImagenes(primera, ImagenesArbol::kVerdeCerrado, QString());

    m_ventana->soltarCategoria(cat, primera, act, leche);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDActividad FROM CategoriasActividad WHERE IDCategoria = 1")).toInt(), 1);
    EXPECT_EQ(leche->childCount(), 1);
    EXPECT_EQ(cat->topLevelItemCount(), categorias - 1);
    // On its own activity, on one of the same name, on a category or on the
    // categories again: nothing.
    m_ventana->soltarCategoria(act, primera, act, leche);
    m_ventana->soltarCategoria(act, primera, act, act->topLevelItem(2));
    m_ventana->soltarCategoria(act, primera, act, primera);
    m_ventana->soltarCategoria(cat, cat->topLevelItem(0), cat, nullptr);
    EXPECT_EQ(leche->childCount(), 1);
    EXPECT_EQ(act->topLevelItem(2)->childCount(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDActividad FROM CategoriasActividad WHERE IDCategoria = 1")).toInt(), 1);
    // To a disabled activity, then out again; the emptied activity folds.
    leche->setExpanded(true);
    m_ventana->soltarCategoria(act, primera, act, carne);
    EXPECT_FALSE(leche->isExpanded());
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDActividad FROM CategoriasActividad WHERE IDCategoria = 1")).toInt(), 2);
    // A null target on the categories' tree means a drop on its background. The category goes back
    // to -1 and keeps its row, so the number of rows does not change.
    m_ventana->soltarCategoria(act, primera, cat, nullptr);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDActividad FROM CategoriasActividad WHERE IDCategoria = 1")).toInt(), -1);
    EXPECT_EQ(cat->topLevelItemCount(), categorias);
    EXPECT_EQ(contar(QStringLiteral("CategoriasActividad")), categorias);

    // A row gone behind the window's back: the trees are built again, with a word.
    ejecutar(QStringLiteral("DELETE FROM CategoriasActividad WHERE IDCategoria = 2"));
    QTreeWidgetItem* segunda = nullptr;
    // Searched by key because the position in the tree is not fixed: a node keeps its key in the
    // role after Qt::UserRole, and "C2" is category 2.
    for (int i = 0; i < cat->topLevelItemCount(); ++i)
        if (cat->topLevelItem(i)->data(0, Qt::UserRole + 1).toString() == QLatin1String("C2"))
            segunda = cat->topLevelItem(i);
    ASSERT_NE(segunda, nullptr);
    m_ventana->soltarCategoria(cat, segunda, act, m_ventana->tvwActividades()->topLevelItem(0));
    EXPECT_TRUE(m_dialogos.textosMostrados().last().startsWith(QStringLiteral("La categoría ya no está")));
    EXPECT_EQ(contar(QStringLiteral("CategoriasActividad")), categorias);  // its row is back, unassigned

    // A drop whose row cannot be stored goes to the handler under the drop
    // of the tree it fell on, and the node stays where it was.
    QTreeWidgetItem* lecheAhora = act->topLevelItem(0);
    QTreeWidgetItem* tercera = cat->topLevelItem(0);
    ASSERT_NE(tercera, nullptr);
    // Puts a category under the activity while writing is still possible, so there is a node to
    // move once the trigger refuses updates.
    m_ventana->soltarCategoria(cat, tercera, act, lecheAhora);
    const int hijos = lecheAhora->childCount();
    ASSERT_GE(hijos, 1);
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechazaAsignacion BEFORE UPDATE ON CategoriasActividad "
                            "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const struct {
        QTreeWidget* arbol;
        QTreeWidgetItem* destino;
        const char* trampa;
    } fallidas[] = {{act, act->topLevelItem(1), "tvwActividades_DragDrop"}, {cat, nullptr, "tvwCategorias_DragDrop"}};
    for (const auto& f : fallidas) {
        SCOPED_TRACE(f.trampa);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(int(Dialogos::vbAbort));
        m_ventana->soltarCategoria(act, lecheAhora->child(0), f.arbol, f.destino);
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  f.trampa);
        // The node moves only if its row was stored, so tree and table still agree after the
        // failure.
        EXPECT_EQ(lecheAhora->childCount(), hijos);
    }
}


// The menu host records what the tree asks of it.
struct MenuGrabado : IMenuEconomia {
    // Keeps the menu and the node's key of every request in order, so that requests that should
    // not have been made show up as well.
    QList<std::pair<ArbolEconomia::Menu, QString>> pedidos;
    void Mostrar(ArbolEconomia::Menu menu, const QString& clave, const QPoint&) override { pedidos.append({menu, clave}); }
};

// A right click on the tree opens no menu by itself: the tree asks the installed host for one,
// with the node's key. The test takes the host's place and compares the complete list of requests.
TEST_F(VentanaParametros, ElClicDerechoDelArbolPideSuMenuAlAnfitrion)
{
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (1, 'Leche', -1), (3, 'Carne', 0)"));
    ejecutar(QStringLiteral("INSERT INTO ListaConceptos (IDConcepto, IDTipo, Descripcion) VALUES (15, 2, 'Animales')"));
    ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDActividad, IDTipo, IDConcepto, Descripcion) VALUES (1, 2, 15, 'Hembras Adultas descarte')"));
    MenuGrabado menu;
    // The host is kept as a pointer to a local object, so it is taken out again once the events
    // have been sent.
    MenuEconomia::Instalar(&menu);
    clicPestana(QStringLiteral("PUC"));
    QTreeWidget* t = m_ventana->tvwEconomia();
    // The parents are opened from the top down, since a node inside a closed branch has no
    // rectangle to click on.
    for (const char* clave : {"A1", "A1T2", "A1T2D15"})
        m_ventana->nodoEconomia(QString::fromLatin1(clave))->setExpanded(true);
    QApplication::processEvents();
    auto clicDerecho = [t](const QPoint& p) {
        // The context-menu event is built and sent directly, with the reason a real right click
        // would give it, so the test does not depend on how the platform produces one.
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, t->viewport()->mapToGlobal(p));
        QApplication::sendEvent(t->viewport(), &e);
    };
    for (const char* clave : {"A3", "A1T2", "A1T2D15", "A1T2D15IHembras Adultas descarte"})
        clicDerecho(t->visualItemRect(m_ventana->nodoEconomia(QString::fromLatin1(clave))).center());
    // A point near the lower left corner, below the last node, stands for a click on the empty
    // background. It must ask for a new activity with an empty key.
    clicDerecho(QPoint(5, t->viewport()->height() - 5));
    // Only the right button opens a menu: the keyboard's menu key does not.
    {
        const QPoint p = t->visualItemRect(t->currentItem()).center();
        QContextMenuEvent e(QContextMenuEvent::Keyboard, p, t->mapToGlobal(p));
        QApplication::sendEvent(t, &e);
    }
    MenuEconomia::Instalar(nullptr);
    using Menu = ArbolEconomia::Menu;
    // Five clicks give four requests: the type node "A1T2" has no menu. The order also shows that
    // the keyboard event added nothing.
    const QList<std::pair<Menu, QString>> esperado{{Menu::HabilitarActividad, QStringLiteral("A3")},
                                                   {Menu::AgregarRubro, QStringLiteral("A1T2D15")},
                                                   {Menu::EliminarRubro, QStringLiteral("A1T2D15IHembras Adultas descarte")},
                                                   {Menu::NuevaActividad, QString()}};
    EXPECT_EQ(menu.pedidos, esperado);
    // A right click makes its node current before asking for the menu, and the click on the
    // background leaves the last one selected.
    EXPECT_EQ(t->currentItem(), m_ventana->nodoEconomia(QStringLiteral("A1T2D15IHembras Adultas descarte")));

    // Green folders, open while expanded; the disabled activity grey, with grey text.
    using namespace ImagenesArbol;
    for (const char* clave : {"A1", "A1T2", "A1T2D15", "A3T2", "A3T2D15"})
        EsperarImagenes(m_ventana->nodoEconomia(QString::fromLatin1(clave)), kVerdeCerrado, kVerdeAbierto);
    EsperarImagenes(m_ventana->nodoEconomia(QStringLiteral("A1T2D15IHembras Adultas descarte")), kVerdeCerrado, QString());
    QTreeWidgetItem* carne = m_ventana->nodoEconomia(QStringLiteral("A3"));
    // Only the closed picture is grey for a disabled activity. The nodes below it are green like
    // any other, as the list above checks with "A3T2" and "A3T2D15".
    EsperarImagenes(carne, kGrisCerrado, kVerdeAbierto);
    EXPECT_NE(carne->foreground(0).color(), m_ventana->nodoEconomia(QStringLiteral("A1"))->foreground(0).color());
}

// ---- The grids' rows through their owners -------------------------------------------

// A cell typed, or an entry picked from its list by position.
struct Celda {
    int col;
    const char* texto;
    // The default of -1 means that the text is typed. From 0 up it is the position of an entry in
    // the cell's list, and the text is ignored.
    int lista = -1;
};

// One grid's trip through insert, change, delete and, where its owner has a rule to break,
// refusal. The test reads everything that differs between the grids from here.
struct CasoRejilla {
    const char* nombre;
    const char* pestana;
    // The breeds grid is not on the page itself and appears only after the edit button is pressed.
    bool panelRazas;
    std::function<DataGrid*(frmParametros&)> rejilla;
    const char* tabla;
    // The column that identifies a row between machines. It decides whether deleting the row must
    // leave a record of it.
    const char* guid;  // "": not synchronised
    std::vector<Celda> fila;
    Celda cambio;
    // An SQL expression and not a whole statement: the test puts it into a SELECT on the row's own
    // table and compares the result with esperado.
    const char* guardada;  // SQL of the changed row, and what it reads
    const char* esperado;
    std::vector<Celda> rechazada;  // empty: the owner refuses no new row
    const char* mensaje;
};

// GoogleTest prints a parameter without a printer as its raw bytes; with this one, a failure shows
// the name of the case.
void PrintTo(const CasoRejilla& k, std::ostream* os)
{
    *os << k.nombre;
}

class RejillasParametros : public VentanaParametros, public ::testing::WithParamInterface<CasoRejilla> {
protected:
    bool llenar(DataGrid* g, const std::vector<Celda>& celdas)
    {
        // Fills the current row from left to right as listed and stops at the first cell the grid
        // refuses. A typed cell must also be left, which is when its text is checked. The row is
        // not written here: the test calls Update itself.
        for (const Celda& c : celdas)
            if (!(c.lista >= 0 ? g->pickFromList(g->Row(), c.col, c.lista)
                               : g->typeText(g->Row(), c.col, QString::fromUtf8(c.texto)) && g->leaveCell()))
                return false;
        return true;
    }
};

// Insert, change and delete of a row through each grid leave the owner's
// row with its stamps and, for a synchronised table, its tombstone; a row
// the owner refuses stays in edit with the refusal's message.
TEST_P(RejillasParametros, LaFilaPasaPorElDuenoDeSuTabla)
{
    const CasoRejilla& k = GetParam();
    // The treatment and the breed are the entries that the cases pick from their lists. They have
    // to exist before the tab is opened and reads them.
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (4, 'Vacuna')"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Lacaune', 'LC')"));
    clicPestana(QString::fromLatin1(k.pestana));
    if (k.panelRazas)
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEditarRazas")), Qt::LeftButton);
    DataGrid* g = k.rejilla(*m_ventana);
    const QString tabla = QString::fromLatin1(k.tabla);
    // Counts are taken first and compared as differences, since the breeds table already has the
    // row just added and others may have their own.
    const qint64 filas = contar(tabla), lapidas = contar(QStringLiteral("RegistroEliminado"));

    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(llenar(g, k.fila)) << m_dialogos.textosMostrados().join(u'|').toStdString();
    ASSERT_TRUE(g->Update()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    ASSERT_EQ(contar(tabla), filas + 1);
    const int fila = g->Row();
    // The newest row has the highest rowid, and the later checks use it to follow that one row
    // through its change.
    const qint64 id = escalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(tabla)).toLongLong();
    const QString sellos = *k.guid ? QStringLiteral("Modificado IS NOT NULL AND Creado IS NOT NULL AND %1 IS NOT NULL").arg(QString::fromLatin1(k.guid))
                                   : QStringLiteral("Modificado IS NOT NULL");
    EXPECT_EQ(contar(tabla, sellos + QStringLiteral(" AND rowid = ?"), {id}), 1);

    // The stamp from the insertion is erased, so that finding one after the change proves that the
    // update set it.
    ejecutar(QStringLiteral("UPDATE %1 SET Modificado = NULL WHERE rowid = ?").arg(tabla), {id});
    ASSERT_TRUE(g->typeText(fila, k.cambio.col, QString::fromUtf8(k.cambio.texto)));
    ASSERT_TRUE(g->Update()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(QString::fromLatin1(k.guardada), tabla), {id}).toString(),
              QString::fromUtf8(k.esperado));
    EXPECT_EQ(contar(tabla, QStringLiteral("Modificado IS NOT NULL AND rowid = ?"), {id}), 1);

    // Read before the deletion, because afterwards the row is gone and its record could not be
    // matched.
    const QString guid = *k.guid ? escalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(QString::fromLatin1(k.guid), tabla), {id}).toString()
                                 : QString();
    ASSERT_TRUE(g->deleteRow(fila)) << m_dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(contar(tabla), filas);
    // A synchronised table gains exactly one deletion record, and a table without an identifier
    // gains none.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), lapidas + (*k.guid ? 1 : 0));
    if (*k.guid) {
        EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
    }

    // Cases without a rejected row end here, their owner having no rule to try.
    if (k.rechazada.empty())
        return;
    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(llenar(g, k.rechazada));
    EXPECT_FALSE(g->Update());
    EXPECT_EQ(m_dialogos.textosMostrados().last(), QString::fromUtf8(k.mensaje));
    // The refused row is still pending in the grid and nothing reached the table, so the farmer
    // can correct it.
    EXPECT_TRUE(g->DataChanged());
    EXPECT_EQ(contar(tabla), filas);
}

// These pick the grid from the window given to them, because the cases are built before any test
// has a window.
DataGrid* valoriza(frmParametros& v) { return v.grdValoriza(); }
DataGrid* porEdad(frmParametros& v) { return v.grdPreventiva(0); }
DataGrid* porFecha(frmParametros& v) { return v.grdPreventiva(1); }
DataGrid* porParto(frmParametros& v) { return v.grdPreventiva(2); }
DataGrid* prefijos(frmParametros& v) { return v.grdPrefijRazas(); }
DataGrid* annos(frmParametros& v) { return v.grdAnnosLetras(); }
DataGrid* razas(frmParametros& v) { return v.grdRazas(); }

// The rows are typed by column number, so they depend on the column order of each grid. In the
// first case age 6 is entered with 250 and changed to 300, giving "6|300|0"; its rejected row
// lacks the value. The casts to INTEGER make a stored 8.0 read as "8". "Annos" has no identifier
// column, so its deletion must leave no record. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Rejillas, RejillasParametros,
    ::testing::Values(
        CasoRejilla{"Valorizacion", "Valoriza", false, valoriza, "ParamValor", "GuidValorizacionParametro",
                    {{0, "01/02/2024"}, {1, "6"}, {2, "250"}}, {2, "300"}, "Edad || '|' || Valor || '|' || Sexo", "6|300|0",
                    {{0, "01/02/2024"}, {1, "8"}}, "Cantidad no válida."},
        CasoRejilla{"PreventivaPorEdad", "Preventiva", false, porEdad, "ParamPreventiva", "GuidPreventivaParametros",
                    {{0, "6"}, {1, "", 0}, {3, "", 0}}, {0, "8"}, "CAST(Edad AS INTEGER) || '|' || Sexo || '|' || IDTratamiento", "8|2|4",
                    {{0, "6"}, {3, "", 0}}, "Escoja el sexo de los animales: Macho, Hembra o Ambos."},
        CasoRejilla{"PreventivaPorFecha", "Preventiva", false, porFecha, "ParamPreventiva", "GuidPreventivaParametros",
                    {{2, "01/05/2024"}, {3, "", 0}}, {2, "02/05/2024"}, "substr(Fecha, 1, 10) || '|' || IDTratamiento",
                    "2024-05-02|4", {{3, "", 0}}, "Escriba una fecha válida."},
        CasoRejilla{"PreventivaPorParto", "Preventiva", false, porParto, "ParamPreventiva", "GuidPreventivaParametros",
                    {{5, "30"}, {3, "", 0}}, {5, "45"}, "CAST(Dias AS INTEGER) || '|' || IDTratamiento", "45|4",
                    {{5, "0"}, {3, "", 0}}, "Escriba los días desde el parto, distintos de cero."},
        CasoRejilla{"Prefijos", "Identificaciones", false, prefijos, "Prefijo", "GuidPrefijo", {{0, "", 0}, {1, "ES-LC"}},
                    {1, "ES-LA"}, "(IDRaza IS NOT NULL) || '|' || Prefijo", "1|ES-LA", {}, ""},
        CasoRejilla{"Annos", "Identificaciones", false, annos, "Anno", "", {{0, "2024"}, {1, "A"}}, {1, "B"},
                    "Anno || '|' || Letra", "2024|B", {}, ""},
        CasoRejilla{"Razas", "Identificaciones", true, razas, "Razas", "GuidListaRaza", {{1, "Manchega"}, {2, "MN"}},
                    {2, "MA"}, "Nombre || '|' || NombreCorto", "Manchega|MA", {}, ""}),
    [](const ::testing::TestParamInfo<CasoRejilla>& i) { return std::string(i.param.nombre); });

}  // namespace
