// The animal dialogs on screen (offscreen): each opens, takes its data and
// closes; the window-side rules are driven as keys and clicks would.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/LugaresTwips.h"
#include "support/TrampaEscuchada.h"

#include "animals/frmAnimalRef.h"
#include "animals/frmAnimalesTrazabilidad.h"
#include "animals/frmDatosAborto.h"
#include "animals/frmDetalleParto.h"
#include "animals/frmIdentificaciones.h"
#include "animals/frmPartoNumero.h"
#include "animals/frmRazas.h"
#include "animals/frmTrazabilidad.h"
#include "animals/frmTransferenciaNombres.h"
#include "animals/frmValorActual.h"
#include "animals/frmVincuFoto.h"
#include "core/ProgramSettings.h"
#include "core/VariablesGlobales.h"
#include "records/CIdentificacion.h"
#include "core/grid/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using fincaprueba::FincaAnimales;

namespace {
const QDate kNac(2020, 5, 1);
}

// Esc, "&Cancelar" and the close box of the breed window leave the pending
// composition of this very animal and strRazaN as they were: one accepted
// before is still written by the animal's save.
TEST_F(FincaAnimales, VentanaRazasCanceladaDejaLoPendiente)
{
    const std::function<void(frmRazas&)> maneras[] = {
        [](frmRazas& w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape); },
        [](frmRazas& w) {
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&Cancelar"))
                    QTest::mouseClick(b, Qt::LeftButton);
        },
        [](frmRazas& w) { w.close(); },
    };
    for (const auto& cancelar : maneras) {
        basAnimales::strRazaN = QStringLiteral("sin cambio");
        basAnimales::SentenciaRazaPendiente = ComposicionRaza{5, QStringLiteral("Cinco"), {11, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
        frmRazas w;
        w.setAnimal(5);
        w.txtNombre()->setText(QStringLiteral("Cinco"));
        w.txtNumero()->setText(QStringLiteral("5"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.cboRaza(1)->setFocus();
        cancelar(w);
        EXPECT_FALSE(w.isVisible());
        ASSERT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());
        EXPECT_TRUE(basAnimales::SentenciaRazaPendiente->EsDe(5, QStringLiteral("Cinco")));
        EXPECT_EQ(basAnimales::strRazaN, "sin cambio");
    }
    basAnimales::SentenciaRazaPendiente.reset();
}

// One breed window kept by its caller (the reference animal keeps its own)
// opens again as new after every way of closing it, Aceptar too: the
// new-breed box cleared with its panel out of sight and empty, the texts
// empty, the caption and the name label as designed; the animal's number
// stays.
TEST_F(FincaAnimales, VentanaRazasSeAbreDeNuevoVaciaTrasCerrarla)
{
    const std::function<void(frmRazas&)> maneras[] = {
        [](frmRazas& w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape); },
        [](frmRazas& w) { QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdVolver")), Qt::LeftButton); },
        [](frmRazas& w) { w.close(); },
        [](frmRazas& w) { QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton); },
    };
    basAnimales::TextoRazaActual.clear();
    frmRazas w;
    w.setAnimal(5);
    for (const auto& cerrar : maneras) {
        w.setWindowTitle(QStringLiteral("Raza Animal Cinco"));
        w.lblTitulo()->setText(QStringLiteral("Animal : "));
        w.txtNombre()->setText(QStringLiteral("Cinco"));
        w.txtNombre()->setEnabled(false);
        w.txtNumero()->setText(QStringLiteral("5"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTest::mouseClick(w.chkNuevaRaza(), Qt::LeftButton, {}, QPoint(5, w.chkNuevaRaza()->height() / 2));
        ASSERT_TRUE(w.chkNuevaRaza()->isChecked());
        QTest::keyClicks(w.txtRaza(), QStringLiteral("Merino"));
        QTest::keyClicks(w.txtAbreviacion(), QStringLiteral("MER"));
        w.cboRaza(1)->setFocus();
        cerrar(w);
        ASSERT_FALSE(w.isVisible());

        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_FALSE(w.chkNuevaRaza()->isChecked());
        EXPECT_FALSE(w.txtRaza()->isVisible());
        EXPECT_TRUE(w.txtRaza()->text().isEmpty());
        EXPECT_TRUE(w.txtAbreviacion()->text().isEmpty());
        EXPECT_TRUE(w.txtNombre()->text().isEmpty());
        EXPECT_TRUE(w.txtNombre()->isEnabled());
        EXPECT_TRUE(w.txtNumero()->text().isEmpty());
        EXPECT_EQ(w.windowTitle(), "Razas");
        EXPECT_EQ(w.lblTitulo()->text(), "Nombre :");
        EXPECT_EQ(w.cboRaza(1)->currentIndex(), -1);
        EXPECT_EQ(w.Animal(), 5);
        w.hide();
    }
    basAnimales::SentenciaRazaPendiente.reset();
}

// The breed window opens on row 1's list; Tab walks the rows, the buttons,
// the name and the new-breed box, and the panel's boxes once it shows.
TEST_F(FincaAnimales, VentanaRazasOrdenDelTabulador)
{
    basAnimales::TextoRazaActual.clear();
    frmRazas w;
    w.setAnimal(5);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QCoreApplication::processEvents();
    auto* aceptar = w.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    auto* volver = w.findChild<QPushButton*>(QStringLiteral("cmdVolver"));
    auto* crear = w.findChild<QPushButton*>(QStringLiteral("cmdCrear"));
    ASSERT_TRUE(aceptar && volver && crear);
    EXPECT_EQ(QApplication::focusWidget(), w.cboRaza(1));
    auto recorrer = [](const QList<QWidget*>& cadena) {
        for (QWidget* siguiente : cadena) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), siguiente) << (siguiente ? siguiente->objectName().toStdString() : "");
        }
    };
    QList<QWidget*> cadena;
    for (int k = 1; k <= 4; ++k) {
        if (k > 1)
            cadena << w.cboRaza(k);
        cadena << w.txtNum(k) << w.txtDen(k);
    }
    cadena << aceptar << volver << w.txtNombre() << w.chkNuevaRaza() << w.cboRaza(1);
    recorrer(cadena);

    QTest::mouseClick(w.chkNuevaRaza(), Qt::LeftButton, {}, QPoint(5, w.chkNuevaRaza()->height() / 2));
    ASSERT_TRUE(w.chkNuevaRaza()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w.txtRaza());
    recorrer({w.txtAbreviacion(), crear, w.cboRaza(1)});
    w.hide();
}

TEST_F(FincaAnimales, VentanaDetallePartoCierreYNombres)
{
    animal(1, QStringLiteral("Lola.2.2"), true, kNac);
    frmDetalleParto f;
    f.setNombreMadre(QStringLiteral("Lola"));
    f.setNumeroParto(2);
    f.setNumeroHijos(2);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Detalle partos");
    EXPECT_EQ(f.MyArray.Value(0, 0).toString(), "Lola.2.1");
    EXPECT_EQ(f.grdPartos()->cellText(1, 0), "Lola.2.2");

    f.MyArray.setValue(0, 1, 0);
    f.MyArray.setValue(1, 1, -1);
    f.cmdAceptar_Click();  // the second proposed name is taken
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Ya Existe un animal con el nombre Lola.2.2 en la finca.");
    EXPECT_TRUE(f.isVisible());
    f.MyArray.setValue(1, 0, QStringLiteral("Lola.2.1"));
    f.cmdAceptar_Click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QString::fromUtf8("El nombre Lola.2.1 está repetido en este parto."));
    f.MyArray.setValue(1, 0, QStringLiteral("Lola.2.3"));
    f.cmdAceptar_Click();
    EXPECT_EQ(f.DialogResult, 1);
    EXPECT_FALSE(f.isVisible());

    frmDetalleParto g;
    g.show();
    g.close();
    EXPECT_EQ(g.DialogResult, 2);
    EXPECT_EQ(g.NumeroEmbriones(), 1);
}

// "Aceptar" is no default button and there is no cancel one: Enter in the
// grid and Esc on the button leave the births open; Enter on "Aceptar" in
// focus accepts.
TEST_F(FincaAnimales, DetallePartoEnterEnLaRejillaYEscNoLoCierran)
{
    frmDetalleParto f;
    f.setNombreMadre(QStringLiteral("Lola"));
    f.setNumeroParto(1);
    f.setNumeroHijos(1);
    f.MyArray.setValue(0, 1, 0);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.grdPartos()->setFocus();
    QTest::keyClick(f.grdPartos(), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    auto* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.DialogResult, 0);
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.DialogResult, 1);
}

// The births grid takes the program's display mode: large on a tablet.
TEST_F(FincaAnimales, VentanaDetallePartoSigueElModoDePantalla)
{
    const int modo = ModoPantalla::g_TipoDispositivo;
    for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
        SCOPED_TRACE(m);
        ModoPantalla::g_TipoDispositivo = m;
        frmDetalleParto f;
        EXPECT_EQ(f.grdPartos()->tabletMode(), m == ModoPantalla::kTablet);
    }
    ModoPantalla::g_TipoDispositivo = modo;
}

// The names cannot be looked up: the handler hears it under the dialog's
// Aceptar, no box of the dialog's own, and the dialog stays open.
TEST_F(FincaAnimales, VentanaDetallePartoSinLecturaVaAlManejador)
{
    frmDetalleParto f;
    f.setNombreMadre(QStringLiteral("Lola"));
    f.setNumeroParto(2);
    f.setNumeroHijos(1);
    f.show();
    f.MyArray.setValue(0, 1, 0);
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Animales"));
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmDetalleParto.cmdAceptar_Click")});
    EXPECT_EQ(m_dialogos.textosMostrados().size(), 1);  // the handler's own box
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.DialogResult, 1);
}

TEST_F(FincaAnimales, VentanaPartoNumeroYAborto)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    for (int p : {1, 2})
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto) VALUES (1, ?)"), {p});
    frmPartoNumero p;
    p.lIDAnimal = 1;
    p.CargarDatos();
    p.show();
    EXPECT_EQ(p.minimumSize(), p.maximumSize());  // a fixed border
    ASSERT_EQ(p.ListPartos()->count(), 2);
    p.CmdOK_Click();
    EXPECT_EQ(m_dialogos.mensajes().back().texto, "Debe seleccionar un parto de la lista");
    EXPECT_EQ(m_dialogos.mensajes().back().titulo, "Error");
    EXPECT_FALSE(p.bAceptar);
    p.ListPartos()->item(1)->setCheckState(Qt::Checked);
    p.CmdOK_Click();
    EXPECT_TRUE(p.bAceptar);
    EXPECT_EQ(p.PartosSeleccionados(), QList<qint64>{2});

    frmDatosAborto a;
    a.lblMensaje()->setText(QStringLiteral("Introduzca la edad del feto."));
    a.txtEdadAborto()->setText(QStringLiteral("45"));
    a.show();
    EXPECT_EQ(a.minimumSize(), a.maximumSize());  // a fixed border
    a.txtEdadAborto()->setFocus();
    a.txtEdadAborto()->selectAll();
    QTest::keyClicks(a.txtEdadAborto(), QStringLiteral("6x/"));
    QTest::keyClick(a.txtEdadAborto(), Qt::Key_Backspace);
    EXPECT_EQ(a.txtEdadAborto()->text(), "6/");
    a.cmdAceptar_Click();  // "6/" is no number: stays open, no message
    EXPECT_TRUE(a.isVisible());
    // The close box cancels: the caller must not take the age.
    a.close();
    EXPECT_FALSE(a.Aceptado());

    frmDatosAborto b;
    b.txtEdadAborto()->setText(QStringLiteral("60"));
    b.show();
    b.cmdAceptar_Click();
    EXPECT_TRUE(b.Aceptado());
    EXPECT_EQ(b.Edad(), 60);
}

// "&Cerrar" is no default button: Enter in the grid and Esc on the button
// leave the window open; Enter on the button in focus closes it.
TEST_F(FincaAnimales, IdentificacionesEnterEnLaRejillaNoCierra)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1, 'Lola', 'x')"));
    frmIdentificaciones f;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.grdIdentificaciones()->setFocus();
    QTest::keyClick(f.grdIdentificaciones(), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    auto* cerrar = f.findChild<QPushButton*>(QStringLiteral("cmdCerrar"));
    ASSERT_NE(cerrar, nullptr);
    cerrar->setFocus();
    QTest::keyClick(cerrar, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(cerrar, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FincaAnimales, VentanaIdentificacionesRenombraSoloAUnNombreLibre)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    animal(2, QStringLiteral("Rita"), true, kNac);
    for (qlonglong id : {1, 2})
        ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (?, ?, 'x')"),
                 {id, id == 1 ? QStringLiteral("Lola") : QStringLiteral("Rita")});
    frmIdentificaciones f;
    f.show();
    DataGrid* g = f.grdIdentificaciones();
    EXPECT_FALSE(g->Columns().Item(QStringLiteral("IDAnimal")).Visible());
    EXPECT_FALSE(g->Columns().Item(QStringLiteral("IDIdentificacion")).Visible());
    const int nombre = g->Columns().indexOf(QStringLiteral("Nombre"));
    ASSERT_GE(nombre, 0);

    // Onto another animal's name: refused, nothing changes.
    ASSERT_TRUE(g->typeText(1, nombre, QStringLiteral("lola")));
    g->leaveCell();
    g->cancelEdit();
    g->Update();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Ya Existe un animal con el nombre lola en la finca.");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 2")).toString(), "Rita");

    // A free name renames the animal with the row.
    ASSERT_TRUE(g->typeText(1, nombre, QStringLiteral("Rita O'Neil")));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 2")).toString(), "Rita O'Neil");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE IDAnimal = 2")).toString(), "Rita O'Neil");

    // Another column renames nothing; the header orders by it.
    const int orejera = g->Columns().indexOf(QStringLiteral("Orejera"));
    ASSERT_TRUE(g->typeText(0, orejera, QStringLiteral("A1")));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1")).toString(), "Lola");
    g->clickHeader(nombre);
    EXPECT_EQ(g->cellText(0, nombre), "Lola");
    EXPECT_FALSE(g->Columns().Item(QStringLiteral("IDAnimal")).Visible());
    f.close();
}

// The window's rows go through CIdentificacion::Filas: a type's own column
// edited and stamped, a row added and deleted (the window offers neither,
// the binding does both through the owner), and the owner's refusals kept in
// edit with its words.
// The load's reads are steps of their own for the handler: the setting 3,
// the type it names 5. Going on past a failed type read leaves no main
// column: no edit renames an animal.
TEST_F(FincaAnimales, VentanaIdentificacionesCuentaElPasoDeCadaLectura)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (1, 'Lola')"));
    ejecutar(QStringLiteral("ALTER TABLE TipoIdentificacion RENAME TO TipoAparte"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    frmIdentificaciones f;
    f.show();
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
              "Form_Load/5");
    DataGrid* g = f.grdIdentificaciones();
    const int nombre = g->Columns().indexOf(QStringLiteral("Nombre"));
    ASSERT_GE(nombre, 0);
    ASSERT_TRUE(g->typeText(0, nombre, QStringLiteral("Lolita")));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1")).toString(), "Lola");
    f.close();
    ejecutar(QStringLiteral("ALTER TABLE TipoAparte RENAME TO TipoIdentificacion"));
}

// The setting that cannot be read, gone on past: the stored main type is
// left as it is (never rewritten as type 1) and no column is the main one.
TEST_F(FincaAnimales, VentanaIdentificacionesUnAjusteQueNoSeLeeNoSeSobrescribe)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (1, 'Lola')"));
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '2' WHERE Nombre = 'TipoIdentificacion'"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("ParametrosVarios"), QStringLiteral("Valor"));
        frmIdentificaciones f;
        f.show();
        informados = rechazo.informados;
        EXPECT_TRUE(f.administrador().ColumnaPrincipal().isEmpty());
        f.close();
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmIdentificaciones.Form_Load")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'")).toString(), "2");
}

// The setting's type is taken as a 16-bit whole number once its row is read,
// and a missing row is added, both step 4: a failure there is the handler's
// (a text is a silent type mismatch), and going on leaves no main column.
TEST_F(FincaAnimales, VentanaIdentificacionesElTipoDelAjusteEsElPasoCuatro)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (1, 'Lola')"));
    struct Caso {
        const char* nombre;
        const char* preparar;
        long numero;     // 0: the engine's
        bool registrado;  // false: a silent number, not recorded
    };
    for (const Caso& c : std::vector<Caso>{
             {"texto", "UPDATE ParametrosVarios SET Valor = 'Nombre' WHERE Nombre = 'TipoIdentificacion'", 13, false},
             {"fuera de 16 bits", "UPDATE ParametrosVarios SET Valor = '70000' WHERE Nombre = 'TipoIdentificacion'", 6, true},
             {"sin fila y sin poder añadirla",
              "DELETE FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'|"
              "CREATE TRIGGER sinAjuste BEFORE INSERT ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END",
              0, true}}) {
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        for (const QString& sql : QString::fromUtf8(c.preparar).split(u'|'))
            ejecutar(sql);
        {
            TrampaEscuchada oido({Dialogos::vbIgnore}, true);
            frmIdentificaciones f;
            f.show();
            ASSERT_EQ(oido.atrapados.size(), 1) << c.nombre;
            EXPECT_TRUE(oido.atrapados.constFirst().endsWith(QStringLiteral(" frmIdentificaciones.Form_Load"))) << c.nombre;
            if (c.numero != 0) {
                EXPECT_EQ(oido.atrapados.constFirst().section(u' ', 0, 0).toLong(), c.numero) << c.nombre;
            }
            EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores"))
                          .toString(),
                      c.registrado ? QStringLiteral("Form_Load/4") : QString())
                << c.nombre;
            EXPECT_TRUE(f.administrador().ColumnaPrincipal().isEmpty()) << c.nombre;
            f.close();
        }
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS sinAjuste"));
        ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'"));
        ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('TipoIdentificacion', '1')"));
    }
}

TEST_F(FincaAnimales, VentanaIdentificacionesEscribePorSuDueno)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    animal(2, QStringLiteral("Rita"), true, kNac);
    animal(3, QStringLiteral("Nina"), true, kNac);
    for (qlonglong id : {1, 2})
        ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Modificado) VALUES (?, ?, '2000-01-01')"),
                 {id, id == 1 ? QStringLiteral("Lola") : QStringLiteral("Rita")});
    CIdentificacion::AgregarColumna(*con(), QStringLiteral("Tatuaje"));
    ejecutar(QStringLiteral("INSERT INTO TipoIdentificacion (NombreTipoIdentificacion) VALUES ('Tatuaje')"));
    const QString ahora = QStringLiteral("2024-03-01 10:00:00");
    frmIdentificaciones f;
    f.show();
    DataGrid* g = f.grdIdentificaciones();
    const auto col = [&](const char* campo) { return g->Columns().indexOf(QString::fromLatin1(campo)); };
    ASSERT_GE(col("Tatuaje"), 0);
    const auto fila = [&](qlonglong animal) {
        for (int r = 0; r < g->ApproxCount(); ++r)
            if (g->cellValue(r, col("IDAnimal")).toLongLong() == animal)
                return r;
        return -1;
    };

    ASSERT_TRUE(g->typeText(fila(1), col("Tatuaje"), QStringLiteral("T-14")));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 1 AND Tatuaje = 'T-14' AND CAST(Modificado AS TEXT) = ?"),
                     {ahora}),
              1);

    g->setAllowAddNew(true);
    ASSERT_TRUE(g->addNew());
    g->setCellValue(g->Row(), col("IDAnimal"), 3);
    g->setCellValue(g->Row(), col("Orejera"), QStringLiteral("N3"));
    ASSERT_TRUE(g->Update()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("Identificacion"),
                     QStringLiteral("IDAnimal = 3 AND Orejera = 'N3' AND GuidIdentificacion LIKE '{%}' AND CAST(Creado AS TEXT) = ?1"
                                    " AND CAST(Modificado AS TEXT) = ?1"),
                     {ahora}),
              1);

    struct Caso {
        const char* nombre;
        bool nueva;
        qlonglong animal;  // the row's animal: a new row's, or the one a stored row is moved to
        QString motivo;
    };
    for (const Caso& c : std::vector<Caso>{{"otra fila del animal", true, 2, QStringLiteral("El animal ya tiene sus identificaciones.")},
                                           {"sin animal", true, 0, QStringLiteral("Debe ingresar el animal.")},
                                           {"a otro animal", false, 3, QStringLiteral("Las identificaciones no pasan de un animal a otro.")}}) {
        m_dialogos.limpiar();
        const qint64 antes = contar(QStringLiteral("Identificacion"));
        int r = fila(2);
        ASSERT_TRUE(g->moveTo(r, col("Orejera"))) << c.nombre;
        if (c.nueva) {
            ASSERT_TRUE(g->addNew()) << c.nombre;
            r = g->Row();
            g->setCellValue(r, col("Orejera"), QStringLiteral("X"));
        }
        if (c.animal)
            g->setCellValue(r, col("IDAnimal"), c.animal);
        EXPECT_FALSE(g->Update()) << c.nombre;
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{c.motivo}) << c.nombre;
        EXPECT_TRUE(g->DataChanged()) << c.nombre;
        EXPECT_EQ(contar(QStringLiteral("Identificacion")), antes) << c.nombre;
        EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 2")), 1) << c.nombre;
        g->cancelEdit();
        g->cancelEdit();
    }

    const QString guid = escalar(QStringLiteral("SELECT GuidIdentificacion FROM Identificacion WHERE IDAnimal = 3")).toString();
    g->setAllowDelete(true);
    ASSERT_TRUE(g->deleteRow(fila(3)));
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 3")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
    f.close();
}

TEST_F(FincaAnimales, VentanaAnimalRefCreaElPadre)
{
    animal(5123, QStringLiteral("Lola"), true, kNac);
    frmAnimalRef f(false);
    f.setNacimientoHijo(QDate(2018, 1, 1));
    f.show();
    EXPECT_EQ(f.windowTitle(), "Padre por Referencia");
    // 4590 x 3150 twips, centred on the screen; its border is fixed.
    EXPECT_EQ(f.size(), QSize(306, 210));
    f.resize(100, 100);
    EXPECT_EQ(f.size(), QSize(306, 210));
    const QRect pantalla = f.screen()->availableGeometry();
    EXPECT_NEAR(f.frameGeometry().center().x(), pantalla.center().x(), 1);
    EXPECT_NEAR(f.frameGeometry().center().y(), pantalla.center().y(), 1);
    f.txtIDAnimal()->setText(QStringLiteral("lola"));
    f.txtIDAnimal_LostFocus();
    EXPECT_TRUE(f.txtIDAnimal()->text().isEmpty());
    EXPECT_EQ(m_dialogos.mensajes().back().titulo, "Error en Datos");

    f.cmdRaza_Click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Debe escribir primero el nombre del animal");
    f.txtIDAnimal()->setText(QStringLiteral("Semental"));
    f.txtIDAnimal_LostFocus();
    EXPECT_EQ(f.txtNumero()->text(), "7123");
    f.cmdAceptar_Click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Hubo errores en los siguientes campos:\r\n- Debe seleccionar una raza para el animal\r\n");

    qint64 creado = 0;
    QObject::connect(&f, &frmAnimalRef::PadreCreado, [&](qint64 id, bool) { creado = id; });
    f.txtRaza()->setText(QStringLiteral("100% Desconocido"));
    f.cmdAceptar_Click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(),
              QString::fromUtf8("La fecha de nacimiento de los padres no debería ser mayor a la de los hijos.\r\nPor favor revise los datos."));
    EXPECT_EQ(creado, 7123);
    EXPECT_EQ(filaAnimal(7123)["Nombre"].toString(), "Semental");
    EXPECT_FALSE(f.isVisible());
}

// Neither button is the default or the cancel one: Enter in the name box
// writes nothing (it would skip the check of a name typed again) and Esc
// leaves the window open; Enter on "&Aceptar" in focus accepts.
TEST_F(FincaAnimales, AnimalRefEnterSoloPulsaElBotonConFocoYEscNoCierra)
{
    animal(5123, QStringLiteral("Lola"), true, kNac);
    frmAnimalRef f(false);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtIDAnimal()->setFocus();
    QTest::keyClicks(f.txtIDAnimal(), QStringLiteral("Semental"));
    f.txtRaza()->setText(QStringLiteral("100% Desconocido"));
    QTest::keyClick(f.txtIDAnimal(), Qt::Key_Return);
    QTest::keyClick(f.txtIDAnimal(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Semental'")).toInt(), 0);
    auto* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Semental'")).toInt(), 1);
}

TEST_F(FincaAnimales, VentanasTrazabilidad)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    animal(2, QStringLiteral("Rita"), true, kNac);
    ejecutar(QStringLiteral("UPDATE Animales SET Presente = 0 WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("INSERT INTO Departamentos (IDDepartamento, NombreDepartamento) VALUES (5, 'Antioquia')"));
    ejecutar(QStringLiteral("INSERT INTO Municipios (IDMunicipio, IDDepartamento, NombreMunicipio) VALUES (7, 5, 'Rionegro')"));
    ejecutar(QStringLiteral("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, Departamento, Municipio, FechaEntrada) VALUES "
                            "(1, 'Nueva', 5, 7, ?), (1, 'Vieja', 99, 7, ?)"),
             {QDate(2022, 6, 1), QDate(2021, 3, 1)});
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (2, ?)"), {kNac});

    frmTrazabilidad t;
    t.show();
    EXPECT_EQ(t.windowTitle(), "Trazabilidad");
    EXPECT_EQ(t.cboAnimal()->itemText(0), "[Lola  NP]");
    EXPECT_FALSE(t.SeleccionarAnimal(QStringLiteral("Nadie")));
    EXPECT_EQ(t.windowTitle(), "Trazabilidad");
    ASSERT_TRUE(t.SeleccionarAnimal(QStringLiteral("[Lola  NP]")));
    EXPECT_EQ(t.windowTitle(), "Trazabilidad animal [Lola  NP]");
    DataGrid* g = t.grdTrazabilidad();
    EXPECT_EQ(g->cellText(0, 1), "Vieja");
    EXPECT_EQ(g->cellText(0, 6), "01-03-2021");
    EXPECT_TRUE(g->cellText(0, 3).isEmpty());
    EXPECT_EQ(g->cellText(1, 3), "Antioquia");
    EXPECT_EQ(g->cellText(1, 4), "Rionegro");
    EXPECT_EQ(g->Columns()[6].Caption(), "Fecha Entrada");
    t.close();

    frmAnimalesTrazabilidad a;
    a.show();
    // 8010 x 5490 twips, a fixed border.
    EXPECT_EQ(a.minimumSize(), QSize(534, 366));
    EXPECT_EQ(a.maximumSize(), QSize(534, 366));
    EXPECT_TRUE(a.m_bCancel);
    ASSERT_EQ(a.lvwAnimales()->topLevelItemCount(), 1);
    EXPECT_EQ(a.lvwAnimales()->topLevelItem(0)->text(0), "Rita");
    a.lvwAnimales()->topLevelItem(0)->setSelected(true);
    a.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
    EXPECT_FALSE(a.m_bCancel);
    EXPECT_EQ(a.AnimalesSeleccionados(), QList<qint64>{2});
}

// A traceability that cannot be read is told under the grid's own routine,
// and the grid then shows no rows: never the animal chosen before, under the
// new animal's caption.
TEST_F(FincaAnimales, TrazabilidadQueNoSeLeeNoMuestraLaDelAnimalAnterior)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    animal(2, QStringLiteral("Rita"), true, kNac);
    ejecutar(QStringLiteral("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, FechaEntrada) VALUES (1, 'Vieja', ?)"),
             {QDate(2021, 3, 1)});
    frmTrazabilidad t;
    t.show();
    ASSERT_TRUE(t.SeleccionarAnimal(QStringLiteral("Lola")));
    ASSERT_EQ(t.grdTrazabilidad()->cellText(0, 1), "Vieja");
    for (int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        ASSERT_TRUE(t.SeleccionarAnimal(QStringLiteral("Lola")));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(respuesta);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Trazabilidad"));
            ASSERT_TRUE(t.SeleccionarAnimal(QStringLiteral("Rita")));
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmTrazabilidad.AlistaRejillaTrazabilidad")}) << respuesta;
        EXPECT_EQ(t.grdTrazabilidad()->ApproxCount(), 0) << respuesta;
    }
}

TEST_F(FincaAnimales, VentanaVincuFotoAbre)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    frmVincuFoto f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Vincular Foto a un Animal");
    EXPECT_EQ(f.cmbAnimal()->itemText(0), "     (Seleccione el Animal)");
    EXPECT_EQ(f.cmbAnimal()->itemText(1), "Lola");
    f.cmdVincular_Click();
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Se debe Seleccionar un Animal");
    f.close();
}

// A failed read of the animals at opening is the load's step 3, after the
// placeholder: "retry" reads them again, "go on" leaves the placeholder alone.
TEST_F(FincaAnimales, VentanaVincuFotoLecturaFallidaEsElPasoTresDeLaCarga)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    const struct {
        int respuesta;
        int entradas;
    } casos[] = {{Dialogos::vbRetry, 2}, {Dialogos::vbIgnore, 1}};
    for (const auto& c : casos) {
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(c.respuesta);
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Animales"));
        frmVincuFoto f;
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmVincuFoto.Form_Load")});
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  "Form_Load/3");
        ASSERT_EQ(f.cmbAnimal()->count(), c.entradas);
        EXPECT_EQ(f.cmbAnimal()->currentText(), "     (Seleccione el Animal)");
    }
}

// A new name is looked up in the open farm, not in the transfer's
// destination; an empty one like any other.
TEST_F(FincaAnimales, VentanaTransferenciaNombresBuscaEnLaFincaAbierta)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    auto destino = otraFinca();
    destino->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'Rita')"));

    frmTransferenciaNombres f;
    f.setBaseFinca(con());
    f.Preparar(QStringLiteral("¿Es Rita el mismo animal?"), QStringLiteral("Rita"));
    f.show();
    EXPECT_TRUE(f.MismoAnimal());
    EXPECT_FALSE(f.Frame2()->isEnabled());
    EXPECT_EQ(f.txtNombreAnimalDestino()->text(), "Rita");
    f.chkMismoAnimal()->setFocus();
    QTest::keyClick(f.chkMismoAnimal(), Qt::Key_Space);
    EXPECT_FALSE(f.MismoAnimal());
    EXPECT_TRUE(f.Frame2()->isEnabled());
    EXPECT_TRUE(f.txtNombreAnimalDestino()->text().isEmpty());
    QPushButton* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    QTest::keyClicks(f.txtNombreAnimalDestino(), QStringLiteral("  lola "));
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "El nombre del animal ingresado ya se encuentra dentro de la finca.");
    EXPECT_TRUE(f.isVisible());
    // Rita is only in the destination: free in the open farm.
    f.txtNombreAnimalDestino()->clear();
    QTest::keyClicks(f.txtNombreAnimalDestino(), QStringLiteral("rita"));
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.NombreDestino(), "rita");
    // Blanks only are taken off for the check; a tab or a no-break space is
    // part of the name, which the dialog hands on as typed.
    for (const QString& escrito : {QStringLiteral(" \tlola "), QStringLiteral("lola\u00A0")}) {
        f.Preparar(QStringLiteral("¿Es Rita el mismo animal?"), QStringLiteral("Rita"));
        f.show();
        f.chkMismoAnimal()->setFocus();
        QTest::keyClick(f.chkMismoAnimal(), Qt::Key_Space);
        f.txtNombreAnimalDestino()->insert(escrito);  // pasted: a tab key would leave the box
        QTest::mouseClick(aceptar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << escrito.toStdString();
        EXPECT_EQ(f.NombreDestino(), escrito);
    }
    // An empty name goes through with no text of its own.
    m_dialogos.limpiar();
    f.Preparar(QStringLiteral("¿Es Rita el mismo animal?"), QStringLiteral("Rita"));
    f.show();
    f.chkMismoAnimal()->setFocus();
    QTest::keyClick(f.chkMismoAnimal(), Qt::Key_Space);
    ASSERT_FALSE(f.MismoAnimal());
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(f.NombreDestino(), QString());

    f.chkAceptarPosteriores()->setChecked(true);
    f.Preparar(QStringLiteral("otra"), QStringLiteral("Pepa"));
    EXPECT_TRUE(f.AceptarPosteriores());
    EXPECT_TRUE(f.MismoAnimal());
    EXPECT_EQ(f.txtNombreAnimalDestino()->text(), "Pepa");
}

// Neither dialog has a cancel button: Esc leaves it open with what was typed,
// and in the name clash Enter in the name box presses nothing.
TEST_F(FincaAnimales, DialogosSinBotonCancelarNoSeCierranConEsc)
{
    frmDatosAborto a;
    a.txtEdadAborto()->setText(QStringLiteral("45"));
    a.show();
    a.txtEdadAborto()->setFocus();
    QTest::keyClick(a.txtEdadAborto(), Qt::Key_Escape);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.Aceptado());
    QTest::keyClick(a.txtEdadAborto(), Qt::Key_Return);  // Aceptar is the default button
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(a.Aceptado());
    EXPECT_EQ(a.Edad(), 45);

    animal(1, QStringLiteral("Lola"), true, kNac);
    frmTransferenciaNombres f;
    f.setBaseFinca(con());
    f.Preparar(QStringLiteral("¿Es Rita el mismo animal?"), QStringLiteral("Rita"));
    f.show();
    f.chkMismoAnimal()->setFocus();
    QTest::keyClick(f.chkMismoAnimal(), Qt::Key_Space);
    ASSERT_FALSE(f.MismoAnimal());
    QTest::keyClicks(f.txtNombreAnimalDestino(), QStringLiteral("Lola"));
    QTest::keyClick(f.txtNombreAnimalDestino(), Qt::Key_Return);
    QTest::keyClick(f.txtNombreAnimalDestino(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    QPushButton* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Return);  // the button in focus is pressed
    ASSERT_FALSE(m_dialogos.textosMostrados().isEmpty());
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "El nombre del animal ingresado ya se encuentra dentro de la finca.");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FincaAnimales, VentanaRazasAceptaYCancela)
{
    ejecutar(QStringLiteral("DELETE FROM Razas"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Lacaune', 'LAC'), (12, 'Assaf', 'ASF')"));
    frmRazas f;
    f.setAnimal(40);
    f.txtNombre()->setText(QStringLiteral("Lola"));
    f.txtNumero()->setText(QStringLiteral("40"));
    f.show();
    EXPECT_EQ(f.cboRaza(1)->itemText(0), "(Ninguna)");
    f.cboRaza(1)->setCurrentIndex(1);
    f.txtNum(1)->setText(QStringLiteral("1"));
    f.txtDen(1)->setText(QStringLiteral("2"));
    f.cboRaza(2)->setCurrentIndex(2);
    EXPECT_EQ(f.txtDen(2)->text(), "2");  // row 1's denominator follows the choice
    f.txtNum(2)->setFocus();
    QTest::keyClicks(f.txtNum(2), QStringLiteral("a"));
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QString::fromUtf8("El dato debe ser numérico."));
    // Every key that types a character but a digit is told off, Enter and
    // Backspace too; Tab moves on and a digit passes.
    const std::pair<Qt::Key, bool> teclas[] = {{Qt::Key_5, false},      {Qt::Key_Period, true}, {Qt::Key_Minus, true},
                                               {Qt::Key_Backspace, true}, {Qt::Key_Return, true}, {Qt::Key_Enter, true},
                                               {Qt::Key_Tab, false}};
    for (const auto& [tecla, aviso] : teclas) {
        SCOPED_TRACE(int(tecla));
        f.txtNum(2)->setFocus();
        m_dialogos.limpiar();
        QTest::keyClick(f.txtNum(2), tecla);
        EXPECT_EQ(m_dialogos.textosMostrados(),
                  aviso ? QStringList{QString::fromUtf8("El dato debe ser numérico.")} : QStringList{});
        EXPECT_TRUE(f.isVisible());
    }
    f.txtNum(2)->setText(QStringLiteral("1"));
    f.cmdAceptar_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(basAnimales::strRazaN, "50% Lacaune 50% Assaf");
    ASSERT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());

    // A fixed border, 3360 twips high; 4665 with the new-breed panel.
    EsperarTamanoFijoTwips(&f, 0, 3360);
    const int corto = f.height();
    f.chkNuevaRaza()->setChecked(true);
    EsperarTamanoFijoTwips(&f, 0, 4665);
    EXPECT_GT(f.height(), corto);
    f.txtRaza()->setText(QStringLiteral("Manchega"));
    f.txtAbreviacion()->setText(QStringLiteral("MAN"));
    f.cmdCrear_Click();
    EXPECT_FALSE(f.chkNuevaRaza()->isChecked());
    EXPECT_EQ(f.height(), corto);
    EXPECT_EQ(f.cboRaza(4)->itemText(f.cboRaza(4)->count() - 1), "Manchega");

    // Cancelling the same animal's window leaves its pending composition.
    f.show();
    f.cmdVolver_Click();
    EXPECT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());
    EXPECT_EQ(basAnimales::strRazaN, "50% Lacaune 50% Assaf");
}

// "Aceptar" is no default button and there is no cancel one: Enter in a
// value box and Esc leave the window open with nothing written; Enter on
// "Aceptar" in focus saves.
TEST_F(FincaAnimales, ValorEnterEnUnaCajaNoGuardaYEscNoCierra)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    frmValorActual f(QStringLiteral("1"), kNac);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtValorVenta()->setFocus();
    QTest::keyClicks(f.txtValorVenta(), QStringLiteral("2500"));
    QTest::keyClick(f.txtValorVenta(), Qt::Key_Return);
    QTest::keyClick(f.txtValorVenta(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(escalar(QStringLiteral("SELECT IFNULL(ValorSalida, 0) FROM Animales WHERE IDAnimal = 1")).toDouble(), 0);
    auto* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 1")).toDouble(), 2500);
}

// The value window opens on "Aceptar"; Tab walks the values, the origins,
// the new-origin box (its panel's controls once it shows) and the two
// display boxes.
TEST_F(FincaAnimales, VentanaValorActualOrdenDelTabulador)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    frmValorActual f(QStringLiteral("1"), kNac);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    auto* crear = f.findChild<QPushButton*>(QStringLiteral("cmdCrear"));
    auto* origen = f.findChild<QLineEdit*>(QStringLiteral("TxtOrigen"));
    auto* destino = f.findChild<QLineEdit*>(QStringLiteral("TxtDestino"));
    auto* nuevo = f.findChild<QLineEdit*>(QStringLiteral("txtNuevo"));
    ASSERT_TRUE(aceptar && crear && origen && destino && nuevo);
    EXPECT_EQ(QApplication::focusWidget(), aceptar);
    auto recorrer = [](const QList<QWidget*>& cadena) {
        for (QWidget* siguiente : cadena) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), siguiente) << siguiente->objectName().toStdString();
        }
    };
    recorrer({f.txtValorCompra(), f.txtValorActual(), f.txtValorVenta(), f.cboOrigen(), f.chkNuevo(), origen, destino,
              aceptar});
    QTest::mouseClick(f.chkNuevo(), Qt::LeftButton, {}, QPoint(5, f.chkNuevo()->height() / 2));
    ASSERT_TRUE(f.chkNuevo()->isChecked());
    f.chkNuevo()->setFocus();
    recorrer({nuevo, crear, origen});
}

TEST_F(FincaAnimales, VentanaValorActual)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("UPDATE Animales SET ValorIngreso = 1500 WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("INSERT INTO ListaOrigen (IDOrigen, Descripcion) VALUES (1, 'Feria')"));
    basAnimales::FichaAnimalModificada = true;
    frmValorActual f(QStringLiteral("1"), kNac);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), "Valor animal");
    EXPECT_EQ(f.txtValorCompra()->text(), "$1,500.00");
    EXPECT_TRUE(f.txtValorActual()->text().isEmpty());
    EXPECT_FALSE(basAnimales::FichaAnimalModificada);
    EXPECT_EQ(f.cboOrigen()->count(), 1);
    EXPECT_EQ(f.cboOrigen()->currentIndex(), -1);

    f.txtValorCompra()->setFocus();
    f.txtValorVenta()->setFocus();  // leaving the purchase box fills an empty current value
    EXPECT_EQ(f.txtValorActual()->text(), "$1,500.00");
    // The copied value is a change of the record, as one typed.
    EXPECT_TRUE(basAnimales::FichaAnimalModificada);
    // A current value that is no amount reads as 0: the purchase goes over it.
    f.txtValorActual()->setText(QStringLiteral("ochocientos"));
    f.txtValorCompra()->setFocus();
    f.txtValorVenta()->setFocus();
    EXPECT_EQ(f.txtValorActual()->text(), "$1,500.00");
    f.txtValorVenta()->setText(QStringLiteral("2500"));
    f.txtValorCompra()->setFocus();
    EXPECT_EQ(f.txtValorVenta()->text(), "$2,500.00");

    // A fixed border of 7695 x 2775 twips, 1000 taller with the new-origin panel.
    EsperarTamanoFijoTwips(&f, 7695, 2775);
    const int corto = f.height();
    f.chkNuevo()->setChecked(true);
    EsperarTamanoFijoTwips(&f, 7695, 3775);
    EXPECT_GE(f.height(), corto + Twips::toPixels(1000) - 1);
    f.txtNuevo()->setText(QStringLiteral("Subasta"));
    f.cmdCrear_Click();
    EXPECT_FALSE(f.chkNuevo()->isChecked());
    EXPECT_EQ(f.height(), corto);
    EXPECT_EQ(f.cboOrigen()->currentText(), "Subasta");
    // Only blanks are no origin; a no-break space is one, stored as typed.
    const std::pair<const char*, bool> nuevos[] = {{"   ", false}, {"\u00A0", true}};
    for (const auto& [texto, creado] : nuevos) {
        SCOPED_TRACE(texto);
        const int antes = escalar(QStringLiteral("SELECT count(*) FROM ListaOrigen")).toInt();
        f.chkNuevo()->setChecked(true);
        f.txtNuevo()->setText(QString::fromUtf8(texto));
        f.cmdCrear_Click();
        EXPECT_FALSE(f.chkNuevo()->isChecked());
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM ListaOrigen")).toInt(), antes + (creado ? 1 : 0));
        if (creado) {
            EXPECT_EQ(f.cboOrigen()->currentText(), QString::fromUtf8(texto));
        }
    }
    f.cboOrigen()->setCurrentIndex(f.cboOrigen()->findText(QStringLiteral("Subasta")));
    f.cmdAceptar_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 1")).toDouble(), 2500);
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorActual FROM Animales WHERE IDAnimal = 1")).toDouble(), 1500);

    // The sale value emptied with the keys and "Aceptar" clicked: written as 0.
    frmValorActual otra(QStringLiteral("1"), kNac);
    otra.show();
    QApplication::setActiveWindow(&otra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    EXPECT_EQ(otra.txtValorVenta()->text(), "$2,500.00");
    QTest::mouseClick(otra.txtValorVenta(), Qt::LeftButton);
    QTest::keyClick(otra.txtValorVenta(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(otra.txtValorVenta(), Qt::Key_Delete);
    EXPECT_TRUE(otra.txtValorVenta()->text().isEmpty());
    QTest::mouseClick(otra.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    EXPECT_FALSE(otra.isVisible());
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 1")).toDouble(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = 1")).toDouble(), 1500);
}
