// The animal window offscreen on a fixture farm: opening on an animal or on
// "(Nuevo)", the tab strip of each kind of animal, saving, refusing and
// deleting as the buttons do it.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "core/QtPrinters.h"

#include "records/basAnimales.h"
#include "animals/ResumenParto.h"
#include "animals/basDialogosAnimal.h"
#include "animals/frmAnimal.h"
#include "animals/frmAnimalRef.h"
#include "animals/frmRazas.h"
#include "animals/frmTrazabilidad.h"
#include "animals/frmValorActual.h"
#include "records/frmCriasCandidatas.h"
#include "core/AppPaths.h"
#include "core/Reloj.h"
#include "core/ControlErrores.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/ChartControl.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/DataGridColumns.h"
#include "core/grid/GridValueItems.h"
#include "core/db/Values.h"
#include "core/ui/SelectorFecha.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QFrame>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QSignalSpy>
#include <QApplication>

#include <functional>
#include <memory>

using fincaprueba::FincaAnimales;

namespace {

// A sire, a straw and a female with three calvings.
class FichaVentana : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        basAnimales::FichaAnimalModificada = false;
        animal(10, QStringLiteral("Trueno"), false, QDate(2019, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET Rep = -1 WHERE IDAnimal = 10"));
        ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep) "
                                "VALUES (40, 'Pajilla Sol', 0, -1, 0, -1)"));
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1), 10);
        for (int n = 1; n <= 3; ++n)
            ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, ?, ?, 0)"),
                     {n, QDate(2021 + n, 2, 1)});
    }
    void TearDown() override
    {
        delete m_ventana.data();
        FincaAnimales::TearDown();
    }

    frmAnimal* abrir(qint32 id = 0)
    {
        basDatos::bAbrirFichaAnimal = id > 0;
        basDatos::lIDAnimalFicha = id;
        m_ventana = new frmAnimal;
        m_ventana->show();
        return m_ventana;
    }

    // A modal window opening while `vigia` runs is a fault: it is closed and reported.
    static void cerrarVentanasInesperadas(QTimer& vigia)
    {
        QObject::connect(&vigia, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected window " << w->windowTitle().toStdString();
                w->close();
            }
        });
        vigia.start(200);
    }

    QPointer<frmAnimal> m_ventana;
};

// The chip reader answers `leido` while it lives.
struct LectorChip {
    explicit LectorChip(std::optional<QString>& leido)
    {
        frmAnimal::Enlaces enlaces;
        enlaces.capturarMicrochip = [&leido](QWidget*) { return leido; };
        frmAnimal::setEnlaces(enlaces);
    }
    ~LectorChip() { frmAnimal::setEnlaces({}); }
};

}  // namespace

TEST_F(FichaVentana, NuevoDesactivaLosComandosYSoloAdmiteLaResena)
{
    frmAnimal* f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Animales"));
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    EXPECT_EQ(f->cboIdentifica()->currentText(), QStringLiteral("                 (Nuevo)"));
    for (QPushButton* b : {f->cmdGrupos(), f->cmdGenealogia(), f->cmdValor(), f->cmdEliminar()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(f->clavesPestanas(), (QStringList{"Resena", "Localiza", "Preventiva", "Curativa", "MedicionUltrasonido"}));
    EXPECT_FALSE(f->optSex(1)->isChecked());
    EXPECT_FALSE(f->optSex(2)->isChecked());
    EXPECT_EQ(f->txtNumeroParto()->text(), QStringLiteral("0"));

    f->tabHistoria()->setCurrentIndex(2);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Debe seleccionar un animal."));
    EXPECT_EQ(f->tabHistoria()->currentIndex(), 0);
}

// A read of the record that fails goes to the central handler, not to a
// box of the window's own; going on leaves the tab as far as it got.
TEST_F(FichaVentana, UnaLecturaFallidaDeLaResenaVaAlManejador)
{
    frmAnimal* f = abrir(10);
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Destetes"));
        ASSERT_TRUE(f->seleccionarAnimal(30));
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.AlistarReseñaAnimal")});
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo leer"))) << t.toStdString();
    EXPECT_FALSE(basAnimales::FichaAnimalModificada);
}

// A list of the record tab that cannot be read is its own step of the
// preparation (1 the entry reasons, 5 the exit reasons, 10 the parents):
// going on leaves that list empty and fills the others.
TEST_F(FichaVentana, UnaListaDeLaResenaQueNoSeLeeEsSuPasoYLasOtrasSeLlenan)
{
    frmAnimal* f = abrir(10);
    const struct {
        const char* tabla;
        int paso;
        bool ingresos, salidas, padres;
    } casos[] = {
        {"ListaMotivosEntrada", 1, false, true, true},
        {"ListaMotivosSalida", 5, true, false, true},
        {"Animales", 10, true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        {
            // The list's read alone is refused: the animal's own row is read by its number.
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla),
                                                  c.paso == 10 ? QStringLiteral("Sexo") : QString());
            f->AlistarResenaAnimal();
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  QStringLiteral("AlistarReseñaAnimal/%1").arg(c.paso));
        EXPECT_EQ(f->cboMotivoIngreso()->count() > 0, c.ingresos);
        EXPECT_EQ(f->cboMotivoSalida()->count() > 0, c.salidas);
        EXPECT_EQ(f->cboPadre()->count() > 0, c.padres);
    }
}

// A read after the animal's row that fails (the weaning row, step 57) is
// passed over by going on: the tab shows the chosen animal, never the one
// shown before; leaving there still shows what was read of it.
TEST_F(FichaVentana, UnDesteteQueNoSeLeeDejaVerElAnimalElegido)
{
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        frmAnimal* f = abrir(10);
        ASSERT_EQ(f->txtNombre()->text(), QStringLiteral("Trueno"));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Destetes"));
            ASSERT_TRUE(f->seleccionarAnimal(30));
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  QStringLiteral("AlistarReseñaAnimal/57"));
        EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Blanca"));
        EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("30"));
        delete m_ventana.data();
    }
}

// An animal without a name in a parent list shown by name is a failed step
// of the record tab's preparation: the central handler hears it, Ignore
// leaves it out of the list, leaving stops the preparation there.
TEST_F(FichaVentana, UnPadreSinNombreEsUnPasoFallidoDeLaResena)
{
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (50, NULL, 0, -1)"));
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    frmAnimal* f = abrir(30);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.AlistarReseñaAnimal")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Numero || '/' || Paso, ' ') FROM RegistroErrores")).toString(),
              QStringLiteral("94/10"));
    EXPECT_EQ(f->cboPadre()->findData(50), -1);
    EXPECT_GE(f->cboPadre()->findData(10), 0);
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Blanca"));

    informados.clear();
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    ASSERT_TRUE(f->seleccionarAnimal(10));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.AlistarReseñaAnimal")});
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Blanca"));  // left before the animal was read
}

TEST_F(FichaVentana, LasPestanasSiguenAlAnimal)
{
    frmAnimal* f = abrir(30);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_EQ(f->clavesPestanas(), (QStringList{"Resena", "Localiza", "Preventiva", "Curativa", "MedicionUltrasonido",
                                                "Parto01", "Parto02", "Parto03"}));
    EXPECT_EQ(f->tabHistoria()->tabText(7), QStringLiteral("Parto 3"));
    EXPECT_EQ(f->txtNumeroParto()->text(), QStringLiteral("3"));
    EXPECT_TRUE(f->optSex(2)->isChecked());
    EXPECT_EQ(f->cboPadre()->currentData().toLongLong(), 10);
    EXPECT_TRUE(f->cmdEliminar()->isEnabled());
    // A calving tab shows that calving's summary; only the latest can be deleted.
    f->tabHistoria()->setCurrentIndex(6);
    EXPECT_EQ(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text(),
              ResumenParto::TextoFecha(QDate(2023, 2, 1)));
    EXPECT_FALSE(f->cmdBorrar()->isEnabled());
    f->tabHistoria()->setCurrentIndex(7);
    EXPECT_TRUE(f->cmdBorrar()->isEnabled());
    f->tabHistoria()->setCurrentIndex(0);
    EXPECT_EQ(frmAnimal::NumeroParto(QStringLiteral("Parto07")), 7);
    EXPECT_EQ(frmAnimal::NumeroParto(QStringLiteral("Parto12")), 12);

    ASSERT_TRUE(f->seleccionarAnimal(10));
    EXPECT_EQ(f->clavesPestanas(), (QStringList{"Resena", "Localiza", "Preventiva", "Curativa", "MedicionUltrasonido", "Perimetro",
                                                "Fertilidad", "Peso", "Lana"}));
    EXPECT_EQ(f->tabHistoria()->tabToolTip(8), QStringLiteral("Evaluación de fertilidad"));
    // A breeding male is category 10 without asking the category rule.
    EXPECT_EQ(f->txtCategoria()->text(), escalar(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = 10")).toString());

    ASSERT_TRUE(f->seleccionarAnimal(40));
    EXPECT_EQ(f->clavesPestanas(), QStringList{"Resena"});
    EXPECT_TRUE(f->chkPajilla()->isChecked());

    // Back to a male: the fixed tabs come back first.
    ASSERT_TRUE(f->seleccionarAnimal(10));
    EXPECT_EQ(f->tabHistoria()->count(), 9);

    // After a load nothing is pending: Cancelar closes unasked.
    const auto mostrados = m_dialogos.textosMostrados().size();
    f->cmdCancelar()->click();
    EXPECT_EQ(m_dialogos.textosMostrados().size(), mostrados);
    EXPECT_FALSE(f->isVisible());
}

// Choosing "(Nuevo)" clears the record and trims the strip to six tabs:
// only the tabs beyond the sixth go.
TEST_F(FichaVentana, ElRegistroNuevoDejaSeisPestanas)
{
    const QStringList fijas{"Resena", "Localiza", "Preventiva", "Curativa", "MedicionUltrasonido"};
    const struct {
        qint64 animal;
        const char* sexta;
    } casos[] = {{30, "Parto01"}, {10, "Perimetro"}};
    frmAnimal* f = abrir();
    for (const auto& caso : casos) {
        ASSERT_TRUE(f->seleccionarAnimal(caso.animal));
        ASSERT_GT(f->tabHistoria()->count(), 6) << caso.animal;
        ASSERT_TRUE(f->seleccionarAnimal(0));  // "(Nuevo)"
        EXPECT_EQ(f->clavesPestanas(), fijas + QStringList{QString::fromLatin1(caso.sexta)}) << caso.animal;
        EXPECT_TRUE(f->txtNumero()->text().isEmpty());
        EXPECT_EQ(f->txtNumeroParto()->text(), QStringLiteral("0"));
    }
}

// The calving number and its caption are a female's: a male greys both.
TEST_F(FichaVentana, ElNumeroDePartoYSuRotuloSonDeLaHembra)
{
    frmAnimal* f = abrir();
    auto* rotulo = f->findChild<QLabel*>(QStringLiteral("lblParto"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Número Parto"));
    QTest::keyClicks(f->txtNumero(), QStringLiteral("500"));
    for (const bool macho : {true, false, true}) {
        SCOPED_TRACE(macho);
        f->optSex(macho ? 1 : 2)->click();
        EXPECT_EQ(rotulo->isEnabled(), !macho);
        EXPECT_EQ(f->txtNumeroParto()->isEnabled(), !macho);
        EXPECT_EQ(f->txtNumeroParto()->text(), QStringLiteral("0"));
    }
}

// The calving number typed shows its date picker for any number but 0, on
// the stored date of that calving, else on today; a text that is no number
// hides it.
TEST_F(FichaVentana, ElNumeroDePartoEscritoMuestraSuFecha)
{
    const struct {
        const char* texto;
        bool visible;
        QDate fecha;  // invalid: today
    } casos[] = {
        {"2", true, QDate(2023, 2, 1)}, {"0", false, {}}, {"7", true, {}},
        {"-1", true, {}},                {"2x", false, {}}, {"abc", false, {}},
    };
    // A new female: her calving number is typed. The number given is that
    // of the female with three calvings, whose second is read.
    frmAnimal* f = abrir();
    QApplication::setActiveWindow(f);
    QTest::keyClicks(f->txtNumero(), QStringLiteral("30"));
    f->optSex(2)->click();
    ASSERT_TRUE(f->txtNumeroParto()->isEnabled());
    auto* picker = f->findChild<SelectorFecha*>(QStringLiteral("dtFechaParto"));
    ASSERT_NE(picker, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // A day of its own first, so that a picker left as it was shows.
        picker->setValue(QVariant(QDate(2000, 1, 1)));
        f->txtNumeroParto()->setFocus();
        QTest::keyClick(f->txtNumeroParto(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->txtNumeroParto(), QString::fromLatin1(c.texto));
        EXPECT_EQ(f->txtNumeroParto()->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(!picker->isHidden(), c.visible);
        if (c.visible) {
            EXPECT_EQ(db::toDateTime(picker->Value()).date(), c.fecha.isValid() ? c.fecha : Reloj::Hoy());
        }
    }
}

TEST_F(FichaVentana, ElMarcoDelSexoSigueAlNumeroTambienAlCargar)
{
    // An animal's number erased closes the frame; the next animal chosen in
    // the selector brings it back with its own number.
    frmAnimal* f = abrir(30);
    QApplication::setActiveWindow(f);
    auto* sexo = f->findChild<QGroupBox*>(QStringLiteral("fraSexo"));
    ASSERT_NE(sexo, nullptr);
    EXPECT_TRUE(sexo->isEnabled());
    f->txtNumero()->setFocus();
    QTest::keyClick(f->txtNumero(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->txtNumero(), Qt::Key_Delete);
    QTest::keyClick(f->txtNumero(), Qt::Key_Tab);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Debe asignar un número para continuar."));
    EXPECT_FALSE(sexo->isEnabled());
    QComboBox* selector = f->cboIdentifica();
    auto elegir = [&](int destino) {
        selector->setFocus();
        const Qt::Key tecla = destino > selector->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int n = 0; n < selector->count() && selector->currentIndex() != destino; ++n)
            QTest::keyClick(selector, tecla);
        ASSERT_EQ(selector->currentIndex(), destino);
        QTest::keyClick(selector, Qt::Key_Return);  // leaving the selector loads it
    };
    const int trueno = selector->findData(qint64(10));
    ASSERT_GT(trueno, 0);
    elegir(trueno);
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("10"));
    EXPECT_TRUE(sexo->isEnabled());

    // "(Nuevo)" empties the number: no sex until leaving the name proposes one.
    elegir(0);
    EXPECT_TRUE(f->txtNumero()->text().isEmpty());
    EXPECT_FALSE(sexo->isEnabled());
    f->txtNombre()->setFocus();
    QTest::keyClicks(f->txtNombre(), QStringLiteral("Nube"));
    QTest::keyClick(f->txtNombre(), Qt::Key_Tab);
    EXPECT_FALSE(f->txtNumero()->text().isEmpty());
    EXPECT_TRUE(sexo->isEnabled());
}

TEST_F(FichaVentana, AlCargarUnaHembraSuUltimoPartoMuestraSuFecha)
{
    // A second ewe with as many calvings, on other days: the same number in
    // the box must still show her own date.
    animal(31, QStringLiteral("Perla"), true, QDate(2020, 6, 1), 10);
    for (int n = 1; n <= 3; ++n)
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (31, ?, ?, 0)"),
                 {n, QDate(2021 + n, 7, 15)});
    frmAnimal* f = abrir(30);
    QApplication::setActiveWindow(f);
    auto* picker = f->findChild<SelectorFecha*>(QStringLiteral("dtFechaParto"));
    ASSERT_NE(picker, nullptr);
    QComboBox* selector = f->cboIdentifica();
    auto elegir = [&](qint64 id) {
        const int destino = selector->findData(id);
        ASSERT_GT(destino, 0);
        selector->setFocus();
        const Qt::Key tecla = destino > selector->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int n = 0; n < selector->count() && selector->currentIndex() != destino; ++n)
            QTest::keyClick(selector, tecla);
        ASSERT_EQ(selector->currentIndex(), destino);
        QTest::keyClick(selector, Qt::Key_Return);  // leaving the selector loads it
    };
    const struct {
        qint64 animal;
        bool visible;
        QDate fecha;
    } casos[] = {
        {30, true, QDate(2024, 2, 1)},
        {31, true, QDate(2024, 7, 15)},
        {10, false, {}},
        {30, true, QDate(2024, 2, 1)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.animal);
        if (selector->currentData().toLongLong() != c.animal)
            elegir(c.animal);
        EXPECT_EQ(!picker->isHidden(), c.visible);
        if (c.visible) {
            EXPECT_EQ(f->txtNumeroParto()->text(), QStringLiteral("3"));
            EXPECT_EQ(db::toDateTime(picker->Value()).date(), c.fecha);
            // Shown, not editable: the stored calving is changed in its editor.
            EXPECT_FALSE(picker->isEnabled());
        }
    }
    EXPECT_FALSE(basAnimales::FichaAnimalModificada);
}

TEST_F(FichaVentana, GrabarUnAnimalNuevoYRechazarSinCerrar)
{
    frmAnimal* f = abrir();
    QTest::keyClicks(f->txtNumero(), QStringLiteral("500"));
    QTest::keyClicks(f->txtNombre(), QStringLiteral("Nube"));
    f->txtRaza()->setText(QStringLiteral("100% DES"));
    QSignalSpy pastoreo(f, &frmAnimal::PastoreoCambiado);
    f->cmdAceptar()->click();  // no sex: refused, the window stays
    ASSERT_GE(m_dialogos.textosMostrados().size(), 1);
    EXPECT_EQ(m_dialogos.textosMostrados().constFirst(), QStringLiteral("Debe especificar el sexo del animal."));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 500")), 0);

    f->optSex(2)->click();
    f->cmdApply()->click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Creación o modificación realizada."));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 500 AND Nombre = 'Nube'")), 1);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 500);
    EXPECT_TRUE(f->cmdEliminar()->isEnabled());
    // Placed in paddock 1: the paddock workspace hears of it.
    ASSERT_EQ(pastoreo.count(), 1);
    EXPECT_EQ(pastoreo.at(0).at(0).toLongLong(), 500);
    EXPECT_FALSE(basAnimales::FichaAnimalModificada);
    // Her calving-0 row is her time before the first calving: a tab of its
    // own, which no dated calving follows, so it can be deleted.
    ASSERT_EQ(f->clavesPestanas().constLast(), QStringLiteral("Parto00"));
    const int antesDelPrimero = int(f->clavesPestanas().size()) - 1;
    // Captioned by the save, with no blank ("Parto 0" once the record is shown again).
    EXPECT_EQ(f->tabHistoria()->tabText(antesDelPrimero), QStringLiteral("Parto0"));
    EXPECT_EQ(f->txtNumeroParto()->text(), QStringLiteral("0"));
    f->tabHistoria()->setCurrentIndex(antesDelPrimero);
    EXPECT_TRUE(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text().isEmpty());
    EXPECT_TRUE(f->cmdBorrar()->isEnabled());
    f->tabHistoria()->setCurrentIndex(0);

    // Aceptar with nothing pending closes.
    f->cmdAceptar()->click();
    EXPECT_FALSE(f->isVisible());
}

// The time before the first calving has no calving of its own: its tab
// hides the calving's data and the milk frame, a calving's tab shows them.
TEST_F(FichaVentana, AntesDelPrimerPartoNoHayDatosDelParto)
{
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (30, 0, 0)"));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, '2022-02-05', 2, -1)"));
    frmAnimal* f = abrir(30);
    const int cero = int(f->clavesPestanas().indexOf(QStringLiteral("Parto00")));
    const int uno = int(f->clavesPestanas().indexOf(QStringLiteral("Parto01")));
    ASSERT_GE(cero, 0);
    ASSERT_GE(uno, 0);
    auto* datos = f->panelParto()->findChild<QFrame*>(QStringLiteral("fraDatosParto"));
    auto* leche = f->panelParto()->findChild<QWidget*>(QStringLiteral("fraLeche"));
    ASSERT_NE(datos, nullptr);
    ASSERT_NE(leche, nullptr);
    EXPECT_TRUE(datos->findChild<QLineEdit*>(QStringLiteral("txtFechaParto")));
    EXPECT_TRUE(datos->findChild<QLineEdit*>(QStringLiteral("txtFechaPartoAnterior")));
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(cero).center());
    ASSERT_EQ(f->tabHistoria()->currentIndex(), cero);
    EXPECT_TRUE(datos->isHidden());
    EXPECT_TRUE(leche->isHidden());
    EXPECT_FALSE(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtDiasAbiertos"))->isHidden());
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(uno).center());
    ASSERT_EQ(f->tabHistoria()->currentIndex(), uno);
    EXPECT_FALSE(datos->isHidden());
    EXPECT_FALSE(leche->isHidden());
    EXPECT_EQ(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text(),
              ResumenParto::TextoFecha(QDate(2022, 2, 1)));
    EXPECT_EQ(leche->findChild<QLineEdit*>(QStringLiteral("txtOrdeño"))->text(), ResumenParto::TextoFecha(QDate(2022, 2, 5)));
}

// The calving panel's frames carry their captions and hold their lists:
// the offspring under "Cría" (its list captioned "Identificación"), the
// services, checks and abortions under "Reproducción".
TEST_F(FichaVentana, LosMarcosDelPartoLlevanSusListas)
{
    frmAnimal* f = abrir(30);
    const struct {
        const char* marco;
        const char* titulo;
        std::vector<const char*> hijos;
    } marcos[] = {
        {"Frame4", "Cría", {"lblCria", "cboCriaParto", "txtSexoParto", "txtPesoNacimientoCria", "cboCriaPeso", "cmdVincularCria",
                            "cmdCriaGrafPeso"}},
        {"Frame3", "Reproducción", {"cboServicioParto", "cboPalpacionParto", "cboAbortos", "txtFechaEsperada", "txtPalpServ"}},
        {"Frame2", "Pesajes y condiciones corporales", {"cboPeso", "cboCondicion"}},
        {"Frame1", "Lana", {"cboLana"}},
    };
    for (const auto& m : marcos) {
        auto* g = f->panelParto()->findChild<QGroupBox*>(QString::fromLatin1(m.marco));
        ASSERT_NE(g, nullptr) << m.marco;
        EXPECT_EQ(g->title(), QString::fromUtf8(m.titulo));
        for (const char* h : m.hijos)
            EXPECT_NE(g->findChild<QWidget*>(QString::fromLatin1(h)), nullptr) << m.marco << " " << h;
    }
    EXPECT_EQ(f->panelParto()->findChild<QLabel*>(QStringLiteral("lblCria"))->text(), QStringLiteral("Identificación"));
}

// A calving followed by one without a date can be deleted: the farmer
// clicks its tab and the button, and says yes; the undated one stays.
TEST_F(FichaVentana, UnPartoSeguidoDeOtroSinFechaSeBorraConElBoton)
{
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (30, 4, 0)"));
    frmAnimal* f = abrir(30);
    const int tres = int(f->clavesPestanas().indexOf(QStringLiteral("Parto03")));
    ASSERT_GE(tres, 0);
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(tres).center());
    ASSERT_EQ(f->tabHistoria()->currentIndex(), tres);
    ASSERT_TRUE(f->cmdBorrar()->isEnabled());
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    QTest::mouseClick(f->cmdBorrar(), Qt::LeftButton);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(),
              QStringLiteral("Al borrar este parto se borra toda la información asociada. Desea continuar ?."));
    // Yes and No, with no icon.
    EXPECT_EQ(m_dialogos.mensajes().back().icono, Dialogos::SinIcono);
    EXPECT_EQ(m_dialogos.mensajes().back().botones, Dialogos::vbYesNo);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30 AND IDParto = 3")), 0);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30 AND IDParto = 4")), 1);
    EXPECT_FALSE(f->clavesPestanas().contains(QStringLiteral("Parto03")));
}

// The lactation's six boxes are enabled only with data: the drying-off box
// without one takes no F2; with one, F2 opens its editor. The services'
// editor loads under the hourglass, the checks' without; a failed read
// goes to the central handler.
TEST_F(FichaVentana, LasCajasDeLactanciaYLosAtajosAlEditor)
{
    struct ConCursor : Dialogos::ScriptedDialogService {
        QList<bool> espera;
        int MsgBox(const Dialogos::Mensaje& m) override
        {
            espera << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            return ScriptedDialogService::MsgBox(m);
        }
    } dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    frmAnimal* f = abrir(30);
    const int tres = int(f->clavesPestanas().indexOf(QStringLiteral("Parto03")));
    auto elegirParto = [&] {
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(0).center());
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(tres).center());
        ASSERT_EQ(f->tabHistoria()->currentIndex(), tres);
    };
    elegirParto();
    auto* secado = f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtSecado"));
    for (const char* caja : {"txtOrdeño", "txtLitros", "txt305Dias", "txtDuracion", "txtPromedio", "txtSecado"}) {
        auto* e = f->panelParto()->findChild<QLineEdit*>(QString::fromUtf8(caja));
        ASSERT_NE(e, nullptr) << caja;
        EXPECT_FALSE(e->isEnabled()) << caja;
    }
    QTest::keyClick(secado, Qt::Key_F2);
    EXPECT_FALSE(f->editorAbierto());
    // The calf's weighings under their columns' captions.
    for (const char* rotulo : {"lblFechaPesajesCria", "lblPesoCria", "lblGananciaDiariaCria"})
        EXPECT_NE(f->panelParto()->findChild<QLabel*>(QString::fromLatin1(rotulo)), nullptr) << rotulo;
    for (const QLabel* l : f->panelParto()->findChildren<QLabel*>())
        EXPECT_NE(l->text(), QStringLiteral("Pesajes cría"));

    // No services and no checks in the period: the message shows, under the
    // hourglass for the services only.
    QTest::mouseDClick(f->panelParto()->findChild<QLabel*>(QStringLiteral("lblServicion")), Qt::LeftButton);
    QTest::mouseDClick(f->panelParto()->findChild<QLabel*>(QStringLiteral("lblCtrlReproductivo")), Qt::LeftButton);
    ASSERT_EQ(dialogos.textosMostrados(), (QStringList{QStringLiteral("No hay registros para editar en esta opción."),
                                                       QStringLiteral("No hay registros para editar en esta opción.")}));
    EXPECT_EQ(dialogos.espera, (QList<bool>{true, false}));

    ejecutar(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (30, '2024-05-01')"));
    elegirParto();
    ASSERT_TRUE(secado->isEnabled());
    EXPECT_FALSE(secado->text().isEmpty());
    EXPECT_FALSE(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtLitros"))->isEnabled());
    secado->setFocus();
    QTest::keyClick(secado, Qt::Key_F2);
    EXPECT_TRUE(f->editorAbierto());
    f->cmdApply()->click();
    ASSERT_FALSE(f->editorAbierto());

    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    ejecutar(QStringLiteral("ALTER TABLE CaloresServicios RENAME TO CaloresAparte"));
    elegirParto();
    auto* servicios = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboServicioParto"));
    servicios->setFocus();
    QTest::keyClick(servicios, Qt::Key_F2);
    ControlErrores::setObservador(nullptr);
    ejecutar(QStringLiteral("ALTER TABLE CaloresAparte RENAME TO CaloresServicios"));
    EXPECT_TRUE(informes.contains(QStringLiteral("frmAnimal.EditarDatos")));
    EXPECT_FALSE(f->editorAbierto());
    for (const QString& t : dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudieron leer"))) << t.toStdString();
}

// The drop-down button of a stored row's list cell turns that column's list
// plain until the tab is laid out again; a new row keeps its list.
TEST_F(FichaVentana, LaListaDeUnaFilaGuardadaNoSeDespliegaMas)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (905, 'Ivermectina', -1)"));
    ejecutar(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (903, 'Cojera')"));
    ejecutar(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor, IDListaCuentasKardex) "
                            "VALUES (10, '2024-02-01', 905, 2.5, 0)"));
    frmAnimal* f = abrir(10);
    DataGrid* g = f->grdDatos();
    auto pestana = [&](const char* clave) {
        const int i = int(f->clavesPestanas().indexOf(QString::fromLatin1(clave)));
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(i).center());
    };
    auto primeraLista = [&] {
        for (int c = 0; c < g->Columns().Count(); ++c)
            if (g->Columns()[c].Visible() && g->Columns()[c].ValueItems().isDropDown())
                return c;
        return -1;
    };
    auto clic = [&](int fila, int col) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, col)).center());
    };
    pestana("Preventiva");
    const int lista = primeraLista();
    ASSERT_GT(lista, 0);
    clic(0, lista);
    EXPECT_FALSE(g->Columns()[lista].ValueItems().isDropDown());
    pestana("Curativa");
    pestana("Preventiva");
    EXPECT_TRUE(g->Columns()[lista].ValueItems().isDropDown());  // laid out again

    pestana("Curativa");
    const int diagnostico = primeraLista();
    ASSERT_GT(diagnostico, 0);
    ASSERT_TRUE(g->addNew());
    clic(g->Row(), diagnostico);
    EXPECT_TRUE(g->Columns()[diagnostico].ValueItems().isDropDown());
    g->cancelEdit();
    g->cancelEdit();
}

// A treatment whose deletion fails tells the central handler under the
// grid's delete handler, with no box of the window's own; the row stays.
TEST_F(FichaVentana, UnTratamientoQueNoSePuedeBorrarVaAlManejador)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (905, 'Ivermectina', -1)"));
    ejecutar(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor, IDListaCuentasKardex) "
                            "VALUES (10, '2024-02-01', 905, 2.5, 0)"));
    ejecutar(QStringLiteral("CREATE TRIGGER sin_borrar BEFORE DELETE ON PreventivaAplicada BEGIN SELECT RAISE(ABORT, 'no'); END"));
    frmAnimal* f = abrir(10);
    const int i = int(f->clavesPestanas().indexOf(QStringLiteral("Preventiva")));
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(i).center());
    DataGrid* g = f->grdDatos();
    ASSERT_EQ(g->ApproxCount(), 1);
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(g->deleteRow(0));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.grdDatos_BeforeDelete")});
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo"))) << t.toStdString();
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = 10")), 1);
}

// A tab whose rows cannot be read tells the central handler under the
// routine that reads them, and no box of its own.
TEST_F(FichaVentana, UnaPestanaQueNoSePuedeLeerVaAlManejador)
{
    const struct {
        const char* pestana;
        const char* tabla;
        const char* informe;
    } casos[] = {
        {"Localiza", "Pastoreo", "frmAnimal.AlistaRejillaLocalizacion"},
        {"Preventiva", "PreventivaAplicada", "frmAnimal.AlistaRejillaSaludPreventiva"},
        {"Parto03", "Partos", "frmAnimal.CargarDatosParto"},
    };
    frmAnimal* f = abrir(30);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pestana);
        const int i = int(f->clavesPestanas().indexOf(QString::fromLatin1(c.pestana)));
        ASSERT_GE(i, 0);
        QStringList informes;
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
        ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO Aparte").arg(QString::fromLatin1(c.tabla)));
        const auto mostrados = m_dialogos.textosMostrados().size();
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(i).center());
        ejecutar(QStringLiteral("ALTER TABLE Aparte RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        ControlErrores::setObservador(nullptr);
        EXPECT_TRUE(informes.contains(QString::fromLatin1(c.informe))) << informes.join(u' ').toStdString();
        for (qsizetype k = mostrados; k < m_dialogos.textosMostrados().size(); ++k)
            EXPECT_FALSE(m_dialogos.textosMostrados().at(k).startsWith(QStringLiteral("No se pudo"))) << k;
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(0).center());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A male's weighing, wool or perimeter rows that cannot be read go to the
// handler under their own layout's loader; the grid shows no rows.
TEST_F(FichaVentana, UnaMedicionQueNoSePuedeLeerVaAlManejadorDeSuCarga)
{
    const struct {
        const char* pestana;
        const char* tabla;
        const char* informe;
    } casos[] = {
        {"Peso", "Pesajes", "frmAnimal.AlistaRejillaPeso"},
        {"Lana", "Lana", "frmAnimal.AlistaRejillaLana"},
        {"Perimetro", "PEscrotal", "frmAnimal.AlistaRejillaPEscrotal"},
    };
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2024-01-01', 30)"));
    ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha, LanaKilos) VALUES (10, '2024-01-01', 3)"));
    ejecutar(QStringLiteral("INSERT INTO PEscrotal (IDAnimal, Fecha, PEscrotal) VALUES (10, '2024-01-01', 30)"));
    frmAnimal* f = abrir(10);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pestana);
        const int i = int(f->clavesPestanas().indexOf(QString::fromLatin1(c.pestana)));
        ASSERT_GE(i, 0);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla));
            QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(i).center());
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.informe)});
        for (const QString& t : m_dialogos.textosMostrados())
            EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudieron"))) << t.toStdString();
        EXPECT_EQ(f->grdAlturaSacro()->ApproxCount(), 0);
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(0).center());
    }
}

// The health layout reports the step it failed in (4 while its rows are
// opened); the diagnosis list's loader reports under its own name.
TEST_F(FichaVentana, LaRejillaDeSaludDiceElPasoQueFallo)
{
    const struct {
        const char* tabla;
        const char* informe;
    } casos[] = {{"Curativa", "AlistaRejillaSaludCurativa/4"}, {"ListaDiagnosticos", "CargarComboGeneral/3"}};
    frmAnimal* f = abrir(30);
    const int curativa = int(f->clavesPestanas().indexOf(QStringLiteral("Curativa")));
    ASSERT_GE(curativa, 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO Aparte").arg(QString::fromLatin1(c.tabla)));
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(curativa).center());
        ejecutar(QStringLiteral("ALTER TABLE Aparte RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  QString::fromLatin1(c.informe));
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(0).center());
    }
}

// A bought or transferred animal: its value is asked as part of the save,
// before the save is confirmed, and on every save.
TEST_F(FichaVentana, ElValorDeUnaCompraSePideAntesDeConfirmarLaGrabacion)
{
    frmAnimal* f = abrir(30);
    const QString confirmacion = QStringLiteral("Creación o modificación realizada.");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        f->txtRaza()->setText(QStringLiteral("100% DES"));
        if (vez == 0)
            f->cboMotivoIngreso()->setCurrentIndex(f->cboMotivoIngreso()->findData(qint64(2)));
        else
            QTest::keyClicks(f->txtColor(), QStringLiteral("o"));
        const auto antes = m_dialogos.textosMostrados().size();
        bool abierto = false;
        bool confirmadoAntes = true;
        QString rotulo;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->inherits("frmValorActual"))
                return;
            abierto = true;
            confirmadoAntes = m_dialogos.textosMostrados().mid(antes).contains(confirmacion);
            rotulo = static_cast<frmValorActual*>(w)->lblOrigen()->text();
            w->close();
        });
        vigia.start(50);
        f->cmdApply()->click();
        vigia.stop();
        ASSERT_TRUE(abierto);
        EXPECT_FALSE(confirmadoAntes);
        EXPECT_EQ(rotulo, QStringLiteral("Origen :"));
        EXPECT_EQ(m_dialogos.textosMostrados().constLast(), confirmacion);
    }
}

// A bought animal's first exit: the save that the exits window's
// acceptance runs again asks the value too, as every save of it does.
TEST_F(FichaVentana, ElValorDeUnaCompraSePideOtraVezAlAceptarSuPrimeraSalida)
{
    std::function<void()> aceptada;
    frmAnimal::Enlaces enlaces;
    enlaces.abrirSalidas = [&](frmAnimal*, qint64, const QString&, qint64, std::function<void()> a) {
        aceptada = std::move(a);
    };
    frmAnimal::setEnlaces(enlaces);
    struct Restaurar {
        ~Restaurar() { frmAnimal::setEnlaces({}); }
    } restaurar;
    frmAnimal* f = abrir(30);
    int pedidos = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->inherits("frmValorActual")) {
            ++pedidos;
            w->close();
        }
    });
    vigia.start(50);
    f->txtRaza()->setText(QStringLiteral("100% DES"));
    f->cboMotivoIngreso()->setCurrentIndex(f->cboMotivoIngreso()->findData(qint64(2)));
    ASSERT_GT(f->cboMotivoSalida()->count(), 1);
    f->cboMotivoSalida()->setCurrentIndex(1);
    const qint64 motivo = f->cboMotivoSalida()->currentData().toLongLong();
    f->txtFechaSalida()->setText(QStringLiteral("01/06/2024"));
    f->cmdApply()->click();
    ASSERT_TRUE(aceptada) << m_dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(pedidos, 1);

    // The exits window stores the exit and is accepted.
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-06-01', MotivoSalida = ?, Presente = 0 "
                            "WHERE IDAnimal = 30"),
             {motivo});
    aceptada();
    vigia.stop();
    EXPECT_EQ(pedidos, 2);
}

TEST_F(FichaVentana, BorrarPideConfirmacionYVuelveANuevo)
{
    frmAnimal* f = abrir(30);
    m_dialogos.encolarRespuesta(Dialogos::vbCancel);
    f->cmdEliminar()->click();
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 30")), 1);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);

    m_dialogos.encolarRespuesta(Dialogos::vbOK);
    f->cmdEliminar()->click();
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 30")), 0);
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    EXPECT_EQ(f->cboIdentifica()->findData(qint64(30)), -1);
    EXPECT_FALSE(f->cmdEliminar()->isEnabled());
    EXPECT_TRUE(f->txtNumero()->text().isEmpty());
}

// The weighing and wool layouts set their widths; the perimeters' keeps
// the grid's own.
TEST_F(FichaVentana, LasMedicionesDelMachoLlevanSusAnchos)
{
    frmAnimal* f = abrir(10);
    DataGrid* g = f->grdAlturaSacro();
    const int propio = DataGridColumn(nullptr).Width();
    const struct {
        const char* clave;
        int fecha, valor;
    } casos[] = {{"Peso", 1000, 500}, {"Perimetro", propio, propio}, {"Lana", 1000, 1000}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.clave);
        f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QString::fromLatin1(k.clave))));
        ASSERT_GE(g->Columns().Count(), 3);
        EXPECT_EQ(g->Columns()[1].Width(), k.fecha);
        EXPECT_EQ(g->Columns()[2].Width(), k.valor);
    }
}

// The daily gain shows through its column's "#0.###": 0.0145 kg a day
// (held just below its half) reads 0.015, not cut short before the pattern.
TEST_F(FichaVentana, LaGananciaDiariaSeRedondeaComoSeLee)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2024-01-01', 10), "
                            "(10, '2024-01-02', 10.0145)"));
    frmAnimal* f = abrir(10);
    const int i = int(f->clavesPestanas().indexOf(QStringLiteral("Peso")));
    ASSERT_GE(i, 0);
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(i).center());
    DataGrid* g = f->grdAlturaSacro();
    ASSERT_EQ(g->ApproxCount(), 2);
    QStringList ganancias;
    for (int r = 0; r < 2; ++r)
        ganancias << g->cellText(r, 3);
    EXPECT_TRUE(ganancias.contains(QStringLiteral("0.015"))) << ganancias.join(u'|').toStdString();
}

// The health and measurement grids: the widths their layouts set; the
// preventive date and quantity keep the grid's own.
TEST_F(FichaVentana, LasRejillasDeSaludLlevanSusAnchos)
{
    frmAnimal* f = abrir(10);
    DataGrid* g = f->grdDatos();
    const int propio = DataGridColumn(nullptr).Width();
    const struct {
        const char* clave;
        std::vector<int> anchos;
    } casos[] = {{"Preventiva", {propio, 2000, propio, 2000}},
                 {"Curativa", {1500, 2000, 1500, 800, 1800}},
                 {"MedicionUltrasonido", {1500, 1500, 1500, 2400, 2400}}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.clave);
        f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QString::fromLatin1(k.clave))));
        ASSERT_GT(g->Columns().Count(), int(k.anchos.size()));
        for (int c = 0; c < int(k.anchos.size()); ++c)
            EXPECT_EQ(g->Columns()[c + 1].Width(), k.anchos[size_t(c)]) << g->Columns()[c + 1].Caption().toStdString();
    }
}

TEST_F(FichaVentana, LaRejillaDePesosGuardaCadaFilaYBorraConLapida)
{
    frmAnimal* f = abrir(10);
    const int peso = int(f->clavesPestanas().indexOf(QStringLiteral("Peso")));
    ASSERT_GT(peso, 0);
    f->tabHistoria()->setCurrentIndex(peso);
    DataGrid* g = f->grdAlturaSacro();
    ASSERT_TRUE(g->isVisibleTo(f));
    EXPECT_EQ(g->ApproxCount(), 0);

    // Two weighings typed as a farmer types them.
    const std::pair<const char*, const char*> filas[] = {{"01/01/2024", "30"}, {"31/01/2024", "36,5"}};
    for (const auto& [fecha, kilos] : filas) {
        ASSERT_TRUE(g->addNew());
        const int r = g->Row();
        ASSERT_TRUE(g->typeText(r, 1, QString::fromLatin1(fecha)));
        ASSERT_TRUE(g->leaveCell());
        ASSERT_TRUE(g->typeText(r, 2, QString::fromLatin1(kilos)));
        ASSERT_TRUE(g->leaveCell());
        ASSERT_TRUE(g->Update());
    }
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 10")), 2);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 10 AND Peso = 36.5 AND GuidPesaje IS NOT NULL")), 1);

    // Shown again: 6.5 kg in 30 days.
    f->tabHistoria()->setCurrentIndex(0);
    f->tabHistoria()->setCurrentIndex(peso);
    ASSERT_EQ(g->ApproxCount(), 2);
    EXPECT_NEAR(g->cellValue(1, 3).toDouble(), 6.5 / 30, 1e-9);  // as computed, shown through "#0.###"
    EXPECT_EQ(g->cellText(1, 3), QStringLiteral("0.217"));
    EXPECT_TRUE(g->cellValue(0, 3).isNull());

    // Letters for a date are refused.
    ASSERT_TRUE(g->typeText(0, 1, QStringLiteral("ayer")));
    EXPECT_FALSE(g->leaveCell());
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Debe capturar una fecha válida"));
    g->cancelEdit();

    // Deleting a weighing leaves its tombstone.
    const QString guid = escalar(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE Peso = 30")).toString();
    ASSERT_TRUE(g->deleteRow(0));
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 10")), 1);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Pesajes' AND GuidRegistro = ?"), {guid}), 1);
}

// The weighing grid: a row left without its date asks with no icon; a write
// or a deletion that fails tells the central handler under the grid's own
// handler, with no box of the window's own, and nothing changes.
TEST_F(FichaVentana, LaRejillaDePesosPreguntaSinIconoYSusFallosVanAlManejador)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2024-01-01', 30)"));
    frmAnimal* f = abrir(10);
    const int peso = int(f->clavesPestanas().indexOf(QStringLiteral("Peso")));
    ASSERT_GT(peso, 0);
    f->tabHistoria()->setCurrentIndex(peso);
    DataGrid* g = f->grdAlturaSacro();
    ASSERT_EQ(g->ApproxCount(), 1);

    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(g->addNew());
    int r = g->Row();
    ASSERT_TRUE(g->typeText(r, 2, QStringLiteral("31")));
    ASSERT_TRUE(g->leaveCell());
    EXPECT_FALSE(g->Update());
    ASSERT_FALSE(m_dialogos.mensajes().empty());
    const Dialogos::Mensaje& pregunta = m_dialogos.mensajes().back();
    EXPECT_TRUE(pregunta.texto.startsWith(QStringLiteral("Falta información columna "))) << pregunta.texto.toStdString();
    EXPECT_EQ(pregunta.botones, Dialogos::vbYesNo);
    EXPECT_EQ(pregunta.icono, Dialogos::SinIcono);
    g->cancelEdit();
    g->cancelEdit();

    ejecutar(QStringLiteral("CREATE TRIGGER sin_pesar BEFORE INSERT ON Pesajes BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ejecutar(QStringLiteral("CREATE TRIGGER sin_borrar BEFORE DELETE ON Pesajes BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    ASSERT_TRUE(g->addNew());
    r = g->Row();
    ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("31/01/2024")));
    ASSERT_TRUE(g->leaveCell());
    ASSERT_TRUE(g->typeText(r, 2, QStringLiteral("36,5")));
    ASSERT_TRUE(g->leaveCell());
    EXPECT_FALSE(g->Update());
    g->cancelEdit();
    g->cancelEdit();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(g->deleteRow(0));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informados, (QStringList{QStringLiteral("frmAnimal.grdAlturaSacro_BeforeUpdate"),
                                       QStringLiteral("frmAnimal.grdAlturaSacro_BeforeDelete")}));
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo"))) << t.toStdString();
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 10")), 1);
}

TEST_F(FichaVentana, ElEditorDeEventosSeAbreConF2YCorrigeUnaFila)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-05-01', 55)"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    auto* peso = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboPeso"));
    ASSERT_NE(peso, nullptr);
    QTest::keyRelease(peso, Qt::Key_F2);
    ASSERT_TRUE(f->editorAbierto());
    EXPECT_EQ(f->cmdApply()->text(), QStringLiteral("C&errar"));
    DataGrid* g = f->grdEditar();
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_FALSE(g->AllowAddNew());

    ASSERT_TRUE(g->typeText(0, 1, QStringLiteral("56")));
    ASSERT_TRUE(g->leaveCell());
    f->cmdApply()->click();  // writes the pending row and closes the editor
    EXPECT_FALSE(f->editorAbierto());
    EXPECT_EQ(f->cmdApply()->text(), QStringLiteral("&Aplicar"));
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 30 AND Peso = 56")), 1);
    EXPECT_TRUE(peso->currentText().contains(QStringLiteral("56.00")));

    // The seven history drop-downs tell of the key; the drying-off box does not.
    for (const char* lista : {"cboServicioParto", "cboPalpacionParto", "cboAbortos", "cboPeso", "cboCondicion", "cboLana", "cboLeche"})
        EXPECT_EQ(f->panelParto()->findChild<QWidget*>(QString::fromLatin1(lista))->toolTip(), QStringLiteral("Oprima F2 para editar"))
            << lista;
    EXPECT_TRUE(f->panelParto()->findChild<QWidget*>(QStringLiteral("txtSecado"))->toolTip().isEmpty());

    // Nothing to edit: the message, and the summary stays.
    auto* abortos = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboAbortos"));
    QTest::keyRelease(abortos, Qt::Key_F2);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("No hay registros para editar en esta opción."));
    EXPECT_FALSE(f->editorAbierto());

    // Left by a click on another calving's tab, the editor gives way to that
    // calving's summary, which puts "Aplicar" on the button.
    QTest::keyRelease(peso, Qt::Key_F2);
    ASSERT_TRUE(f->editorAbierto());
    QApplication::setActiveWindow(f);
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(6).center());  // Parto 2
    EXPECT_FALSE(f->editorAbierto());
    EXPECT_EQ(f->cmdApply()->text(), QStringLiteral("Aplicar"));
}

// An edited cell stamps its row on screen at once; a deletion that fails goes
// to the central handler and the row stays, as it is still stored.
TEST_F(FichaVentana, ElEditorSellaLaCeldaEditadaYUnBorradoFallidoVaAlManejador)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Modificado) VALUES (30, '2023-05-01', 55, '2001-01-01')"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    f->EditarDatos(QStringLiteral("Peso"), 3);
    ASSERT_TRUE(f->editorAbierto());
    DataGrid* g = f->grdEditar();
    int sello = 0;
    while (sello < g->Columns().Count() && g->Columns()[sello].Caption() != QLatin1String("Modificado"))
        ++sello;
    ASSERT_LT(sello, g->Columns().Count());
    ASSERT_TRUE(g->typeText(0, 1, QStringLiteral("56")));
    ASSERT_TRUE(g->leaveCell());
    EXPECT_GT(db::toDateTime(g->Columns()[sello].Value()).date().year(), 2001);
    f->cmdApply()->click();
    ASSERT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 30 AND Peso = 56")), 1);

    f->EditarDatos(QStringLiteral("Peso"), 3);
    ASSERT_TRUE(f->editorAbierto());
    ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Pesajes BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_FALSE(g->deleteRow(0));
    EXPECT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 30")), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || '/' || Objeto FROM RegistroErrores")).toString(),
              QStringLiteral("grdEditar_BeforeDelete/frmAnimal"));
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo"))) << t.toStdString();
}

TEST_F(FichaVentana, ElEditorDeEventosDaASusColumnasAnchoYAlineacion)
{
    // Per event type and heading: width in twips, cell / heading alignment
    // and display format ("" the grid's own date form); a value the layout
    // leaves to the grid is not checked, the grid's own width is 1500.
    constexpr int propia = -1;
    const struct {
        const char* tipo;
        const char* titulo;
        int ancho;
        int celda;
        int encabezado;
        const char* formato = nullptr;
    } casos[] = {
        {"Servicios", "Fecha", 1000, propia, propia, ""},
        {"Servicios", "Es Servicio", 1000, dbgCenter, propia},
        {"Servicios", "ID Reproductor", 2000, dbgLeft, propia},
        {"Servicios", "Encargado", 2000, dbgLeft, propia},
        {"Palpaciones", "Fecha", 1000, dbgCenter, propia, ""},
        {"Palpaciones", "Dias gestación", propia, dbgCenter, propia},
        {"Palpaciones", "Estimar por", 1500, dbgLeft, propia},
        {"Palpaciones", "Parto Esperado", 1500, dbgLeft, propia, ""},
        {"Palpaciones", "Ovario Derecho", 1500, propia, propia},
        {"Palpaciones", "Secreción", 1500, propia, propia},
        {"Peso", "Fecha", 1500, dbgLeft, dbgCenter, "dd-MMM-yyyy"},
        {"Peso", "Peso", 1500, propia, dbgCenter},
        {"Leche", "Fecha", 1000, dbgCenter, propia, ""},
        {"Leche", "Litros", propia, dbgCenter, propia},
        {"Leche", "Primer Ordeño", 2000, dbgCenter, propia},
        {"Leche", "Dias lactancia", propia, dbgCenter, propia},
    };
// One row of each type in calving 3's period.
    for (const char* sql : {"INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) SELECT 30, date(Fecha, '+20 days'), -1",
                            "INSERT INTO Palpaciones (IDAnimal, Fecha) SELECT 30, date(Fecha, '+40 days')",
                            "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) SELECT 30, date(Fecha, '+5 days'), 50",
                            "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) SELECT 30, date(Fecha, '+10 days'), 2"})
        ejecutar(QString::fromLatin1(sql) + QStringLiteral(" FROM Partos WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    DataGrid* g = f->grdEditar();
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tipo) + " / " + caso.titulo);
        f->EditarDatos(QString::fromLatin1(caso.tipo), 3);
        ASSERT_TRUE(f->editorAbierto());
        int c = 0;
        while (c < g->Columns().Count() && g->Columns()[c].Caption() != QString::fromUtf8(caso.titulo))
            ++c;
        ASSERT_LT(c, g->Columns().Count());
        if (caso.ancho != propia) {
            EXPECT_EQ(g->Columns()[c].Width(), caso.ancho);
        }
        if (caso.celda != propia) {
            EXPECT_EQ(g->Columns()[c].Alignment(), caso.celda);
        }
        if (caso.encabezado != propia) {
            EXPECT_EQ(g->Columns()[c].HeadAlignment(), caso.encabezado);
        }
        if (caso.formato) {
            EXPECT_EQ(g->Columns()[c].NumberFormat(), QString::fromLatin1(caso.formato));
        }
    }
}

// The editor's lists read from a table (the person in charge, the findings)
// are offered sorted by their text as the drop-down sorts it (a sign before
// a digit, letter case not counted), not in the order the table reads;
// fixed lists keep their order.
TEST_F(FichaVentana, ElEditorOfreceEncargadosYHallazgosPorSuTexto)
{
    ejecutar(QStringLiteral("DELETE FROM ListaEmpleados"));
    ejecutar(QStringLiteral("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (1, 'Zoe'), (2, 'beto'), (3, 'Ana'), "
                            "(4, '2 Pedro'), (5, '_Temporal')"));
    ejecutar(QStringLiteral("DELETE FROM ListaHallazgos"));
    ejecutar(QStringLiteral("INSERT INTO ListaHallazgos (IDHallazgo, Parte, Descripcion) VALUES (1, 0, 'Quiste'), (2, 0, 'cuerpo lúteo'), "
                            "(3, 0, 'Folículo')"));
    for (const char* sql : {"INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) SELECT 30, date(Fecha, '+20 days'), -1",
                            "INSERT INTO Palpaciones (IDAnimal, Fecha) SELECT 30, date(Fecha, '+40 days')"})
        ejecutar(QString::fromLatin1(sql) + QStringLiteral(" FROM Partos WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    DataGrid* g = f->grdEditar();
    auto ofrecidos = [&](int columna) {
        const GridValueItems& items = g->Columns()[columna].ValueItems();
        QStringList r;
        for (int i : items.presentedOrder())
            r << items.Item(i).DisplayValue;
        return r.join(u'|');
    };
    f->EditarDatos(QStringLiteral("Servicios"), 3);
    ASSERT_TRUE(f->editorAbierto());
    EXPECT_EQ(ofrecidos(3), QStringLiteral("|_Temporal|2 Pedro|Ana|beto|Zoe"));
    f->EditarDatos(QStringLiteral("Palpaciones"), 3);
    ASSERT_TRUE(f->editorAbierto());
    EXPECT_EQ(ofrecidos(4), QStringLiteral("|cuerpo lúteo|Folículo|Quiste"));
    EXPECT_EQ(ofrecidos(2), QStringLiteral("Estimar por Ctrl. Repr.|Estimar por Servicio"));
}

// A list that cannot be read is its loader's failure: the editor opens with
// that column's list empty.
TEST_F(FichaVentana, UnaListaDelEditorQueNoSeLeeVaAlManejadorDeSuCargador)
{
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) SELECT 30, date(Fecha, '+20 days'), -1 "
                            "FROM Partos WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    ejecutar(QStringLiteral("ALTER TABLE ListaEmpleados RENAME TO Aparte"));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    f->EditarDatos(QStringLiteral("Servicios"), 3);
    ejecutar(QStringLiteral("ALTER TABLE Aparte RENAME TO ListaEmpleados"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
              QStringLiteral("frmAnimal.CargarComboGeneralEditar/3"));
    ASSERT_TRUE(f->editorAbierto());
    EXPECT_EQ(f->grdEditar()->Columns()[3].ValueItems().Count(), 0);
}

TEST_F(FichaVentana, LaListaDeReproductoresDelEditorQueNoSeLeeVaASuCargador)
{
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) SELECT 30, date(Fecha, '+20 days'), -1 "
                            "FROM Partos WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    {
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Animales"));
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        f->EditarDatos(QStringLiteral("Servicios"), 3);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.CargarComboIDtoroEditar")});
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
              QStringLiteral("frmAnimal.CargarComboIDtoroEditar/1"));
    ASSERT_TRUE(f->editorAbierto());
}

TEST_F(FichaVentana, DobleClicEnMicrochipDiceCuandoSeAsigno)
{
    ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982000123456789', FechaAsignMicro = '2023-05-05' WHERE IDAnimal = 30"));
    frmAnimal* f = abrir(30);
    auto* etiqueta = f->findChild<QWidget*>(QStringLiteral("Label64"));
    ASSERT_NE(etiqueta, nullptr);
    QTest::mouseDClick(etiqueta, Qt::LeftButton);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("La fecha de asignación del microchip fue el 05/05/2023"));
    // A time of day stored with the date is told after it.
    ejecutar(QStringLiteral("UPDATE Animales SET FechaAsignMicro = '2023-05-05 14:30:00' WHERE IDAnimal = 30"));
    QTest::mouseDClick(etiqueta, Qt::LeftButton);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("La fecha de asignación del microchip fue el 05/05/2023 14:30:00"));
    const auto mostrados = m_dialogos.textosMostrados().size();
    ASSERT_TRUE(f->seleccionarAnimal(10));  // no date recorded: nothing shown
    QTest::mouseDClick(etiqueta, Qt::LeftButton);
    EXPECT_EQ(m_dialogos.textosMostrados().size(), mostrados);
}

TEST_F(FichaVentana, NavegarAPadresYCrias)
{
    frmAnimal* f = abrir(30);
    // An offspring created after the selector was filled.
    animal(81, QStringLiteral("Copo"), true, QDate(2023, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDObservacion = 1, Sexo = -1 WHERE IDAnimal = 30 AND IDParto = 3"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (81, '2023-02-11', 5)"));
    f->tabHistoria()->setCurrentIndex(7);
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    ASSERT_EQ(crias->count(), 1);
    EXPECT_EQ(crias->currentText(), QStringLiteral("Copo"));
    EXPECT_TRUE(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaPeso"))->currentText().contains(QStringLiteral("5.00")));
    // A name no animal carries any more: the click does nothing.
    ejecutar(QStringLiteral("UPDATE Animales SET Nombre = 'Copito' WHERE IDAnimal = 81"));
    QTest::mouseClick(f->panelParto()->findChild<QWidget*>(QStringLiteral("lblCria")), Qt::LeftButton);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
    ejecutar(QStringLiteral("UPDATE Animales SET Nombre = 'Copo' WHERE IDAnimal = 81"));
    QTest::mouseClick(f->panelParto()->findChild<QWidget*>(QStringLiteral("lblCria")), Qt::LeftButton);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 81);
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Copo"));

    // "Madre" answers a click, "Padre" only a double-click.
    QTest::mouseClick(f->findChild<QWidget*>(QStringLiteral("lblPadre")), Qt::LeftButton);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 81);
    QTest::mouseClick(f->findChild<QWidget*>(QStringLiteral("lblMadre")), Qt::LeftButton);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
    QTest::mouseDClick(f->findChild<QWidget*>(QStringLiteral("lblPadre")), Qt::LeftButton);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 10);

    // A sire the selector does not list yet: the animal shown is loaded
    // again, the selector not refilled.
    animal(91, QStringLiteral("Nuevo"), false, QDate(2021, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET IDPadre = 91 WHERE IDAnimal = 81"));
    ASSERT_TRUE(f->seleccionarAnimal(81));
    ASSERT_EQ(f->cboPadre()->currentData().toLongLong(), 91);
    ASSERT_LT(f->cboIdentifica()->findData(qint64(91)), 0);
    f->txtColor()->setText(QStringLiteral("pinto"));
    QTest::mouseDClick(f->findChild<QWidget*>(QStringLiteral("lblPadre")), Qt::LeftButton);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 81);
    EXPECT_LT(f->cboIdentifica()->findData(qint64(91)), 0);
    EXPECT_TRUE(f->txtColor()->text().isEmpty());  // loaded again
}

// A twin calving whose first slot holds no offspring lists the second one
// but selects nothing: the sex and weight beside it are the first slot's.
TEST_F(FichaVentana, SinPrimeraCriaLaListaNoSeleccionaLaSegunda)
{
    animal(82, QStringLiteral("C82"), true, QDate(2023, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 0, IDCria2 = 82, IDObservacion = 2 WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    ASSERT_EQ(crias->count(), 1);
    EXPECT_EQ(crias->itemText(0), QStringLiteral("C82"));
    EXPECT_EQ(crias->currentIndex(), -1);
}

// The calving's offspring are a step of their own (3): going on past their
// weighings that cannot be read keeps the calving shown, and the services
// listed are those of its period, not of the female's whole life.
TEST_F(FichaVentana, UnaCriaQueNoSeLeeDejaElPartoYSusServicios)
{
    animal(81, QStringLiteral("C81"), true, QDate(2024, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDObservacion = 1 WHERE IDAnimal = 30 AND IDParto = 3"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (81, '2024-02-11', 5)"));
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, ?, -1, 10), (30, ?, -1, 10)"),
             {QDate(2023, 6, 1), QDate(2024, 5, 1)});
    frmAnimal* f = abrir(30);
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Pesajes"));
        f->tabHistoria()->setCurrentIndex(7);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.CargarDatosParto")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), 3);
    EXPECT_EQ(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text(),
              ResumenParto::TextoFecha(QDate(2024, 2, 1)));
    EXPECT_FALSE(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtInterparto"))->text().isEmpty());
    EXPECT_EQ(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboServicioParto"))->count(), 1);
    EXPECT_EQ(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaPeso"))->count(), 0);
}

// Going on past calving rows that cannot be read leaves the period of the
// services and checks unknown: they are not listed over the whole life.
TEST_F(FichaVentana, PartosQueNoSeLeenNoListanLosServiciosDeTodaLaVida)
{
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, ?, -1, 10), (30, ?, -1, 10)"),
             {QDate(2023, 6, 1), QDate(2024, 5, 1)});
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha) VALUES (30, ?), (30, ?)"), {QDate(2023, 7, 1), QDate(2024, 6, 1)});
    frmAnimal* f = abrir(30);
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Partos"));
        f->tabHistoria()->setCurrentIndex(7);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.CargarDatosParto")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), 2);
    EXPECT_EQ(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboServicioParto"))->count(), 0);
    EXPECT_EQ(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboPalpacionParto"))->count(), 0);
    // Read again, the calving lists its own period.
    f->tabHistoria()->setCurrentIndex(6);
    f->tabHistoria()->setCurrentIndex(7);
    EXPECT_EQ(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboServicioParto"))->count(), 1);
}

// A record-tab field whose read fails as the farmer edits it goes to the
// central handler under that field's own routine; going on, the window stays
// on the animal with the field as the read left it.
TEST_F(FichaVentana, UnCampoDeLaResenaQueNoSeLeeAlEditarloVaAlManejador)
{
    struct Caso {
        const char* tabla;
        qint32 animal;
        std::function<void(frmAnimal*)> editar;
        const char* informado;
    };
    const Caso casos[] = {
        {"Partos", 0,
         [](frmAnimal* f) {
             f->txtNumeroParto()->setFocus();
             QTest::keyClick(f->txtNumeroParto(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(f->txtNumeroParto(), Qt::Key_2);
         },
         "frmAnimal.txtNumeroParto_Change"},
        {"Animales", 30,
         [](frmAnimal* f) {
             f->cboPadre()->setFocus();
             QTest::keyClick(f->cboPadre(), Qt::Key_Up);
         },
         "frmAnimal.CargarDatosRaza"},
        {"Animales", 0,
         [](frmAnimal* f) {
             f->txtNombre()->setFocus();
             QTest::keyClicks(f->txtNombre(), QStringLiteral("Nube"));
             QTest::keyClick(f->txtNombre(), Qt::Key_Tab);
         },
         "frmAnimal.txtNombre_LostFocus"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.informado);
        frmAnimal* f = abrir(c.animal);
        QApplication::setActiveWindow(f);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla));
            c.editar(f);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.informado)});
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), c.animal);
        if (c.animal == 0) {
            EXPECT_TRUE(f->txtNumero()->isEnabled());  // no proposal: the box stays open
        }
        delete f;
        m_ventana = nullptr;
    }
}

// The category shown after a sex or "Reprod." click is read under that
// click's trap: a read that fails is the handler's and the window stays.
TEST_F(FichaVentana, UnaCategoriaQueNoSeLeeAlElegirElSexoVaAlManejador)
{
    struct Caso {
        qint32 animal;
        std::function<QAbstractButton*(frmAnimal*)> boton;
        const char* informado;
    };
    const Caso casos[] = {
        {10, [](frmAnimal* f) -> QAbstractButton* { return f->optSex(1); }, "frmAnimal.optSex_Click"},
        {10, [](frmAnimal* f) -> QAbstractButton* { return f->chkReprod(); }, "frmAnimal.chkReprod_Click"},
        {10, [](frmAnimal*) -> QAbstractButton* { return nullptr; }, "frmAnimal.dtpNacimiento_LostFocus"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.informado);
        frmAnimal* f = abrir(c.animal);
        // The breeding male's category needs no rule: "Reprod." is ticked
        // again under the refusal.
        if (c.boton(f) == f->chkReprod())
            QTest::mouseClick(f->chkReprod(), Qt::LeftButton);
        ASSERT_TRUE(f->chkReprod()->isChecked() != (c.boton(f) == f->chkReprod()));
        const QString antes = f->txtCategoria()->text();
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Categorias"));
            if (QAbstractButton* b = c.boton(f)) {
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                // Leaving the birth date by Tab.
                auto* nacimiento = f->findChild<SelectorFecha*>(QStringLiteral("dtpNacimiento"));
                EXPECT_NE(nacimiento, nullptr);
                if (nacimiento) {
                    QApplication::setActiveWindow(f);
                    nacimiento->editor()->setFocus(Qt::TabFocusReason);
                    QCoreApplication::processEvents();
                    QTest::keyClick(nacimiento->editor(), Qt::Key_Tab);
                    QCoreApplication::processEvents();
                }
            }
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.informado)});
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), c.animal);
        EXPECT_EQ(f->txtCategoria()->text(), antes);
        delete f;
    }
}

// A click on the offspring's caption whose name look-up fails goes to the
// central handler under the click; the dam stays loaded.
TEST_F(FichaVentana, UnaCriaQueNoSeBuscaAlPulsarSuRotuloVaAlManejador)
{
    animal(81, QStringLiteral("C81"), true, QDate(2024, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDObservacion = 1 WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);
    auto* rotulo = f->panelParto()->findChild<QLabel*>(QStringLiteral("lblCria"));
    ASSERT_NE(rotulo, nullptr);
    ASSERT_EQ(f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"))->currentText(), QStringLiteral("C81"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Animales"));
        QTest::mouseClick(rotulo, Qt::LeftButton);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.lblCria_Click")});
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
}

// Choosing an offspring whose weighings cannot be read: the central handler
// hears it under the offspring list's own name, and no weighing of another
// offspring stays shown.
TEST_F(FichaVentana, UnaLecturaFallidaDeLaCriaVaAlManejador)
{
    for (int id : {81, 82})
        animal(id, QStringLiteral("C%1").arg(id), true, QDate(2023, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDCria2 = 82, IDObservacion = 2 WHERE IDAnimal = 30 AND IDParto = 3"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (81, '2023-02-11', 5), (82, '2023-02-11', 6)"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    auto* pesos = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaPeso"));
    ASSERT_EQ(crias->count(), 2);
    ASSERT_TRUE(pesos->currentText().contains(QStringLiteral("5.00")));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Pesajes"));
        crias->setCurrentIndex(1);
        f->cboCriaParto_Click();
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.cboCriaParto_Click")});
    EXPECT_EQ(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtSexoParto"))->text(), QStringLiteral("Hembra"));
    EXPECT_EQ(pesos->count(), 0);
}

// Two weighings of one day give the offspring's gain no days to divide by:
// the handler hears it as step 95 of the list's own trap; a retry asks
// again, going on keeps the line with a gain of 0, leaving stops the list.
TEST_F(FichaVentana, DosPesajesDelMismoDiaDeLaCriaVanAlManejador)
{
    for (int id : {81, 82})
        animal(id, QStringLiteral("C%1").arg(id), true, QDate(2023, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDCria2 = 82, IDObservacion = 2 WHERE IDAnimal = 30 AND IDParto = 3"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (81, '2023-02-11', 5), (82, '2023-02-11', 6), "
                            "(82, '2023-02-21', 9), (82, '2023-02-21', 9)"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    auto* pesos = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaPeso"));
    ASSERT_EQ(crias->count(), 2);
    const struct {
        std::vector<int> respuestas;
        int lineas;
    } casos[] = {{{Dialogos::vbRetry, Dialogos::vbIgnore}, 3}, {{Dialogos::vbAbort}, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lineas);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        for (int r : c.respuestas)
            m_dialogos.encolarRespuesta(r);
        crias->setCurrentIndex(0);
        crias->setFocus();
        QTest::keyClick(crias, Qt::Key_Down);  // the farmer picks the second offspring
        ASSERT_EQ(crias->currentText(), QStringLiteral("C82"));
        EXPECT_EQ(contar(QStringLiteral("RegistroErrores"),
                         QStringLiteral("Procedimiento = 'cboCriaParto_Click' AND Paso = 95 AND Numero = 11")),
                  qint64(c.respuestas.size()));
        ASSERT_EQ(pesos->count(), c.lineas);
        if (c.lineas > 0) {
            EXPECT_TRUE(pesos->itemText(0).endsWith(QStringLiteral("9.00        0")));
            EXPECT_TRUE(pesos->itemText(1).endsWith(QStringLiteral("9.00        0.3"))) << pesos->itemText(1).toStdString();
        }
    }
}

TEST_F(FichaVentana, UnPadrePorReferenciaQuedaElegido)
{
    frmAnimal* f = abrir(30);
    QTimer::singleShot(0, [] {
        auto* ref = qobject_cast<frmAnimalRef*>(QApplication::activeModalWidget());
        ASSERT_NE(ref, nullptr);
        ref->txtIDAnimal()->setText(QStringLiteral("Padrillo"));
        ref->txtIDAnimal_LostFocus();
        ref->txtRaza()->setText(QStringLiteral("100% Desconocido"));
        ref->cmdAceptar_Click();
    });
    f->findChild<QPushButton*>(QStringLiteral("cmdPadre"))->click();
    EXPECT_EQ(f->cboPadre()->currentText(), QStringLiteral("Padrillo"));
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_GE(f->cboIdentifica()->findText(QStringLiteral("[Padrillo  NP]")), 0);
}

// A failed read of the new parent's list goes to the handler under that list's
// own routine: a retry reads it again, leaving keeps the list empty; the other
// parent's list is not read again and keeps its choice.
TEST_F(FichaVentana, LaListaDelPadrePorReferenciaTieneSuPropiaTrampa)
{
    const struct {
        bool hembra;
        int respuesta;
        const char* procedimiento;
        bool listado;
    } casos[] = {
        {false, Dialogos::vbRetry, "cargarComboPadre", true},
        {false, Dialogos::vbAbort, "cargarComboPadre", false},
        {true, Dialogos::vbRetry, "cargarComboMadre", true},
        {true, Dialogos::vbAbort, "cargarComboMadre", false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.procedimiento + std::to_string(c.respuesta));
        const QString nombre = QStringLiteral("Referencia%1").arg(++n);
        frmAnimal* f = abrir(30);
        QComboBox* propia = c.hembra ? f->cboMadre() : f->cboPadre();
        QComboBox* otra = c.hembra ? f->cboPadre() : f->cboMadre();
        const QString otraAntes = otra->currentText();
        const int otraCuenta = otra->count();
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        std::unique_ptr<fincaprueba::LecturaRechazada> rechazo;
        QTimer::singleShot(0, [&] {
            auto* ref = qobject_cast<frmAnimalRef*>(QApplication::activeModalWidget());
            ASSERT_NE(ref, nullptr);
            ref->txtIDAnimal()->setText(nombre);
            ref->txtIDAnimal_LostFocus();
            ref->txtRaza()->setText(QStringLiteral("100% Desconocido"));
            ref->DTNacimiento()->setValue(QDate(2010, 1, 1));  // older than the offspring: no warning
            // The store is written; the list's read of the sex fails once.
            rechazo = std::make_unique<fincaprueba::LecturaRechazada>(*con(), QStringLiteral("Animales"),
                                                                     QStringLiteral("Sexo"));
            ref->cmdAceptar_Click();
        });
        f->findChild<QPushButton*>(QString::fromLatin1(c.hembra ? "cmdMadre" : "cmdPadre"))->click();
        ASSERT_NE(rechazo, nullptr);
        EXPECT_EQ(rechazo->informados, QStringList{QStringLiteral("frmAnimal.") + QString::fromLatin1(c.procedimiento)});
        rechazo.reset();
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || '/' || Paso) "
                                         "FROM RegistroErrores")).toString(),
                  QStringLiteral("frmAnimal.") + QString::fromLatin1(c.procedimiento) + QStringLiteral("/2"));
        EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Nombre = '%1'").arg(nombre)), 1);
        if (c.listado) {
            EXPECT_EQ(propia->currentText(), nombre);
        } else {
            EXPECT_EQ(propia->count(), 0);
            if (c.hembra) {
                EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("cboMadreReceptora"))->count(), 0);
            }
        }
        EXPECT_EQ(otra->count(), otraCuenta);
        EXPECT_EQ(otra->currentText(), otraAntes);
        EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
        delete m_ventana.data();
    }
}

TEST_F(FichaVentana, EnterEnLaCriaLaQuitaDelParto)
{
    for (int id : {81, 82, 83})
        animal(id, QStringLiteral("C%1").arg(id), true, QDate(2023, 2, 1), 10, 30);
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDCria2 = 82, SexoCria2 = 0, PesoCria2 = 3.5, IDCria3 = 83, IDObservacion = 8 "
                            "WHERE IDAnimal = 30 AND IDParto = 3"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    ASSERT_EQ(crias->count(), 3);
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    QTest::keyClick(crias, Qt::Key_Return);
    EXPECT_EQ(crias->count(), 3);
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    QTest::keyClick(crias, Qt::Key_Return);  // the first offspring leaves
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("¿Desea quitar esta cría de este parto?"));
    EXPECT_EQ(m_dialogos.mensajes().back().botones, Dialogos::vbYesNo);
    EXPECT_EQ(m_dialogos.mensajes().back().icono, Dialogos::SinIcono);  // a plain question
    EXPECT_EQ(crias->count(), 2);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDCria || ',' || PesoCria1 FROM (SELECT IDCria, Peso AS PesoCria1 FROM Partos "
                                     "WHERE IDAnimal = 30 AND IDParto = 3)")).toString(),
              QStringLiteral("82,3.5"));  // a weight moves as stored, never rounded to whole kilograms
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 81")), 1);  // still an animal of the farm
}

TEST_F(FichaVentana, LaLocalizacionGuardaEstanciasYRechazaUnaSalidaAntesDeLaEntrada)
{
    ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (2, 'Norte', -1, 0)"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2020-01-01')"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(1);  // Localización
    DataGrid* g = f->grdLocaliza();
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellText(0, 0), QStringLiteral("General"));
    // The paddock 2000 twips wide; the dates keep the grid's default width.
    EXPECT_EQ(g->Columns()[0].Width(), 2000);
    for (int c : {1, 2})
        EXPECT_EQ(g->Columns()[c].Width(), DataGridColumn(nullptr).Width()) << c;

    // The stay ends before it starts: refused.
    ASSERT_TRUE(g->typeText(0, 2, QStringLiteral("01/01/2019")));
    ASSERT_TRUE(g->leaveCell());
    EXPECT_FALSE(g->Update());
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("La fecha de salida del potrero no puede ser anterior a la de entrada."));
    g->cancelEdit();
    g->cancelEdit();

    // A move to Norte: the first stay closes, a new one opens.
    ASSERT_TRUE(g->typeText(0, 2, QStringLiteral("01/06/2023")));
    ASSERT_TRUE(g->leaveCell());
    ASSERT_TRUE(g->Update());
    ASSERT_TRUE(g->addNew());
    const int r = g->Row();
    ASSERT_TRUE(g->pickFromList(r, 0, 1));  // Norte
    ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("01/06/2023")));
    ASSERT_TRUE(g->leaveCell());
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30 AND IDPotrero = 2 AND FechaSalida IS NULL")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30 AND IDPotrero = 1 AND date(FechaSalida) = '2023-06-01'")), 1);

    // The first stay typed again without an exit: it cannot be a second
    // row, so the stored one opens again, the tab is read again and nothing
    // is said. Typed again with an exit, the failure is told.
    ejecutar(QStringLiteral("UPDATE Pastoreo SET Modificado = '2000-01-01 00:00:00'"));
    const auto mostrados = m_dialogos.textosMostrados().size();
    ASSERT_TRUE(g->addNew());
    const int otra = g->Row();
    ASSERT_TRUE(g->pickFromList(otra, 0, 0));  // General
    ASSERT_TRUE(g->typeText(otra, 1, QStringLiteral("01/01/2020")));
    ASSERT_TRUE(g->leaveCell());
    EXPECT_TRUE(g->Update());
    EXPECT_EQ(m_dialogos.textosMostrados().size(), mostrados);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30")), 2);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30 AND IDPotrero = 1 AND FechaSalida IS NULL "
                                                               "AND Modificado > '2000-01-01 00:00:00'")),
              1);
    EXPECT_EQ(g->ApproxCount(), 2);
    EXPECT_TRUE(g->cellValue(0, 2).isNull() || g->cellText(0, 2).isEmpty());
    ASSERT_TRUE(g->addNew());
    const int tercera = g->Row();
    ASSERT_TRUE(g->pickFromList(tercera, 0, 0));
    ASSERT_TRUE(g->typeText(tercera, 1, QStringLiteral("01/01/2020")));
    ASSERT_TRUE(g->typeText(tercera, 2, QStringLiteral("01/02/2020")));
    ASSERT_TRUE(g->leaveCell());
    EXPECT_FALSE(g->Update());
    EXPECT_TRUE(m_dialogos.textosMostrados().constLast().startsWith(QStringLiteral("No se pudo guardar la estancia: ")));
    g->cancelEdit();
    g->cancelEdit();

    // A deletion that fails is cancelled with no message.
    ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Pastoreo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const auto antes = m_dialogos.textosMostrados().size();
    EXPECT_FALSE(g->deleteRow(r));
    EXPECT_EQ(m_dialogos.textosMostrados().size(), antes);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30")), 2);
    ejecutar(QStringLiteral("DROP TRIGGER no_borrar"));

    // Deleting a stay leaves its tombstone.
    ASSERT_TRUE(g->deleteRow(r));
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30")), 1);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Pastoreo'")), 1);
}

// A stay typed again without an exit whose stored one cannot be reopened:
// the repair goes to the handler under the grid's error trap, step 3. Going
// on reads the tab again with no message of the grid; leaving keeps the row
// with the grid's own message.
TEST_F(FichaVentana, LaReaperturaFallidaDeUnaEstanciaVaAlManejador)
{
    struct Caso {
        int respuesta;
        int filas;
        bool mensajeDeLaRejilla;
    };
    const Caso casos[] = {{Dialogos::vbIgnore, 1, false}, {Dialogos::vbAbort, 2, true}};
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                            "VALUES (1, 30, '2020-01-01', '2020-06-01')"));
    ejecutar(QStringLiteral("CREATE TRIGGER sin_reabrir BEFORE UPDATE ON Pastoreo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    frmAnimal* f = abrir(30);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        f->tabHistoria()->setCurrentIndex(1);  // Localización
        DataGrid* g = f->grdLocaliza();
        ASSERT_EQ(g->ApproxCount(), 1);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        QStringList atrapados;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            atrapados << modulo + u'.' + procedimiento;
        });
        ASSERT_TRUE(g->addNew());
        const int r = g->Row();
        ASSERT_TRUE(g->pickFromList(r, 0, 0));  // General
        ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("01/01/2020")));
        ASSERT_TRUE(g->leaveCell());
        g->Update();
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(atrapados, QStringList{QStringLiteral("frmAnimal.grdLocaliza_Error")});
        EXPECT_EQ(g->ApproxCount(), c.filas);
        bool dicho = false;
        for (const QString& t : m_dialogos.textosMostrados())
            dicho = dicho || t.startsWith(QStringLiteral("No se pudo guardar la estancia: "));
        EXPECT_EQ(dicho, c.mensajeDeLaRejilla);
        EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30 AND FechaSalida IS NULL")), 0);
        g->cancelEdit();
        g->cancelEdit();
        f->tabHistoria()->setCurrentIndex(0);
    }
}

TEST_F(FichaVentana, LaRejillaDeFertilidadYSanidadCompruebaGuardaYBorra)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (905, 'Ivermectina', -1)"));
    ejecutar(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (903, 'Cojera')"));
    ejecutar(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor, IDListaCuentasKardex) "
                            "VALUES (10, '2024-02-01', 905, 2.5, 0)"));
    std::vector<qint64> devueltos;
    frmAnimal::Enlaces enlaces;
    enlaces.quitarSalidaKardex = [&](qint64 t, const QDate&, int motivo, double, qint64) {
        devueltos.push_back(t * 10 + motivo);
        return true;
    };
    frmAnimal::setEnlaces(enlaces);
    struct Restaurar {
        ~Restaurar() { frmAnimal::setEnlaces({}); }
    } restaurar;
    frmAnimal* f = abrir(10);
    DataGrid* g = f->grdDatos();

    // Fertility: a future date and a row without description are refused.
    f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QStringLiteral("Fertilidad"))));
    ASSERT_TRUE(g->isVisibleTo(f));
    EXPECT_EQ(f->tablaRejilla(), QStringLiteral("Fertilidad"));
    ASSERT_TRUE(g->addNew());
    int r = g->Row();
    ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("2024/03/02")));
    EXPECT_FALSE(g->leaveCell());
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("La fecha no puede ser mayor a hoy"));
    g->cancelEdit();
    ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("2024/02/05")));
    ASSERT_TRUE(g->leaveCell());
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(g->Update());
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(),
              QStringLiteral("Falta información columna Descripción. Quiere perder el registro que está modificando?"));
    ASSERT_TRUE(g->typeText(r, 2, QStringLiteral("Apto")));
    ASSERT_TRUE(g->leaveCell());
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(contar(QStringLiteral("Fertilidad"), QStringLiteral("IDAnimal = 10 AND date(Fecha) = '2024-02-05' AND Descripcion = 'Apto' "
                                                                  "AND GuidMachoFertilidad IS NOT NULL")),
              1);
    // Shown again with its date in the grid's form.
    f->tabHistoria()->setCurrentIndex(0);
    f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QStringLiteral("Fertilidad"))));
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellValue(0, 1), QVariant(QDate(2024, 2, 5)));
    ASSERT_TRUE(g->deleteRow(0));
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Fertilidad'")), 1);
    // Blanks typed as the description are the description.
    ASSERT_TRUE(g->addNew());
    r = g->Row();
    ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("2024/02/06")));
    ASSERT_TRUE(g->leaveCell());
    ASSERT_TRUE(g->typeText(r, 2, QStringLiteral("  ")));
    ASSERT_TRUE(g->leaveCell());
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(contar(QStringLiteral("Fertilidad"), QStringLiteral("IDAnimal = 10 AND date(Fecha) = '2024-02-06' AND Descripcion = '  '")), 1);

    // Curative: a new row belongs to the animal; stored rows are not changed here.
    f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QStringLiteral("Curativa"))));
    EXPECT_EQ(f->tablaRejilla(), QStringLiteral("SaludCurativa"));
    EXPECT_FALSE(g->AllowUpdate());
    ASSERT_TRUE(g->addNew());
    r = g->Row();
    ASSERT_TRUE(g->typeText(r, 1, QStringLiteral("10/02/2024")));
    ASSERT_TRUE(g->leaveCell());
    const int cojera = g->Columns()[2].ValueItems().indexOfValue(qint64(903));
    ASSERT_GE(cojera, 0);
    ASSERT_TRUE(g->pickFromList(r, 2, cojera));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(contar(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = 10 AND IDDiagnostico = 903 AND GuidCurativa IS NOT NULL")), 1);

    // Preventive: listed, not added here; a deletion gives its supplies back first.
    f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QStringLiteral("Preventiva"))));
    EXPECT_FALSE(g->AllowAddNew());
    EXPECT_TRUE(g->AllowUpdate());
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellText(0, 2), QStringLiteral("Ivermectina"));
    ASSERT_TRUE(g->deleteRow(0));
    EXPECT_EQ(devueltos, (std::vector<qint64>{9053}));
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'PreventivaAplicada'")), 1);
}

TEST_F(FichaVentana, LasRejillasDeSanidadAlineanSusColumnas)
{
    // Cell and heading alignment per tab, by caption; a column that keeps
    // the grid's own alignment is not listed.
    constexpr int propia = -1;
    const struct {
        const char* tab;
        const char* titulo;
        int celda;
        int titular;
    } casos[] = {
        {"MedicionUltrasonido", "Fecha", propia, dbgCenter},
        {"MedicionUltrasonido", "Area Lomo", dbgRight, dbgCenter},
        {"MedicionUltrasonido", "Profundidad", dbgRight, dbgCenter},
        {"MedicionUltrasonido", "Cód. Técn. Muestreador", dbgLeft, dbgCenter},
        {"MedicionUltrasonido", "Cód. Técn. Interpretador", dbgLeft, dbgCenter},
        {"Fertilidad", "Fecha", dbgCenter, dbgCenter},
        {"Preventiva", "Fecha", dbgLeft, dbgCenter},
        {"Preventiva", "Tratamiento", dbgLeft, dbgLeft},
        {"Preventiva", "Cantidad", dbgRight, dbgCenter},
        {"Preventiva", "Cuenta kardex", dbgLeft, dbgLeft},
        {"Curativa", "Fecha", dbgLeft, dbgCenter},
        {"Curativa", "Diagnóstico", dbgLeft, dbgLeft},
        {"Curativa", "Cantidad", dbgRight, dbgCenter},
        {"Curativa", "Cuenta kardex", dbgLeft, dbgLeft},
    };
    frmAnimal* f = abrir(10);
    DataGrid* g = f->grdDatos();
    for (const auto& caso : casos) {
        const QString titulo = QString::fromUtf8(caso.titulo);
        SCOPED_TRACE(std::string(caso.tab) + " / " + caso.titulo);
        f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QString::fromLatin1(caso.tab))));
        int c = 0;
        while (c < g->Columns().Count() && !(g->Columns()[c].Visible() && g->Columns()[c].Caption() == titulo))
            ++c;
        ASSERT_LT(c, g->Columns().Count());
        if (caso.celda != propia) {
            EXPECT_EQ(g->Columns()[c].Alignment(), caso.celda);
        }
        EXPECT_EQ(g->Columns()[c].HeadAlignment(), caso.titular);
    }
}

// The name, and a transferred embryo's age, are read as the tab needs them:
// unset, each is a failed step for the handler. Ignore shows the rest of
// the record; Abort leaves the tab as it was.
TEST_F(FichaVentana, UnNombreOUnaEdadDeEmbrionSinValorSonUnPasoFallido)
{
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Nacimiento, IDPadre, IDMadre, Rep, Presente, "
                            "MotivoDeIngreso, TransferenciaEmbrion, MadreReceptora, EdadEmbrion) "
                            "VALUES (60, NULL, -1, 0, '2023-05-01', 10, 30, 0, -1, 1, -1, 30, NULL)"));
    const QString informes = QStringLiteral("SELECT group_concat(Numero || '/' || Paso || '/' || Procedimiento, ' ') "
                                            "FROM RegistroErrores");
    // Her name is unset in the dam lists too (step 10), then in her record.
    for (int i = 0; i < 3; ++i)
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    frmAnimal* f = abrir(60);
    EXPECT_EQ(escalar(informes).toString(),
              QStringLiteral("94/10/AlistarReseñaAnimal 94/24/AlistarReseñaAnimal 94/52/AlistarReseñaAnimal"));
    EXPECT_EQ(f->txtNombre()->text(), QString());
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("60"));
    EXPECT_EQ(f->cboPadre()->currentData().toLongLong(), 10);

    delete m_ventana.data();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    f = abrir(30);
    ASSERT_EQ(f->txtNombre()->text(), QStringLiteral("Blanca"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    const int i = f->cboIdentifica()->findData(qint64(60));
    ASSERT_GT(i, 0);
    QApplication::setActiveWindow(f);
    f->cboIdentifica()->setFocus(Qt::TabFocusReason);
    f->cboIdentifica()->setCurrentIndex(i);
    QTest::keyClick(f->cboIdentifica(), Qt::Key_Return);  // chosen in the selector
    EXPECT_EQ(escalar(informes).toString(), QStringLiteral("94/10/AlistarReseñaAnimal 94/24/AlistarReseñaAnimal"));
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Blanca"));
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("30"));
}

TEST_F(FichaVentana, LaRazaDeLosPadresEsperaALaGrabacion)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune'), (912, 'Assaf')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 911, 1, 1), (30, 912, 1, 1)"));
    animal(50, QStringLiteral("Cordera"), true, QDate(2023, 3, 1), 10, 30);
    // A breed window opening here would be a fault.
    QTimer vigia;
    cerrarVentanasInesperadas(vigia);
    frmAnimal* f = abrir(50);
    ASSERT_GE(f->cboPadre()->currentIndex(), 0);
    ASSERT_GE(f->cboMadre()->currentIndex(), 0);

    f->cmdRaza()->click();
    EXPECT_EQ(f->txtRaza()->text(), QStringLiteral("50% Lacaune 50% Assaf "));
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = 50")), 0);  // nothing written yet
    ASSERT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());

    // Cancelled: the computed breed goes with the edits.
    f->cmdCancelar()->click();
    ASSERT_FALSE(m_dialogos.mensajes().empty());
    EXPECT_EQ(m_dialogos.mensajes().back().texto, QStringLiteral("Desea perder las modificaciones realizadas."));
    EXPECT_EQ(m_dialogos.mensajes().back().icono, Dialogos::SinIcono);  // a plain question
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = 50")), 0);

    f = abrir(50);
    f->cmdRaza()->click();
    EXPECT_TRUE(f->cmdApply_Click());
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDRaza1 || '/' || (Num1 / Den1) || '/' || IDRaza2 || '/' || (Num2 / Den2) FROM RazaAnimales "
                                     "WHERE IDAnimal = 50"))
                  .toString(),
              QStringLiteral("911/0.5/912/0.5"));
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = 50")), 1);
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
}

// Chosen before the animal has a number, the parents' breed waits for the
// save under the name as typed, end blanks and all.
TEST_F(FichaVentana, LaRazaDeLosPadresDeUnAnimalSinNumeroSigueASuNombre)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune'), (912, 'Assaf')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 911, 1, 1), (30, 912, 1, 1)"));
    QTimer vigia;
    cerrarVentanasInesperadas(vigia);
    const std::pair<QString, qint64> casos[] = {{QStringLiteral("Nube "), 500}, {QStringLiteral("\t"), 501}};
    for (const auto& [nombre, numero] : casos) {
        SCOPED_TRACE(numero);
        delete m_ventana.data();
        frmAnimal* f = abrir();
        f->txtNombre()->setText(nombre);
        f->cboPadre()->setCurrentIndex(f->cboPadre()->findData(qint64(10)));
        f->cboMadre()->setCurrentIndex(f->cboMadre()->findData(qint64(30)));
        ASSERT_GE(f->cboPadre()->currentIndex(), 0);
        ASSERT_GE(f->cboMadre()->currentIndex(), 0);
        f->cmdRaza()->click();
        EXPECT_EQ(f->txtRaza()->text(), QStringLiteral("50% Lacaune 50% Assaf "));
        QTest::keyClicks(f->txtNumero(), QString::number(numero));
        f->optSex(2)->click();
        f->cmdApply()->click();
        ASSERT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = ? AND Nombre = ?"), {numero, nombre}), 1)
            << m_dialogos.textosMostrados().join(u'|').toStdString();
        EXPECT_EQ(escalar(QStringLiteral("SELECT IDRaza1 || '/' || (Num1 / Den1) || '/' || IDRaza2 || '/' || (Num2 / Den2) "
                                         "FROM RazaAnimales WHERE IDAnimal = ?"),
                          {numero})
                      .toString(),
                  QStringLiteral("911/0.5/912/0.5"));
        EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
    }
}

// A negative number is no animal's (the save refuses it): the breed window
// gets none, so the breed accepted there waits under the name and goes with
// the number the animal is saved with.
TEST_F(FichaVentana, ConUnNumeroNegativoLaRazaEsperaAlNombre)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune')"));
    frmAnimal* f = abrir();
    f->txtNombre()->setText(QStringLiteral("Nube"));
    f->txtNumero()->setText(QStringLiteral("-5"));
    std::optional<double> animal;
    QString numero;
    bool abierta = false;
    QTimer::singleShot(0, [&] {
        if (auto* razas = qobject_cast<frmRazas*>(QApplication::activeModalWidget())) {
            animal = razas->Animal();
            numero = razas->txtNumero()->text();
            abierta = razas->txtNumero()->isEnabled();
            razas->txtNumero()->setText(QStringLiteral("5"));
            razas->cboRaza(1)->setCurrentIndex(razas->cboRaza(1)->findText(QStringLiteral("Lacaune")));
            razas->txtNum(1)->setText(QStringLiteral("1"));
            razas->txtDen(1)->setText(QStringLiteral("1"));
            razas->cmdAceptar_Click();
            if (razas->isVisible())
                razas->reject();
        }
    });
    f->cmdRaza()->click();
    ASSERT_TRUE(animal);
    EXPECT_EQ(*animal, -1);
    EXPECT_TRUE(numero.isEmpty());
    EXPECT_TRUE(abierta);
    ASSERT_TRUE(basAnimales::SentenciaRazaPendiente.has_value()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    f->txtNumero()->setText(QStringLiteral("12"));
    f->optSex(2)->click();
    f->cmdApply()->click();
    ASSERT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 12")), 1) << m_dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDRaza1 FROM RazaAnimales WHERE IDAnimal = 12")).toInt(), 911);
}

// A cancelled breed window leaves the breed box as it was. Were the box to
// take the text the window last accepted (here another animal's), a new
// animal would pass the breed check and be saved with no breed at all.
TEST_F(FichaVentana, CancelarLaVentanaDeRazasDejaLaRazaComoEstaba)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (30, 911, 1, 1)"));
    basAnimales::strRazaN = QStringLiteral("50% Assaf 50% Churra ");  // accepted earlier for another animal
    basAnimales::SentenciaRazaPendiente.reset();
    QTimer cancelar;
    QObject::connect(&cancelar, &QTimer::timeout, [] {
        if (auto* razas = qobject_cast<frmRazas*>(QApplication::activeModalWidget()))
            razas->reject();
    });
    cancelar.start(20);

    frmAnimal* f = abrir(30);
    const QString guardada = f->txtRaza()->text();
    ASSERT_FALSE(guardada.isEmpty());
    f->cmdRaza()->click();
    EXPECT_EQ(f->txtRaza()->text(), guardada);

    delete m_ventana.data();
    f = abrir();
    QTest::keyClicks(f->txtNumero(), QStringLiteral("500"));
    QTest::keyClicks(f->txtNombre(), QStringLiteral("Nube"));
    f->optSex(2)->click();
    f->cmdRaza()->click();
    EXPECT_TRUE(f->txtRaza()->text().isEmpty());
    m_dialogos.limpiar();
    f->cmdApply()->click();
    EXPECT_EQ(m_dialogos.textosMostrados().value(0), QStringLiteral("Debe especificar la raza del animal para poderlo crear o modificar."));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 500")), 0);
    basAnimales::strRazaN.clear();
}

// A failed read of the male's embedded charts goes to the central handler
// under the chart's own name, never to a box of the window.
TEST_F(FichaVentana, UnFalloDelGraficoDelMachoVaAlManejador)
{
    frmAnimal* f = abrir(10);
    ejecutar(QStringLiteral("DROP TABLE PEscrotal"));
    ejecutar(QStringLiteral("DROP TABLE Lana"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    for (int i = 0; i < 4; ++i)
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QStringLiteral("Perimetro"))));
    f->tabHistoria()->setCurrentIndex(int(f->clavesPestanas().indexOf(QStringLiteral("Lana"))));
    const QString vistos =
        escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Objeto, '|') FROM RegistroErrores")).toString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("GraficaMacho/frmAnimal"))) << vistos.toStdString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("GraficaMachoLana/frmAnimal"))) << vistos.toStdString();
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo dibujar"))) << t.toStdString();
}

// The reproduction chart takes the expected calving from the text the
// calving tab shows: a table that cannot be read at the click (the wool,
// the checks) reaches no handler, and the conception point is drawn. A
// tab without an expected date draws none and says nothing.
TEST_F(FichaVentana, LaGraficaDeReproduccionTomaElPartoEsperadoDeLaPestana)
{
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, FechaPartoEsperado, DiasGestacion) VALUES (30, ?, ?, 60)"),
             {QDate(2024, 4, 1), QDate(2024, 8, 1)});
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);
    ASSERT_FALSE(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtFechaEsperada"))->text().isEmpty());
    const QString titulo = QStringLiteral("Gráfico de Reproducción - Animal Blanca - Parto 3");
    auto grafica = [&]() -> frmGraficaXYPuntos* {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (w->windowTitle() == titulo)
                return qobject_cast<frmGraficaXYPuntos*>(w);
        return nullptr;
    };
    for (const char* tabla : {"Lana", "Palpaciones"}) {
        SCOPED_TRACE(tabla);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(tabla));
            QTest::mouseClick(f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdGrafReproduccion")), Qt::LeftButton);
            informados = rechazo.informados;
        }
        if (QString::fromLatin1(tabla) == u"Palpaciones")
            EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.GraficaReproduccion")});  // its own series
        else
            EXPECT_TRUE(informados.isEmpty()) << informados.join(u' ').toStdString();
        frmGraficaXYPuntos* g = grafica();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->MyChart->Content().series.size(), 4u);
        ASSERT_EQ(g->MyChart->Content().series[2].puntos.size(), 1u);
        // 2024-08-01 less the farm's gestation, from the calving of 2024-02-01.
        const int gestacion = escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'")).toInt();
        EXPECT_EQ(g->MyChart->Content().series[2].puntos[0].valor,
                  double(QDate(2024, 2, 1).daysTo(QDate(2024, 8, 1).addDays(-gestacion))));
        delete g;
    }

    ejecutar(QStringLiteral("DELETE FROM Palpaciones"));
    f->tabHistoria()->setCurrentIndex(6);
    f->tabHistoria()->setCurrentIndex(7);
    ASSERT_TRUE(f->panelParto()->findChild<QLineEdit*>(QStringLiteral("txtFechaEsperada"))->text().isEmpty());
    m_dialogos.limpiar();
    QTest::mouseClick(f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdGrafReproduccion")), Qt::LeftButton);
    frmGraficaXYPuntos* g = grafica();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->MyChart->Content().series[2].puntos.empty());
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    delete g;
}

// "Borrar" asks with OK and Cancel and no icon; only OK deletes, and the
// window is then left empty for a new animal.
TEST_F(FichaVentana, BorrarElAnimalPreguntaConAceptarYCancelar)
{
    animal(50, QStringLiteral("Cordera"), true, QDate(2023, 3, 1));
    frmAnimal* f = abrir(50);
    const QString pregunta =
        QStringLiteral("Al eliminar un Animal se borra toda su información asociada y no se puede recuperar. Desea continuar?");
    m_dialogos.encolarRespuesta(Dialogos::vbCancel);
    QTest::mouseClick(f->cmdEliminar(), Qt::LeftButton);
    ASSERT_FALSE(m_dialogos.mensajes().empty());
    const Dialogos::Mensaje m = m_dialogos.mensajes().back();
    EXPECT_EQ(m.texto, pregunta);
    EXPECT_EQ(m.botones, int(Dialogos::vbOKCancel));
    EXPECT_EQ(m.icono, int(Dialogos::SinIcono));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 50")), 1);

    m_dialogos.encolarRespuesta(Dialogos::vbOK);
    QTest::mouseClick(f->cmdEliminar(), Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 50")), 0);
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    EXPECT_EQ(f->cboIdentifica()->findData(50), -1);
    EXPECT_FALSE(f->cmdEliminar()->isEnabled());
}

// A deletion that fails goes to the handler and leaves the animal whole;
// whether the handler goes on or leaves, the window is read again and left
// on "(Nuevo)", the animal still listed.
TEST_F(FichaVentana, UnBorradoFallidoVaAlManejadorYVuelveANuevo)
{
    animal(50, QStringLiteral("Cordera"), true, QDate(2023, 3, 1));
    ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Animales BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        frmAnimal* f = abrir(50);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(Dialogos::vbOK);
        m_dialogos.encolarRespuesta(respuesta);
        QTest::mouseClick(f->cmdEliminar(), Qt::LeftButton);
        EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 50")), 1);
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento, ' ') FROM RegistroErrores")).toString(),
                  QStringLiteral("BorraAnimal"));
        EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
        EXPECT_GE(f->cboIdentifica()->findData(50), 0);
        EXPECT_FALSE(f->cmdEliminar()->isEnabled());
        EXPECT_TRUE(f->txtNumero()->text().isEmpty());
    }
}

// Without both parents the breed button opens the breed window on the
// animal, its heading "Animal : ".
TEST_F(FichaVentana, LaVentanaDeRazasSeAbreSobreElAnimal)
{
    frmAnimal* f = abrir(30);
    QString rotulo, titulo;
    QTimer::singleShot(0, [&] {
        if (auto* razas = qobject_cast<frmRazas*>(QApplication::activeModalWidget())) {
            rotulo = razas->lblTitulo()->text();
            titulo = razas->windowTitle();
            razas->reject();
        }
    });
    f->cmdRaza()->click();
    EXPECT_EQ(rotulo, QStringLiteral("Animal : "));
    EXPECT_EQ(titulo, QStringLiteral("Raza Animal Blanca"));

    // Its name box is left open to typing only for a name of blanks.
    const std::pair<const char*, bool> nombres[] = {{"Blanca", false}, {"   ", true}, {"\t", false}, {"\u00A0", false}};
    for (const auto& [nombre, abierta] : nombres) {
        SCOPED_TRACE(nombre);
        f->txtNombre()->setText(QString::fromUtf8(nombre));
        std::optional<bool> habilitada;
        QTimer::singleShot(0, [&] {
            if (auto* razas = qobject_cast<frmRazas*>(QApplication::activeModalWidget())) {
                habilitada = razas->txtNombre()->isEnabled();
                razas->reject();
            }
        });
        f->cmdRaza()->click();
        ASSERT_TRUE(habilitada);
        EXPECT_EQ(*habilitada, abierta);
    }
}

// A failed read of the breed from the parents or of the name prefix goes to
// the central handler under the command's own name, never to a box of the window.
TEST_F(FichaVentana, LosFallosDeLaRazaYDelPrefijoVanAlManejador)
{
    animal(50, QStringLiteral("Cordera"), true, QDate(2023, 3, 1), 10, 30);
    frmAnimal* f = abrir(50);
    ASSERT_GE(f->cboPadre()->currentIndex(), 0);
    ASSERT_GE(f->cboMadre()->currentIndex(), 0);
    parametro(QStringLiteral("ponerPrefijos"), QStringLiteral("1"));
    std::optional<QString> leido = QStringLiteral("982000123456789");
    const LectorChip lector(leido);
    ejecutar(QStringLiteral("DROP TABLE Prefijo"));
    ejecutar(QStringLiteral("DROP TABLE RazaAnimales"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));

    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    f->cmdRaza()->click();
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    f->cmdCapturarMicrochip()->click();
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Objeto, '|') FROM RegistroErrores")).toString(),
              QStringLiteral("cmdRaza_Click/frmAnimal|ErrCambiarIdAnimal/frmAnimal"));
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo"))) << t.toStdString();
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Cordera"));
}

TEST_F(FichaVentana, ElMicrochipLeidoPrefijaElNombre)
{
    frmAnimal* f = abrir(10);
    // No reader service: the button says so.
    f->cmdCapturarMicrochip()->click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Esta opción aún no está disponible en esta versión."));

    parametro(QStringLiteral("ponerPrefijos"), QStringLiteral("1"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune')"));
    ejecutar(QStringLiteral("INSERT INTO Prefijo (IDRaza, Prefijo) VALUES (911, 'AB')"));
    ejecutar(QStringLiteral("INSERT INTO Anno (Anno, Letra) VALUES ('2019', 'K')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 911, 1, 1)"));
    std::optional<QString> leido = QStringLiteral("982000123456789");
    const LectorChip lector(leido);

    basAnimales::FichaAnimalModificada = false;
    f->cmdCapturarMicrochip()->click();
    EXPECT_EQ(f->txtMicrochip()->text(), QStringLiteral("982000123456789"));
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("AB-Trueno-K"));
    EXPECT_TRUE(basAnimales::FichaAnimalModificada);
    EXPECT_TRUE(basAnimales::MicrochipCapturado);
    f->cmdCapturarMicrochip()->click();  // the name carries its prefix already
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("AB-Trueno-K"));

    // Accepted without a code: blanked only on Yes.
    leido = QString();
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    f->cmdCapturarMicrochip()->click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("¿Desea dejar en blanco el microchip de animal?"));
    EXPECT_EQ(m_dialogos.mensajes().back().botones, Dialogos::vbYesNo);
    EXPECT_EQ(m_dialogos.mensajes().back().icono, Dialogos::SinIcono);  // a plain question
    EXPECT_EQ(f->txtMicrochip()->text(), QStringLiteral("982000123456789"));
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    f->cmdCapturarMicrochip()->click();
    EXPECT_TRUE(f->txtMicrochip()->text().isEmpty());
    // Cancelled: nothing changes.
    leido = std::nullopt;
    f->txtMicrochip()->setText(QStringLiteral("X1"));
    f->cmdCapturarMicrochip()->click();
    EXPECT_EQ(f->txtMicrochip()->text(), QStringLiteral("X1"));
}

TEST_F(FichaVentana, SinPrefijoNiLetraLoDicenCajasSinIcono)
{
    frmAnimal* f = abrir(10);
    parametro(QStringLiteral("ponerPrefijos"), QStringLiteral("1"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (912, 'Assaf')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 912, 1, 1)"));
    std::optional<QString> leido = QStringLiteral("982000123456780");
    const LectorChip lector(leido);
    m_dialogos.limpiar();
    f->cmdCapturarMicrochip()->click();
    ASSERT_EQ(m_dialogos.mensajes().size(), 2u);
    EXPECT_EQ(m_dialogos.mensajes()[0].texto, QStringLiteral("No está parametrizado el prefijo para esta raza"));
    EXPECT_EQ(m_dialogos.mensajes()[1].texto,
              QStringLiteral("No está parametrizada la letra para el año de nacimiento del animal"));
    for (const Dialogos::Mensaje& m : m_dialogos.mensajes()) {
        EXPECT_EQ(m.botones, Dialogos::vbOKOnly);
        EXPECT_EQ(m.icono, Dialogos::SinIcono);
        EXPECT_TRUE(m.titulo.isEmpty());
    }
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Trueno"));  // no letter: the name stays
}

TEST_F(FichaVentana, LosRotulosDelPartoAbrenSuEditor)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-05-01', 55)"));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    auto* peso = f->panelParto()->findChild<QLabel*>(QStringLiteral("lblPeso"));
    auto* leche = f->panelParto()->findChild<QLabel*>(QStringLiteral("lblControlesLecheros"));
    ASSERT_NE(peso, nullptr);
    ASSERT_NE(leche, nullptr);

    QTest::mouseClick(peso, Qt::LeftButton);  // a single click does nothing
    EXPECT_FALSE(f->editorAbierto());
    QTest::mouseDClick(peso, Qt::LeftButton);
    ASSERT_TRUE(f->editorAbierto());
    EXPECT_EQ(f->grdEditar()->ApproxCount(), 1);
    f->cmdApply()->click();
    ASSERT_FALSE(f->editorAbierto());

    // The milk recordings' caption answers a single click.
    QTest::mouseClick(leche, Qt::LeftButton);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("No hay registros para editar en esta opción."));
}

// The weighings and body condition stand in their frame, the wool in its
// own; each list's captions follow its lines: the date first.
TEST_F(FichaVentana, LosPesajesYLaLanaEstanEnSusMarcosConLaFechaPrimero)
{
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    f->resize(1280, 720);
    QCoreApplication::processEvents();
    auto* pesajes = f->panelParto()->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    auto* lana = f->panelParto()->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_NE(pesajes, nullptr);
    ASSERT_NE(lana, nullptr);
    EXPECT_EQ(pesajes->title(), QStringLiteral("Pesajes y condiciones corporales"));
    EXPECT_EQ(lana->title(), QStringLiteral("Lana"));
    for (const char* nombre : {"cboPeso", "cboCondicion", "lblPeso", "lblCondicionCorp"})
        EXPECT_NE(pesajes->findChild<QWidget*>(QString::fromLatin1(nombre)), nullptr) << nombre;
    EXPECT_NE(lana->findChild<QWidget*>(QStringLiteral("cboLana")), nullptr);
    const auto x = [&](const char* nombre) {
        return f->panelParto()->findChild<QLabel*>(QString::fromLatin1(nombre))->geometry().x();
    };
    EXPECT_LT(x("lblFechaPesajes"), x("lblPeso"));
    EXPECT_LT(x("lblPeso"), x("lblGananciaDiaria"));
    EXPECT_LT(x("lblFechaCondicionCorp"), x("lblCondicionCorp"));
    EXPECT_LT(x("lblFechaLana"), x("lblKgsLana"));
}

// Every caption of the calving panel's lists, the column ones too, opens
// the editor of its list's events: n rows of the n-th type tell which.
TEST_F(FichaVentana, CadaRotuloDeLasListasAbreElEditorDeSusEventos)
{
    const char* tablas[] = {"CaloresServicios", "Palpaciones", "Abortos", "Pesajes", "CondicionCorporal", "Lana",
                            "ControlLechero", "Secado"};
    for (int t = 0; t < 8; ++t)
        for (int k = 0; k <= t; ++k)
            ejecutar(QStringLiteral("INSERT INTO %1 (IDAnimal, Fecha) VALUES (30, ?)").arg(QLatin1String(tablas[t])),
                     {QDate(2024, 3, 1).addDays(k)});
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3
    const struct {
        const char* nombre;
        const char* texto;
        int filas;
    } casos[] = {
        {"lblServicion", "Servicios", 1},        {"lblReproductor", "Reproductor", 1},
        {"lblRaza", "Raza", 1},                  {"lblResponsable", "Responsable", 1},
        {"lblCtrlReproductivo", "Ctrl. Reprod.", 2}, {"lblDiasGestacion", "Días gest:", 2},
        {"lblHallazgos", "Hallazgos:", 2},       {"lblTratamiento", "Tratamiento:", 2},
        {"lblAbortos", "Abortos", 3},            {"lblObservaciones", "Observaciones", 3},
        {"lblPeso", "Peso", 4},                  {"lblFechaPesajes", "Fecha", 4},
        {"lblGananciaDiaria", "Gan. diaria", 4}, {"lblCondicionCorp", "Cond. corp.", 5},
        {"lblFechaCondicionCorp", "Fecha", 5},   {"lblKgsLana", "Lana (Kgs)", 6},
        {"lblFechaLana", "Fecha", 6},            {"lblControlesLecheros", "Controles  lecheros", 7},
        {"lblSecado", "Secado", 8},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* l = f->panelParto()->findChild<QLabel*>(QString::fromLatin1(caso.nombre));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), QString::fromUtf8(caso.texto));
        if (caso.filas == 7)
            QTest::mouseClick(l, Qt::LeftButton);
        else
            QTest::mouseDClick(l, Qt::LeftButton);
        ASSERT_TRUE(f->editorAbierto());
        EXPECT_EQ(f->grdEditar()->ApproxCount(), caso.filas);
        f->cmdApply()->click();
        ASSERT_FALSE(f->editorAbierto());
    }
}

// A photo page that cannot be written goes to the handler under the
// command's name; no page window opens over a page that may be another's.
TEST_F(FichaVentana, UnaPaginaDeFotoNoEscritaVaAlManejador)
{
    frmAnimal* f = abrir(10);
    const QString ruta = AppPaths::programFolder() + QStringLiteral("/Foto.htm");
    QFile::remove(ruta);
    ASSERT_TRUE(QDir().mkpath(ruta));  // a folder in the page's place
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    QTest::mouseClick(f->cmdIdentifica(), Qt::LeftButton);
    ControlErrores::setObservador(nullptr);
    QDir(ruta).removeRecursively();
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.cmdIdentifica_Click")});
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QStringLiteral("frmInformeFoto")));
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo"))) << t.toStdString();
}

// The photo is looked for under the selector's text as listed: a name
// stored with a blank at its end finds the photo linked under it.
TEST_F(FichaVentana, LaFotoSeBuscaConElNombreComoSeLista)
{
    ejecutar(QStringLiteral("UPDATE Animales SET Nombre = 'Lola ' WHERE IDAnimal = 10"));
    frmAnimal* f = abrir(10);
    ASSERT_EQ(f->cboIdentifica()->currentText(), QStringLiteral("Lola "));
    const QString foto = basDialogosAnimal::RutaFoto(basDialogosAnimal::NombreFincaAbierta(), QStringLiteral("Lola "));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(foto).path()));
    QFile archivo(foto);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("jpg");
    archivo.close();
    QTest::mouseClick(f->cmdIdentifica(), Qt::LeftButton);
    QFile::remove(foto);
    QWidget* ventana = WindowManager::instancia().ventana(QStringLiteral("frmInformeFoto"));
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Foto Animal: Lola "));
    QFile pagina(AppPaths::programFolder() + QStringLiteral("/Foto.htm"));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(pagina.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<BODY><IMG src="))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("No existe una foto vinculada")));
    WindowManager::instancia().descargar(ventana);

    // The group window is handed the same text, to find its entry exactly.
    QString grupos;
    frmAnimal::Enlaces enlaces;
    enlaces.abrirGrupos = [&](qint64, const QString& t) { grupos = t; };
    frmAnimal::setEnlaces(enlaces);
    QTest::mouseClick(f->cmdGrupos(), Qt::LeftButton);
    frmAnimal::setEnlaces({});
    EXPECT_EQ(grupos, QStringLiteral("Lola "));
}

TEST_F(FichaVentana, FotoTrazabilidadYComandosDeOtrasVentanas)
{
    frmAnimal* f = abrir(10);
    const QString texto = f->cboIdentifica()->currentText();
    f->cmdTrazabilidad()->click();
    auto* traza = qobject_cast<frmTrazabilidad*>(WindowManager::instancia().ventana(QStringLiteral("frmTrazabilidad")));
    ASSERT_NE(traza, nullptr);
    EXPECT_TRUE(traza->isVisible());
    EXPECT_EQ(traza->cboAnimal()->currentText(), f->cboIdentifica()->currentText());

    f->cmdIdentifica()->click();
    QWidget* foto = WindowManager::instancia().ventana(QStringLiteral("frmInformeFoto"));
    ASSERT_NE(foto, nullptr);
    EXPECT_EQ(foto->windowTitle(), QStringLiteral("Foto Animal: ") + texto);
    QFile pagina(AppPaths::programFolder() + QStringLiteral("/Foto.htm"));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(pagina.readAll()).contains(QStringLiteral("No existe una foto vinculada")));

    // The windows of later areas: through their hook, else not available.
    f->cmdGrupos()->click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Esta opción aún no está disponible en esta versión."));
    std::vector<std::pair<qint64, QString>> abiertos;
    frmAnimal::Enlaces enlaces;
    enlaces.abrirValor = [&](qint64 id, const QString& t) { abiertos.emplace_back(id, t); };
    frmAnimal::setEnlaces(enlaces);
    struct Restaurar {
        ~Restaurar() { frmAnimal::setEnlaces({}); }
    } restaurar;
    f->cmdValor()->click();
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0].first, 10);
    EXPECT_EQ(abiertos[0].second, texto);
    WindowManager::instancia().descargar(foto);
    WindowManager::instancia().descargar(traza);
}

TEST_F(FichaVentana, VincularCriaOfreceLasNacidasEseDiaYLaLactanciaSinControlesLoDice)
{
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3, on 1 February 2024
    auto* leche = f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdGrafLecheActual"));
    ASSERT_NE(leche, nullptr);
    leche->click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(),
              QStringLiteral("Es imposible generar el gráfico ya que no hay controles registrados en este parto"));

    qint32 madre = 0;
    QDate dia;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<frmCriasCandidatas*>(QApplication::activeModalWidget())) {
            madre = d->pIdMadre;
            dia = d->pNacimiento;
            d->reject();
        }
    });
    f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdVincularCria"))->click();
    EXPECT_EQ(madre, 30);
    EXPECT_EQ(dia, QDate(2024, 2, 1));
}

// Linking an offspring from the calving tab: the candidate clicked after
// another was ticked is the one the birth takes.
TEST_F(FichaVentana, VincularCriaTomaLaCandidataQueQuedaActual)
{
    animal(82, QStringLiteral("Brisa"), true, QDate(2024, 2, 1));
    animal(83, QStringLiteral("Bruma"), false, QDate(2024, 2, 1));
    frmAnimal* f = abrir(30);
    f->tabHistoria()->setCurrentIndex(7);  // Parto 3, on 1 February 2024
    qint64 elegida = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmCriasCandidatas*>(QApplication::activeModalWidget());
        if (!d)
            return;
        QListWidget* lista = d->lstCriasCandidatas();
        if (lista->count() != 2) {
            d->reject();
            return;
        }
        lista->item(0)->setCheckState(Qt::Checked);
        elegida = lista->item(1)->data(Qt::UserRole).toLongLong();
        const QRect texto = lista->visualItemRect(lista->item(1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(texto.right() - 4, texto.center().y()));
        QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
    });
    f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdVincularCria"))->click();
    ASSERT_EQ(elegida, 83);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDCria FROM Partos WHERE IDAnimal = 30 AND IDParto = 3")).toLongLong(), 83);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = 83")).toLongLong(), 30);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QStringLiteral("Cría asignada al parto satisfactoriamente."));
}

// A parent's breed box clicked while open with no parent chosen (as a
// loading may leave it) says which parent is missing, opens no breed window
// and puts the focus on that parent's list.
TEST_F(FichaVentana, LaCajaDeRazaDeUnPadreSinElegirloLoPide)
{
    QTimer vigia;
    cerrarVentanasInesperadas(vigia);
    frmAnimal* f = abrir();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    struct Caso {
        QLineEdit* caja;
        QComboBox* lista;
        const char* aviso;
    };
    for (const Caso& k : {Caso{f->txtRazaMadre(), f->cboMadre(), "Debe seleccionar la Hembra para continuar."},
                          Caso{f->txtRazaPadre(), f->cboPadre(), "Debe seleccionar el padre."}}) {
        SCOPED_TRACE(k.aviso);
        m_dialogos.limpiar();
        ASSERT_EQ(k.lista->currentIndex(), -1);
        k.caja->setEnabled(true);
        QTest::mouseClick(k.caja, Qt::LeftButton, {}, k.caja->rect().center());
        ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_EQ(m_dialogos.mensajes()[0].texto, QString::fromUtf8(k.aviso));
        EXPECT_EQ(m_dialogos.mensajes()[0].icono, int(Dialogos::vbInformation));
        EXPECT_TRUE(k.lista->hasFocus() || QApplication::focusWidget() == k.lista);
    }
}

// Entering a box of the record tab takes its whole text, so what is typed
// replaces it; only the date boxes rewrite a date, a registry number that
// looks like one stays as typed.
TEST_F(FichaVentana, EntrarEnUnaCajaDeLaResenaSeleccionaTodoSuTexto)
{
    frmAnimal* f = abrir(30);
    QApplication::setActiveWindow(f);
    const struct {
        const char* caja;
        const char* texto;
    } casos[] = {
        {"txtNumero", "30"},     {"txtAsociacion", "12-05-2021"}, {"txtAsociacionPadre", "AS 77"},
        {"txtNumeroParto", "2"}, {"txtPuntaje", "85"},            {"txtFechaDestete", "01/06/2020"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        auto* caja = f->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_NE(caja, nullptr);
        ASSERT_TRUE(caja->isVisible());
        caja->setText(QString::fromUtf8(c.texto));
        caja->deselect();
        f->cboIdentifica()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        caja->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(caja->hasFocus());
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(caja->selectedText(), QString::fromUtf8(c.texto));
    }
}

TEST_F(FichaVentana, ElSelectorCargaAlDejarloNoAlRecorrerLaLista)
{
    // Going through the closed list with the arrows only names another
    // animal; Enter, Tab or a click elsewhere loads the one named.
    frmAnimal* f = abrir(30);
    QApplication::setActiveWindow(f);
    QComboBox* selector = f->cboIdentifica();
    const int trueno = selector->findData(qint64(10));
    const int blanca = selector->findData(qint64(30));
    ASSERT_GT(trueno, 0);
    ASSERT_GT(blanca, 0);
    auto ir = [&](int destino) {
        selector->setFocus(Qt::TabFocusReason);
        const Qt::Key tecla = destino > selector->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int n = 0; n < selector->count() && selector->currentIndex() != destino; ++n)
            QTest::keyClick(selector, tecla);
        ASSERT_EQ(selector->currentIndex(), destino);
    };
    const struct {
        const char* como;
        int destino;
        const char* antes;
        const char* despues;
    } casos[] = {
        {"Enter", trueno, "30", "10"},
        {"Tab", blanca, "10", "30"},
        {"clic", trueno, "30", "10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        ir(c.destino);
        EXPECT_EQ(f->txtNumero()->text(), QString::fromLatin1(c.antes));
        const QString como = QString::fromLatin1(c.como);
        if (como == QLatin1String("Enter")) {
            QTest::keyClick(selector, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f->tabHistoria());
        } else if (como == QLatin1String("Tab")) {
            QTest::keyClick(selector, Qt::Key_Tab);
        } else {
            QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(0).center());
        }
        EXPECT_EQ(f->txtNumero()->text(), QString::fromLatin1(c.despues));
    }
    // Entering and leaving the selector on the animal shown loads nothing
    // again: a name typed and not yet saved stays.
    f->txtNombre()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->txtNombre(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->txtNombre(), QStringLiteral("Trueno II"));
    selector->setFocus(Qt::TabFocusReason);
    QTest::keyClick(selector, Qt::Key_Tab);
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Trueno II"));
}
