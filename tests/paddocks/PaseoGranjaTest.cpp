// Walk: the farm window opened from the ribbon, its place read back in
// cascade, a country created as typed, the position checked and saved.

#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmGranja.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

using paseo::Paseo;

constexpr int kGranja = 500;

// A country the farm lacks typed into its list and left: created on "Sí",
// its code's prompt handed to `codigo`.
void teclearPaisNuevo(Paseo& p, frmGranja* w, const QString& pais, std::function<void(QInputDialog*)> codigo)
{
    // The question: Yes and No under the program's title, no icon.
    p.alAparecer(QStringLiteral("pregunta del país"), [](QWidget* d) {
        auto* caja = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("El país no se encuentra en la base de datos. Desea crearlo?"));
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
        for (QAbstractButton* b : caja->buttons())
            if (b->text().remove(u'&') == QStringLiteral("Sí")) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no Sí button";
    });
    p.alAparecer(QStringLiteral("código del país"), [codigo = std::move(codigo)](QWidget* d) {
        auto* entrada = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(entrada, nullptr);
        codigo(entrada);
    });
    w->cboPais()->setFocus();
    w->cboPais()->lineEdit()->selectAll();
    Paseo::escribir(pais);
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

QString sembrarFinca()
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Granja.fin"));
    auto c = fincaprueba::abrir(ruta);
    c->execute(QStringLiteral("DELETE FROM DatosFinca"));
    // The department's row comes before the country's: the three are chosen all the same.
    for (const auto& [control, valor] : {std::pair{"cboDepto", "Antioquia"}, {"cboMpio", "Rionegro"}, {"cboPais", "Colombia (CO)"},
                                         {"txtNomFinca", "La Esperanza"}, {"txtLatitud", "6.15"}, {"txtViejo", "sin control"},
                                         {"chkRio", "1"}})
        c->execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"),
                   {QString::fromLatin1(control), QString::fromUtf8(valor)});
    c->execute(QStringLiteral("INSERT INTO Departamentos (IDDepartamento, NombreDepartamento, IDPais) VALUES "
                              "(5, 'Antioquia', NULL), (6, 'Boyacá', NULL)"));
    c->execute(QStringLiteral("INSERT INTO Municipios (IDMunicipio, IDDepartamento, NombreMunicipio) VALUES (7, 5, 'Rionegro')"));
    return ruta;
}

// The seeded farm opened and its window opened from the ribbon.
frmGranja* abrirGranja(Paseo& p)
{
    if (!p.principal().AbrirArchivo(sembrarFinca()) || !p.esperarRespuestas())
        return nullptr;
    p.pulsar(kGranja);
    Paseo::asentar();
    return WindowManager::instancia().ventana<frmGranja>(QStringLiteral("frmGranja"));
}

// The window's data set-up that the file refuses goes to the central
// handler as "Form_Load" with its step; going on runs the steps after it
// and opens the window all the same.
TEST(PaseoGranja, LaPreparacionQueFallaVaAlManejador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(sembrarFinca()));
    ASSERT_TRUE(p.esperarRespuestas());
    fincaprueba::conexion().execute(
        QStringLiteral("CREATE TRIGGER no_preparar BEFORE UPDATE ON Departamentos BEGIN SELECT RAISE(ABORT, 'no'); END"));
    int informes = 0;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes += procedimiento == QLatin1String("Form_Load") && modulo == QLatin1String("frmGranja");
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    p.pulsar(kGranja);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, 1);
    EXPECT_NE(WindowManager::instancia().ventana<frmGranja>(QStringLiteral("frmGranja")), nullptr);
    // Reported as the set-up's third step; going on runs the last two.
    auto& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Paso FROM RegistroErrores WHERE Procedimiento = 'Form_Load' ORDER BY rowid DESC LIMIT 1"))
                  .toInt(),
              3);
    for (const char* control : {"txtCodigoWeb", "txtLongitud"})
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosFinca WHERE Control = ?"), {QString::fromLatin1(control)}).toInt(), 1)
            << control;
    c.execute(QStringLiteral("DROP TRIGGER no_preparar"));
}

// Only the typed text is trimmed: a department stored with a trailing
// blank is not the one typed without it, so the farmer is asked.
TEST(PaseoGranja, UnLugarSeComparaConSuNombreComoEstaGuardado)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(sembrarFinca()));
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("UPDATE Departamentos SET NombreDepartamento = 'Boyacá ' WHERE IDDepartamento = 6"));
    p.pulsar(kGranja);
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmGranja>(QStringLiteral("frmGranja"));
    ASSERT_NE(w, nullptr);
    p.responder(QStringLiteral("El departamento no se encuentra en la base de datos. Desea crearlo?"), QStringLiteral("No"));
    w->cboDepto()->setFocus();
    w->cboDepto()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("  boyacá"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE NombreDepartamento LIKE 'Boyac%'")).toInt(), 1);
    // Typed as the other one stands, it is found without a question.
    w->cboDepto()->setFocus();
    w->cboDepto()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("ANTIOQUIA "));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(w->cboDepto()->currentText(), QStringLiteral("Antioquia"));
    EXPECT_TRUE(p.sinRespuestasPendientes());
    // Only blanks are trimmed: a no-break space after the name makes another place.
    p.responder(QStringLiteral("El departamento no se encuentra en la base de datos. Desea crearlo?"), QStringLiteral("No"));
    w->cboDepto()->setFocus();
    w->cboDepto()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Antioquia\u00A0"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE NombreDepartamento LIKE 'Antioquia%'")).toInt(), 1);
    // Created on Yes, the place is chosen again by its text: the first one
    // listed that reads so, whatever its capitals.
    p.responder(QStringLiteral("El departamento no se encuentra en la base de datos. Desea crearlo?"), QStringLiteral("Sí"));
    w->cboDepto()->setFocus();
    w->cboDepto()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("boyacá "));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE NombreDepartamento LIKE 'Boyac%'")).toInt(), 2);
    EXPECT_EQ(w->cboDepto()->currentData().toInt(), 6);
    EXPECT_EQ(w->cboDepto()->currentText(), QStringLiteral("Boyacá "));
}

// A key that cannot be taken out while the farm data are read, and a grid
// whose table cannot be opened, reach the central handler under the load's
// step 6 and the tab's click; going on keeps the window in use. On a tablet
// both grids take the tablet's size; the water sources stand in their frame.
TEST(PaseoGranja, LaLecturaYLasRejillasQueFallanVanAlManejador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(sembrarFinca()));
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TRIGGER no_quitar BEFORE DELETE ON DatosFinca BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const int modo = ModoPantalla::g_TipoDispositivo;
    ModoPantalla::g_TipoDispositivo = ModoPantalla::kTablet;
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    p.pulsar(kGranja);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ModoPantalla::g_TipoDispositivo = modo;
    c.execute(QStringLiteral("DROP TRIGGER no_quitar"));
    auto* w = WindowManager::instancia().ventana<frmGranja>(QStringLiteral("frmGranja"));
    ASSERT_NE(w, nullptr);
    const auto registros = [&c](const char* procedimiento, int paso) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = ? AND Objeto = 'frmGranja' "
                                       "AND Paso = ?"),
                        {QString::fromLatin1(procedimiento), paso})
            .toInt();
    };
    EXPECT_EQ(registros("Form_Load", 6), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosFinca WHERE Control = 'txtViejo'")).toInt(), 1);
    // The rows after it were read all the same.
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkRio"))->isChecked());
    for (const char* rejilla : {"grdTopografia", "grdEquipos"})
        EXPECT_TRUE(w->findChild<DataGrid*>(QString::fromLatin1(rejilla))->tabletMode()) << rejilla;
    auto* marco = qobject_cast<QGroupBox*>(w->findChild<QCheckBox*>(QStringLiteral("chkPozo"))->parentWidget());
    ASSERT_NE(marco, nullptr);
    EXPECT_EQ(marco->title(), QStringLiteral("Fuentes de agua"));

    c.execute(QStringLiteral("ALTER TABLE DatosFincaTopografia RENAME TO TopografiaApartada"));
    auto* pestanas = w->findChild<QTabWidget*>(QStringLiteral("tabGranja"));
    ASSERT_NE(pestanas, nullptr);
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(2).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    c.execute(QStringLiteral("ALTER TABLE TopografiaApartada RENAME TO DatosFincaTopografia"));
    EXPECT_EQ(registros("tabGranja_Click", 0), 1);
    EXPECT_EQ(pestanas->currentIndex(), 2);

    // Keys that no control edits, the one kept at the load and one stored
    // while the window was open: each told, and going on saves the others.
    c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtAltMax', '30')"));
    auto* altura = w->findChild<QLineEdit*>(QStringLiteral("txtAltura"));
    Paseo::clic(altura);
    Paseo::escribir(QStringLiteral("2600"));
    c.execute(QStringLiteral("INSERT OR IGNORE INTO DatosFinca (Control) VALUES ('txtAltura')"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAplicar")));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(registros("cmdAplicar_Click", 0), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtAltura'")).toString(), QStringLiteral("2600"));

    // Keys that cannot be read: the save's failure for the handler, nothing
    // written and the window still open.
    Paseo::clic(altura);
    Paseo::escribir(QStringLiteral("5"));
    c.execute(QStringLiteral("ALTER TABLE DatosFinca RENAME TO DatosFincaApartada"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAplicar")));
    ASSERT_TRUE(p.esperarRespuestas());
    c.execute(QStringLiteral("ALTER TABLE DatosFincaApartada RENAME TO DatosFinca"));
    EXPECT_EQ(registros("cmdAplicar_Click", 0), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtAltura'")).toString(), QStringLiteral("2600"));
    EXPECT_TRUE(w->isVisible());
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
}

// A cascade whose read fails goes to the central handler under the
// country's or the department's click; going on leaves the list below
// empty, never with another place's entries.
TEST(PaseoGranja, LaCascadaQueFallaVaAlManejadorYDejaLaListaVacia)
{
    Paseo p;
    frmGranja* w = abrirGranja(p);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cboDepto()->count(), 2);
    auto& c = fincaprueba::conexion();
    const auto registros = [&c](const char* procedimiento) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = ? AND Objeto = 'frmGranja' "
                                       "AND Paso = 0"),
                        {QString::fromLatin1(procedimiento)})
            .toInt();
    };

    // The municipalities of Boyacá cannot be read.
    c.execute(QStringLiteral("ALTER TABLE Municipios RENAME TO MunicipiosApartados"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    w->cboDepto()->setFocus();
    Paseo::tecla(Qt::Key_Down);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(w->cboDepto()->currentText(), QStringLiteral("Boyacá"));
    EXPECT_EQ(registros("cboDepto_Click"), 1);
    EXPECT_EQ(w->cboMpio()->count(), 0);
    c.execute(QStringLiteral("ALTER TABLE MunicipiosApartados RENAME TO Municipios"));

    // Nor the departments of the next country.
    c.execute(QStringLiteral("ALTER TABLE Departamentos RENAME TO DepartamentosApartados"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    w->cboPais()->setFocus();
    Paseo::tecla(Qt::Key_Down);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(w->cboPais()->currentText(), QStringLiteral("EE.UU. (US)"));
    EXPECT_EQ(registros("cboPais_Click"), 1);
    EXPECT_EQ(w->cboDepto()->count(), 0);
    EXPECT_EQ(w->cboMpio()->count(), 0);
    c.execute(QStringLiteral("ALTER TABLE DepartamentosApartados RENAME TO Departamentos"));

    // Back on Colombia the cascade reads again.
    Paseo::tecla(Qt::Key_Up);
    Paseo::asentar();
    EXPECT_EQ(w->cboDepto()->count(), 2);
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
}

TEST(PaseoGranja, LugarEnCascadaPaisNuevoYPosicionComprobada)
{
    Paseo p;
    frmGranja* w = abrirGranja(p);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Información de la Granja"));
    EXPECT_EQ(w->cboPais()->currentText(), QStringLiteral("Colombia (CO)"));
    EXPECT_EQ(w->cboDepto()->currentText(), QStringLiteral("Antioquia"));
    EXPECT_EQ(w->cboMpio()->currentText(), QStringLiteral("Rionegro"));
    EXPECT_EQ(w->cboDepto()->count(), 2);  // Colombia's departments
    auto& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosFinca WHERE Control = 'txtViejo'")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'DatosFinca'")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosFinca WHERE Control = 'txtNomFinca'")).toInt(), 1);

    // "chile" typed and left: asked, its code taken from the name.
    teclearPaisNuevo(p, w, QStringLiteral("chile"), [](QInputDialog* entrada) {
        EXPECT_EQ(entrada->textValue(), QStringLiteral("chile"));
        entrada->accept();
    });
    EXPECT_EQ(w->cboPais()->currentText(), QStringLiteral("chile (CH)"));
    EXPECT_EQ(w->cboDepto()->count(), 0);

    // A latitude with a letter is refused and nothing is written; -180 is saved.
    auto* latitud = w->findChild<QLineEdit*>(QStringLiteral("txtLatitud"));
    latitud->setFocus();
    latitud->selectAll();
    Paseo::escribir(QStringLiteral("12a"));
    p.responder(QStringLiteral("La latitud debe ser un número decimal mayor a -180 y menor que 180"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAplicar")));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtLatitud'")).toString(), QStringLiteral("6.15"));
    // A save the file refuses goes to the central handler; nothing is written.
    latitud->setFocus();
    latitud->selectAll();
    Paseo::escribir(QStringLiteral("7"));
    c.execute(QStringLiteral("CREATE TRIGGER no_guardar BEFORE UPDATE ON DatosFinca BEGIN SELECT RAISE(ABORT, 'no'); END"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAplicar")));
    ASSERT_TRUE(p.esperarRespuestas());
    c.execute(QStringLiteral("DROP TRIGGER no_guardar"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtLatitud'")).toString(), QStringLiteral("6.15"));
    // A terrain row typed in the "Clima" grid is stored with its stamps,
    // taken from the program's clock.
    Reloj::Fijar(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    const auto soltarReloj = qScopeGuard([] { Reloj::Liberar(); });
    w->tabGranja()->setCurrentIndex(2);
    auto* grid = w->findChild<DataGrid*>(QStringLiteral("grdTopografia"));
    ASSERT_NE(grid, nullptr);
    Paseo::clicCelda(grid, 0, 0);
    Paseo::escribir(QStringLiteral("Plano"));
    Paseo::clicCelda(grid, grid->Row(), 1);
    Paseo::escribir(QStringLiteral("60"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    Paseo::tecla(Qt::Key_Down);  // leaving the row writes it
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFincaTopografia WHERE Nombre = 'Plano'")).toInt(), 60);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT GuidFincaDatoTopografia FROM DatosFincaTopografia")).toString().isEmpty());
    EXPECT_EQ(db::toDateTime(c.scalar(QStringLiteral("SELECT Modificado FROM DatosFincaTopografia"))),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(grid->Columns()[1].Alignment(), dbgCenter);  // the percentage, centred
    w->tabGranja()->setCurrentIndex(3);
    auto* equipos = w->findChild<DataGrid*>(QStringLiteral("grdEquipos"));
    ASSERT_GE(equipos->Columns().Count(), 2);
    EXPECT_EQ(equipos->Columns()[1].Caption(), QStringLiteral("Valor"));
    EXPECT_EQ(equipos->Columns()[1].HeadAlignment(), dbgCenter);
    EXPECT_EQ(equipos->Columns()[1].NumberFormat(), QStringLiteral("Currency"));
    w->tabGranja()->setCurrentIndex(0);

    // Entering the farm's name by the mouse takes its whole text.
    auto* nombre = w->findChild<QLineEdit*>(QStringLiteral("txtNomFinca"));
    ASSERT_FALSE(nombre->text().isEmpty());
    QTest::mouseClick(nombre, Qt::LeftButton);
    Paseo::asentar();
    EXPECT_EQ(nombre->selectedText(), nombre->text());

    latitud->setFocus();
    latitud->selectAll();
    Paseo::escribir(QStringLiteral("-180"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmGranja")); }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtLatitud'")).toString(), QStringLiteral("-180"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'cboPais'")).toString(), QStringLiteral("chile (CH)"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'chkRio'")).toString(), QStringLiteral("1"));
    EXPECT_EQ(CDatosFinca::Instancia().Latitud(), QStringLiteral("-180"));
}

// A country whose code prompt is cancelled is created with an empty code;
// "Aceptar" over a save that fails keeps the window open with the edits.
TEST(PaseoGranja, UnPaisSinCodigoSeCreaYUnaGrabacionFallidaNoCierra)
{
    Paseo p;
    frmGranja* w = abrirGranja(p);
    ASSERT_NE(w, nullptr);
    auto& c = fincaprueba::conexion();

    teclearPaisNuevo(p, w, QStringLiteral("Uruguay"), [](QInputDialog* entrada) {
        EXPECT_EQ(entrada->labelText(), QStringLiteral("Introduzca el código del pais"));
        entrada->reject();
    });
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Codigo FROM Paises WHERE Nombre = 'Uruguay'")).toString(), QString());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Paises WHERE Nombre = 'Uruguay'")).toInt(), 1);
    EXPECT_EQ(w->cboPais()->currentText(), QStringLiteral("Uruguay ()"));
    // A name that begins like a listed one is not completed into it.
    teclearPaisNuevo(p, w, QStringLiteral("Colom"), [](QInputDialog* entrada) { entrada->reject(); });
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Paises WHERE Nombre = 'Colom'")).toInt(), 1);

    c.execute(QStringLiteral("CREATE TRIGGER NoGuardar BEFORE UPDATE ON DatosFinca BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    auto* nombre = w->findChild<QLineEdit*>(QStringLiteral("txtNomFinca"));
    nombre->setFocus();
    nombre->selectAll();
    Paseo::escribir(QStringLiteral("El Roble"));
    // Told by the central handler alone.
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_TRUE(WindowManager::instancia().estaCargada(QStringLiteral("frmGranja")));
    EXPECT_EQ(nombre->text(), QStringLiteral("El Roble"));
    c.execute(QStringLiteral("DROP TRIGGER NoGuardar"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmGranja")); }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'")).toString(), QStringLiteral("El Roble"));
}

// Apply is enabled by what the opening changes, or the farmer: a water
// source stored clear (or empty) loads onto a box already clear and leaves
// Apply disabled until the box is clicked; one stored ticked enables it.
TEST(PaseoGranja, AplicarSoloPorLoQueLaCargaOElClicCambian)
{
    Paseo p;
    const QString ruta = sembrarFinca();
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    const struct {
        const char* valor;
        bool aplicar;
    } casos[] = {{"0", false}, {"", false}, {"1", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        c.execute(QStringLiteral("DELETE FROM DatosFinca"));
        c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('chkPozo', ?)"), {QString::fromLatin1(caso.valor)});
        p.pulsar(kGranja);
        Paseo::asentar();
        auto* w = WindowManager::instancia().ventana<frmGranja>(QStringLiteral("frmGranja"));
        ASSERT_NE(w, nullptr);
        auto* aplicar = w->findChild<QPushButton*>(QStringLiteral("cmdAplicar"));
        auto* pozo = w->findChild<QCheckBox*>(QStringLiteral("chkPozo"));
        ASSERT_NE(pozo, nullptr);
        EXPECT_EQ(pozo->isChecked(), caso.aplicar);
        EXPECT_EQ(aplicar->isEnabled(), caso.aplicar);
        w->tabGranja()->setCurrentIndex(4);
        Paseo::asentar();
        QTest::mouseClick(pozo, Qt::LeftButton, {}, QPoint(8, pozo->height() / 2));
        Paseo::asentar();
        EXPECT_TRUE(aplicar->isEnabled());
        Paseo::tecla(Qt::Key_Escape);
        EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmGranja")); }));
    }
}

// Escape is the Cancel button, Enter the Accept button: a name typed and
// escaped is not stored, one typed and entered is, and each closes the window.
TEST(PaseoGranja, EscapeCancelaYEnterAcepta)
{
    Paseo p;
    const QString ruta = sembrarFinca();
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    const struct {
        Qt::Key tecla;
        const char* guardado;
    } casos[] = {{Qt::Key_Escape, "La Esperanza"}, {Qt::Key_Return, "El Roble"}};
    for (const auto& caso : casos) {
        p.pulsar(kGranja);
        Paseo::asentar();
        auto* w = WindowManager::instancia().ventana<frmGranja>(QStringLiteral("frmGranja"));
        ASSERT_NE(w, nullptr);
        auto* nombre = w->findChild<QLineEdit*>(QStringLiteral("txtNomFinca"));
        nombre->setFocus();
        nombre->selectAll();
        Paseo::escribir(QStringLiteral("El Roble"));
        Paseo::tecla(caso.tecla);
        EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmGranja")); }))
            << caso.guardado;
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'")).toString(),
                  QString::fromUtf8(caso.guardado));
    }
}

}  // namespace
