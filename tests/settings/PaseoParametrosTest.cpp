// Walk: the farmer opens "Parámetros generales" from the ribbon, changes a
// category limit, types a valuation row under "Hembra", looks at the
// economy tree and closes the window with Esc.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/PaseoParametros.h"

#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "settings/ParametrosTitulos.h"
#include "settings/frmParametros.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

constexpr int kParametros = 1448;

void clicPestana(QTabBar* t, const QString& texto)
{
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == texto)
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
    Paseo::asentar();
}

TEST(PaseoParametros, LimitesValoresYArbolDesdeLaCinta)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Parametros.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                             "('2024-01-01', 0, 80, -1, 0), ('2024-01-01', 6, 150, -1, 0), ('2024-01-01', 12, 210, -1, 0), "
                             "('2024-01-01', 24, 260, -1, 0)"));
    // The farm values its animals by age (without the setting it would open per kilogram).
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'Valorizacion'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('Valorizacion', 'Animal')"));
    c.execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (1, 'Leche', -1), (2, 'Carne', 0)"));
    c.execute(QStringLiteral("INSERT INTO ListaConceptos (IDConcepto, IDTipo, Descripcion) VALUES (15, 2, 'Animales'), (16, 1, 'Ventas')"));
    c.execute(QStringLiteral("INSERT INTO ListaRubros (IDActividad, IDTipo, IDConcepto, Descripcion) VALUES "
                             "(1, 2, 15, 'Hembras Adultas descarte'), (1, 1, 16, 'Leche vendida')"));

    // The window is modal: the walk goes on in it once it is shown.
    frmParametros* f = nullptr;
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(kParametros);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_NE(f, nullptr);
    {
        ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible() && f->isActiveWindow(); }));
        EXPECT_EQ(f->claveSeleccionada(), "Categorias");

        // A category limit, typed and left with Tab.
        auto* edad = f->findChild<QLineEdit*>(QStringLiteral("txtEdadH1"));
        Paseo::clic(edad);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("4"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();

        // "Valorización", females: the table in force and its chart.
        clicPestana(f->tabParam(), QStringLiteral("Valorización"));
        auto* sexo = f->findChild<QTabBar*>(QStringLiteral("tabSexo"));
        QTest::mouseClick(sexo, Qt::LeftButton, {}, sexo->tabRect(1).center());
        Paseo::asentar();
        DataGrid* g = f->grdValoriza();
        EXPECT_EQ(g->ApproxCount(), 4);
        const int nueva = g->displayRowCount() - 1;
        // Letters in the age stay in the cell with no box of the grid's
        // (a box would fail the walk); Esc puts the cell back.
        const qsizetype vistos = p.mensajes().size();
        Paseo::clicCelda(g, nueva, 1);
        Paseo::escribir(QStringLiteral("abc"));
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        EXPECT_EQ(g->Col(), 1);
        EXPECT_EQ(p.mensajes().size(), vistos);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        const QStringList celdas{QStringLiteral("01/01/2024"), QStringLiteral("36"), QStringLiteral("300")};
        for (int col = 0; col < 3; ++col) {
            Paseo::clicCelda(g, nueva, col);
            Paseo::escribir(celdas[col]);
            Paseo::tecla(Qt::Key_Return);
            Paseo::asentar();
        }
        Paseo::clicCelda(g, 0, 1);  // leaving the row writes it
        Paseo::asentar();
        Paseo::captura(QStringLiteral("parametros-valorizacion"), f);

        // "PUC": the economy tree, the disabled activity in grey.
        clicPestana(f->tabParam(), QStringLiteral("PUC"));
        QTreeWidget* arbol = f->tvwEconomia();
        EXPECT_EQ(arbol->topLevelItemCount(), 2);
        f->nodoEconomia(QStringLiteral("A1"))->setExpanded(true);
        f->nodoEconomia(QStringLiteral("A1T2"))->setExpanded(true);
        f->nodoEconomia(QStringLiteral("A1T2D15"))->setExpanded(true);
        Paseo::asentar();
        Paseo::captura(QStringLiteral("parametros-puc"), f);

        // There is no cancel button: Esc leaves the window; its close box
        // closes it.
        Paseo::clic(arbol);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        EXPECT_EQ(frmParametros::abierta(), f);
        EXPECT_TRUE(f->isVisible());
        Paseo::cerrar(f);
    }
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));

    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Maxima FROM Categorias WHERE IDCategoria = 1")).toDouble(), 4);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT substr(Fecha, 1, 10) || '|' || Valor || '|' || Sexo || '|' || PorKilo FROM ParamValor WHERE Edad = 36")).toString(),
              "2024-01-01|300|-1|0");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ParamValor WHERE Edad = 36 AND GuidValorizacionParametro IS NOT NULL "
                                      "AND Creado IS NOT NULL AND Modificado IS NOT NULL")).toInt(),
              1);

    // Opened again, the females' table shows the row typed.
    f = nullptr;
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(kParametros);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible() && f->isActiveWindow(); }));
    clicPestana(f->tabParam(), QStringLiteral("Valorización"));
    auto* sexo = f->findChild<QTabBar*>(QStringLiteral("tabSexo"));
    QTest::mouseClick(sexo, Qt::LeftButton, {}, sexo->tabRect(1).center());
    Paseo::asentar();
    DataGrid* g = f->grdValoriza();
    ASSERT_EQ(g->ApproxCount(), 5);
    EXPECT_EQ(g->cellText(4, 1), QStringLiteral("36"));
    Paseo::clic(sexo);
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}


TEST(PaseoParametros, SuplementacionConAceptarYPuertosConAplicar)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Suplementos.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    auto abrir = [&p] {
        frmParametros* f = nullptr;
        p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
        p.pulsar(kParametros);
        EXPECT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(Paseo::esperar([&f] { return f && f->isVisible() && f->isActiveWindow(); }));
        return f;
    };

    frmParametros* f = abrir();
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Suplementación"));
    Paseo::clic(f->findChild<QLineEdit*>(QStringLiteral("txtDiasPosparto0")));
    for (const char* limite : {"30", "60", "90"}) {
        Paseo::escribir(QString::fromLatin1(limite));
        Paseo::tecla(Qt::Key_Tab);
    }
    EXPECT_EQ(f->rotuloIntervalo(2)->text(), "60  a 90  días");
    // No default button: Enter presses the button that has the focus.
    auto* aceptar = f->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    aceptar->setFocus();
    Paseo::tecla(Qt::Key_Return);
    EXPECT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
    if (frmParametros::abierta())
        Paseo::clic(aceptar);
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT DiasPostParto1 || '|' || DiasPostParto2 || '|' || DiasPostParto3 FROM ParamSup")).toString(),
              "30.0|60.0|90.0");

    // Opened again, the page shows what was stored; the reader's port is chosen from its list.
    f = abrir();
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Suplementación"));
    EXPECT_EQ(f->rotuloIntervalo(0)->text(), "0 a  30 días");
    EXPECT_EQ(f->rotuloIntervalo(3)->text(), "Más de 90 días");
    Paseo::captura(QStringLiteral("parametros-suplementacion"), f);
    // The third limit cleared: its rule writes the third caption and turns
    // the fourth off; the fourth keeps its text, the second the load's.
    Paseo::clic(f->findChild<QLineEdit*>(QStringLiteral("txtDiasPosparto2")));
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::tecla(Qt::Key_Backspace);
    EXPECT_EQ(f->rotuloIntervalo(1)->text(), "30 a  60 días");
    EXPECT_EQ(f->rotuloIntervalo(2)->text(), "Mas de 60 días");
    EXPECT_EQ(f->rotuloIntervalo(3)->text(), "Más de 90 días");
    EXPECT_FALSE(f->rotuloIntervalo(3)->isEnabled());
    clicPestana(f->tabParam(), QStringLiteral("Puertos"));
    auto* puerto = f->findChild<QComboBox*>(QStringLiteral("cboPuertoSensor"));
    puerto->setFocus();
    Paseo::escribir(QStringLiteral("COM45"));
    EXPECT_EQ(puerto->currentText(), "COM45");
    p.responder(QStringLiteral("La configuración de puertos fue salvada correctamente."));
    Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdAplicarPuertos")));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'")).toString(), "45");
    Paseo::clic(f->tabParam());
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}


// A scale port stored as 250 cannot be shown: choosing "Puertos" tells it
// through the central handler and loads only what came before it.
TEST(PaseoParametros, UnPuertoGuardadoFueraDeLaListaVaAlManejador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Puertos.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('PuertoSensor', 'PuertoBascula', 'TiempoEsperaSensor')"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '4'), "
                             "('PuertoBascula', '250'), ('TiempoEsperaSensor', '7')"));
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    clicPestana(f->tabParam(), QStringLiteral("Puertos"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(f->claveSeleccionada(), "Puertos");
    EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("cboPuertoSensor"))->currentText(), "COM4");
    EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("cboPuertoBascula"))->currentText(), "Seleccionar Puerto");
    EXPECT_TRUE(f->findChild<QLineEdit*>(QStringLiteral("txtTiempoEsperaLector"))->text().isEmpty());
    // Nothing stored was changed by the load.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'PuertoBascula'")).toString(), "250");
    Paseo::clic(f->tabParam());
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// While the window is open the main window shows the hourglass; closing
// the window gives the pointer back.
TEST(PaseoParametros, ElRelojQuedaSobreLaVentanaPrincipalMientrasEstaAbierta)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Reloj.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
    Paseo::clic(f->tabParam());
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
    Paseo::asentar();
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);
}

// A stored empty wait time is no value to show: the box keeps what the
// farmer typed when the tab is chosen again.
TEST(PaseoParametros, UnTiempoDeEsperaVacioDejaLaCajaComoEsta)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("PuertosEspera.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'TiempoEsperaSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('TiempoEsperaSensor', '')"));
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Puertos"));
    auto* espera = f->findChild<QLineEdit*>(QStringLiteral("txtTiempoEsperaLector"));
    EXPECT_TRUE(espera->text().isEmpty());
    Paseo::clic(espera);
    Paseo::escribir(QStringLiteral("abc"));
    p.responder(QStringLiteral("El tiempo de espera del lector de microchip configurado no es válido."));
    p.responder(QStringLiteral("La configuración de puertos fue salvada correctamente."));
    Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdAplicarPuertos")));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'TiempoEsperaSensor'")).toString(), "");
    clicPestana(f->tabParam(), QStringLiteral("Títulos"));
    clicPestana(f->tabParam(), QStringLiteral("Puertos"));
    EXPECT_EQ(espera->text(), "abc");
    Paseo::clic(f->tabParam());
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// "&Logo" takes a typed name of a picture that is not there; its copy
// fails to the handler under its own name and nothing is copied or stored.
TEST(PaseoParametros, UnLogoQueNoExisteSeAceptaYLaCopiaVaAlManejador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("LogoFalta.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    const QDir imagenes(QDir(AppPaths::programFolder()).filePath(QStringLiteral("imagenes")));
    QDir().mkpath(imagenes.path());
    const QString falta = imagenes.filePath(QStringLiteral("no-esta.jpg"));
    ASSERT_FALSE(QFileInfo::exists(falta));
    db::Connection& c = fincaprueba::conexion();
    const QVariant antes = ParametrosTitulos::Cargar().imagen;
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Títulos"));
    auto* logo = f->findChild<QLineEdit*>(QStringLiteral("txtLogo"));
    ASSERT_NE(logo, nullptr);
    const QString textoAntes = logo->text();
    p.alAparecer(QStringLiteral("open dialog for a missing picture"), [&](QWidget* w) {
        // The dialog's standard title; the filter's label shown whole.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Abrir"));
        auto* tipos = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(tipos, nullptr);
        EXPECT_EQ(tipos->itemText(0), QStringLiteral("Archivos de Imagen (bmp, gif, jpg)"));
        Paseo::escribir(falta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdLogo")));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Objeto || '.' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("frmParametros.cmdLogo_Click"));
    EXPECT_EQ(logo->text(), textoAntes);
    EXPECT_EQ(ParametrosTitulos::Cargar().imagen, antes);
    EXPECT_FALSE(QFileInfo::exists(falta));
    Paseo::clic(f->tabParam());
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

TEST(PaseoParametros, UnTipoNuevoYAplicarOrejera)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Aretes.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    for (const auto& [id, nombre, arete] : {std::tuple{1, "Canela", "ES-101"}, {2, "Aurora", ""}}) {
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla) VALUES (?, ?, -1, -1, 0)"),
                  {id, QString::fromUtf8(nombre)});
        c.execute(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (?, ?, NULLIF(?, ''))"),
                  {id, QString::fromUtf8(nombre), QString::fromUtf8(arete)});
    }

    frmParametros* f = nullptr;
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(kParametros);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&f] { return f && f->isVisible() && f->isActiveWindow(); }));
    clicPestana(f->tabParam(), QStringLiteral("Identificaciones"));

    // A new type typed on the empty last line of the list.
    QTableWidget* tipos = f->grdTipoIdentificacion();
    const int nueva = tipos->rowCount() - 1;
    Paseo::clicCelda(tipos, nueva, 0);
    Paseo::tecla(Qt::Key_F2);
    Paseo::escribir(QStringLiteral("Microchip"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([f] { return f->cboTipoIdentificacion()->findText(QStringLiteral("Microchip")) >= 0; }));
    EXPECT_TRUE(c.columnNames(QStringLiteral("Identificacion")).contains(QStringLiteral("Microchip")));

    // "Orejera" as the main identification, applied.
    QComboBox* principal = f->cboTipoIdentificacion();
    principal->setFocus();
    Paseo::escribir(QStringLiteral("Orejera"));
    EXPECT_EQ(principal->currentText(), "Orejera");
    Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdAplicarIdentificaciones")));
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Nombre, ',') FROM (SELECT Nombre FROM Animales ORDER BY IDAnimal)")).toString(),
              "ES-101,$$_Aurora");
    Paseo::captura(QStringLiteral("parametros-identificaciones"), f);
    Paseo::clic(f->tabParam());
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

}  // namespace

// Letters in a number box are refused by the box's name when leaving it,
// the focus stays there and nothing is stored; the number then typed is.
TEST(PaseoParametros, LetrasEnUnaConstanteSeRechazanYNoSeGuardan)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("ParametrosLetras.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const auto gestacion = [&c] {
        return c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'")).toString();
    };
    const QString antes = gestacion();

    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Otros Indices"));
    auto* dias = f->findChild<QLineEdit*>(QStringLiteral("txtDiasGestacion"));
    ASSERT_NE(dias, nullptr);
    Paseo::clic(dias);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("abc"));
    p.responder(QStringLiteral("El valor «abc» de Dias de Gestación no es un número."));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(gestacion(), antes);
    EXPECT_EQ(Paseo::foco(), dias);

    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("152,5"));  // a fraction is kept as typed
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(gestacion(), QStringLiteral("152,5"));
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}
