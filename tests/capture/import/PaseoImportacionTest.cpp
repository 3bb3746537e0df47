// Walk: the chip import from the ribbon, as a farmer does it: the file
// typed into the open dialog, the header line accepted in the preview, the
// columns chosen with the keys, "Cargar", the closing box, and the farm
// file read afterwards.

#include "../../entry/PaseoEntrada.h"

#include "capture/import/CargaAnimales.h"
#include "capture/import/CargaElectronica.h"
#include "capture/import/frmCargaMicrochip.h"
#include "capture/import/frmCargaPeso.h"
#include "capture/import/frmCargaParto.h"
#include "capture/import/frmCargaControlLechero.h"
#include "capture/import/frmCargaEventos.h"
#include "capture/import/frmCargaSalida.h"
#include "capture/import/frmCargaDestete.h"
#include "capture/import/frmCargaPalpacion.h"
#include "capture/import/frmCargaServicio.h"
#include "capture/import/frmCargaSecado.h"
#include "capture/import/frmCargaAnimales.h"
#include "capture/import/frmCargaAnimalesGenerica.h"
#include "core/ui/SelectorFecha.h"
#include "capture/import/frmSeleccionarEncabezado.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/ui/frmBarra.h"

#include "ImportFixtures.h"
#include "support/LugaresTwips.h"
#include "support/VigiaBarra.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace paseoentrada;

constexpr int kCargaMicrochip = 1403;  // Datos → Importar → Microchip
constexpr int kCargaPeso = 1411;       // Datos → Importar → Peso
constexpr int kCargaParto = 1407;      // Datos → Importar → Partos
constexpr int kCargaLeche = 1408;      // Datos → Importar → Control Lechero
constexpr int kCargaSalida = 1404;     // Datos → Importar → Salidas
constexpr int kCargaDestete = 1410;    // Datos → Importar → Destete
constexpr int kCargaPalpacion = 1406;  // Datos → Importar → Controles Reproductivos
constexpr int kCargaServicio = 1405;   // Datos → Importar → Servicios
constexpr int kCargaSecado = 1409;     // Datos → Importar → Secado
constexpr int kCargaAnimales = 1402;   // Datos → Importar → Animal
constexpr int kCargaGenealogia = 1479; // Datos → Importar → Animal Genealogía

using fincaprueba::VigiaBarra;

TEST(PaseoImportacion, MicrochipsDesdeUnArchivoSeparadoPorComas)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Chips.fin"));
    sembrarRebano();  // Canela, Aurora, Bruno, 7210002
    fincaprueba::conexion().execute(
        QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 000123456700' WHERE Nombre = 'Aurora'"));
    QString logMostrado;
    importacion::VisorLog() = [&logMostrado](const QString& ruta) { logMostrado = ruta; };

    const QString archivo = importprueba::escribir(
        QStringLiteral("chips.csv"), "Nombre,Chip\r\nCanela,982000123456790\r\nAurora,982000123456791\r\n");

    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    QWidget* principal = &p.principal();
    p.alAparecer(QStringLiteral("vista previa"), [principal](QWidget* w) {
        auto* d = qobject_cast<frmSeleccionarEncabezado*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccion Encabezado"));
        // The command's window keeps the hourglass while its dialogs stand.
        EXPECT_EQ(principal->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(d->minimumSize(), d->maximumSize());  // a fixed tool window
        EXPECT_EQ(d->windowType(), Qt::Tool);
        EXPECT_EQ(d->lstArchivo->count(), 3);
        EXPECT_EQ(d->lstArchivo->currentRow(), 0);
        Paseo::captura(QStringLiteral("importar-encabezado"), d);
        // No cancel button and no default one: Esc and Enter leave it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(d->isVisible());
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        ASSERT_TRUE(d->isVisible());
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);  // the first line holds the names
    });
    p.alAparecer(QStringLiteral("carga de microchips"), [principal](QWidget* w) {
        auto* v = qobject_cast<frmCargaMicrochip*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(principal->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(v->cboNombreAnimal->count(), 3);
        // A fixed tool window, at least 4680 x 2145 twips.
        EXPECT_GE(v->width(), 312);
        EXPECT_GE(v->height(), 143);
        EXPECT_EQ(v->cboNombreAnimal->currentText(), importacion::kMarcador);
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(v->isVisible());
        Paseo::tecla(Qt::Key_Down);  // "Nombre"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Chip"
        EXPECT_EQ(v->cboMicrochip->currentText(), QStringLiteral("Chip"));
        Paseo::captura(QStringLiteral("importar-microchips"), v);
        Paseo::tecla(Qt::Key_Tab);     // on "Cargar"
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(importacion::kMensajeConErrores);
    VigiaBarra barras;
    p.pulsar(kCargaMicrochip);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(barras.vistas, 0);
    // Back to its own pointer when the command ends.
    EXPECT_TRUE(Paseo::esperar([principal] { return principal->cursor().shape() != Qt::WaitCursor; }));

    EXPECT_EQ(uno(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE Nombre = 'Canela'")).toString(),
              QStringLiteral("982 000123456790"));
    EXPECT_EQ(uno(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE Nombre = 'Aurora'")).toString(),
              QStringLiteral("982 000123456791"));
    ASSERT_FALSE(logMostrado.isEmpty());
    EXPECT_EQ(QString::fromUtf8(importprueba::leer(logMostrado)),
              QStringLiteral("ADVERTENCIA : Se cambio el número de Microchip del animal Aurora. Microchip "
                             "anterior:982 000123456700, Microchip nuevo:982 000123456791\r\n"));
    importacion::VisorLog() = {};
}

// Of two columns under one header name, the one chosen is read: the
// second "Chip" is the file's third column.
TEST(PaseoImportacion, DeDosEncabezadosIgualesSeLeeElElegido)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("ChipsDobles.fin"));
    sembrarRebano();
    importacion::VisorLog() = [](const QString&) {};
    const QString archivo = importprueba::escribir(QStringLiteral("chips-dobles.csv"),
                                                   "Nombre,Chip,Chip\r\nCanela,111,982000123456790\r\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Aceptar"), w); });
    p.alAparecer(QStringLiteral("carga de microchips"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaMicrochip*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        Paseo::tecla(Qt::Key_Down);  // "Nombre"
        Paseo::tecla(Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            Paseo::tecla(Qt::Key_Down);  // the second "Chip"
        EXPECT_EQ(v->cboMicrochip->currentIndex(), 3);
        Paseo::tecla(Qt::Key_Tab);  // on "Cargar"
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(importacion::kMensajeExito);
    p.pulsar(kCargaMicrochip);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE Nombre = 'Canela'")).toString(),
              QStringLiteral("982 000123456790"));
    importacion::VisorLog() = {};
}

// The open dialog starts in the documents folder with no name and offers
// both workbook kinds and the comma-separated files. The animal import has
// no default button: Enter in a column box loads nothing, Enter on the
// focused "Cargar" runs the load on the mapping as it stands and the window
// closes. "Fecha Último Parto" unmapped reads as no date on every row: one
// log line each, every animal saved.
TEST(PaseoImportacion, EnterEnUnaColumnaNoCargaYEnCargarSi)
{
    const QString casa = testenv::newTempDir();
    qputenv("HOME", casa.toUtf8());
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documentos));
    Paseo p;
    // The dialog starts where the farmer keeps his files: the last farm's
    // folder, not the documents folder.
    const QString carpetaFinca = QFileInfo(abrirFinca(p, QStringLiteral("EnterCargar.fin"))).absolutePath();
    ASSERT_NE(QDir(carpetaFinca).canonicalPath(), QDir(documentos).canonicalPath());
    const qint64 antes = uno(QStringLiteral("SELECT COUNT(*) FROM Animales")).toLongLong();
    QString logMostrado;
    importacion::VisorLog() = [&logMostrado](const QString& ruta) { logMostrado = ruta; };
    const QString archivo = importprueba::escribir(
        QStringLiteral("animales.csv"), "Nombre,Sexo\nA1,H\nA2,H\nA3,M\nA4,H\nA5,M\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo, carpetaFinca](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(carpetaFinca).canonicalPath());
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(nombre->text(), QString());
        // Two entries: the 2007 workbook and the comma-separated file.
        const QString filtros = d->nameFilters().join(u'|');
        EXPECT_EQ(d->nameFilters().size(), 2) << filtros.toStdString();
        for (const char* patron : {"(*.xlsx)", "(*.csv)"})
            EXPECT_TRUE(filtros.contains(QLatin1String(patron))) << patron << " en " << filtros.toStdString();
        EXPECT_FALSE(filtros.contains(QLatin1String("(*.xls)"))) << filtros.toStdString();
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de animales"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaAnimales*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        Paseo::tecla(Qt::Key_Down);  // "Nombre", and nothing more
        EXPECT_EQ(v->columna("cboNombreAnimal"), 1);
        // No default button: Enter in the combo loads nothing; with the
        // focus on "Cargar", Enter presses it.
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        ASSERT_TRUE(v->isVisible());
        v->cmdCargar->setFocus();
        Paseo::tecla(Qt::Key_Return);
    });
    // New animals without calvings need no last calving date: a clean load.
    p.responder(importacion::kMensajeExito);
    p.pulsar(kCargaAnimales);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales")).toLongLong(), antes + 5);
    EXPECT_TRUE(logMostrado.isEmpty());
    importacion::VisorLog() = {};
}

// "Cargar" is the default button only in the windows that make it one; in
// the others Enter in a column combo loads nothing and the window stays.
// The chip, pregnancy-check, weighing and service windows are tool windows.
TEST(PaseoImportacion, CargarPorDefectoYVentanaDeHerramientaSoloDondeLaVentanaLoDice)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("BotonPorDefecto.fin"));
    struct Caso {
        const char* nombre;
        std::function<QDialog*()> crear;
        bool porDefecto;
        bool herramienta;
    };
    const Caso casos[] = {
        {"microchips", [] { return new frmCargaMicrochip; }, true, true},
        {"salidas", [] { return new frmCargaSalida; }, true, false},
        {"control lechero", [] { return new frmCargaControlLechero; }, true, false},
        {"palpaciones", [] { return new frmCargaPalpacion; }, true, true},
        {"pesos", [] { return new frmCargaPeso; }, true, true},
        {"servicios", [] { return new frmCargaServicio; }, true, true},
        {"partos", [] { return new frmCargaParto; }, false, false},
        {"destetes", [] { return new frmCargaDestete; }, false, false},
        {"secados", [] { return new frmCargaSecado; }, false, false},
        {"animales", [] { return new frmCargaAnimales; }, false, false},
        {"animales y genealogía", [] { return new frmCargaAnimalesGenerica; }, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<QDialog> v(c.crear());
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        EXPECT_EQ(v->windowType(), c.herramienta ? Qt::Tool : Qt::Dialog);
        auto* cargar = v->findChild<QPushButton*>(QStringLiteral("cmdCargar"));
        ASSERT_NE(cargar, nullptr);
        EXPECT_EQ(cargar->isDefault(), c.porDefecto);
        if (c.porDefecto)
            continue;
        QComboBox* combo = nullptr;
        for (QComboBox* c : v->findChildren<QComboBox*>())
            if (!combo && c->isVisible())
                combo = c;
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        EXPECT_TRUE(v->isVisible());
    }
}

// Both combos left on the marker: the mapping is refused and nothing is read.
TEST(PaseoImportacion, SinColumnasElegidasNoSeCargaNada)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("SinColumnas.fin"));
    sembrarRebano();
    const QString archivo = importprueba::escribir(QStringLiteral("chips.csv"), "Nombre,Chip\nCanela,982000123456790\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga de microchips"), [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Cargar"), w); });
    p.responder(importacion::kMensajeComboRepetido);
    p.pulsar(kCargaMicrochip);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(uno(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE Nombre = 'Canela'")).isNull());
}

// A workbook with a title row: the header is chosen on row 2 with the
// arrow keys, the date column left on the marker so every row takes the
// picker's date.
TEST(PaseoImportacion, PesosDesdeUnLibroConLaFechaDelSelector)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Pesos.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(
        QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 000123456789' WHERE Nombre = 'Canela'"));
    const QString archivo = importprueba::libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* fecha = workbook_add_format(wb);
        format_set_num_format(fecha, "yyyy\\-mm\\-dd hh:mm");
        worksheet_write_string(ws, 0, 0, "Pesaje de marzo", nullptr);
        worksheet_write_string(ws, 1, 0, "Nombre", nullptr);
        worksheet_write_string(ws, 1, 1, "Chip", nullptr);
        worksheet_write_string(ws, 1, 2, "Kilos", nullptr);
        worksheet_write_string(ws, 1, 3, "Anotado", nullptr);
        worksheet_write_string(ws, 2, 0, "Otro nombre", nullptr);  // the chip is what finds her
        worksheet_write_number(ws, 2, 1, 982000123456789.0, nullptr);
        worksheet_write_number(ws, 2, 2, 35.5, nullptr);
        lxw_datetime d = {2024, 3, 5, 7, 45, 0};
        worksheet_write_datetime(ws, 2, 3, &d, fecha);
        worksheet_write_string(ws, 3, 0, "Aurora", nullptr);
        worksheet_write_string(ws, 3, 1, " ", nullptr);  // a blank chip is a chip: no animal has it
        worksheet_write_number(ws, 3, 2, 41, nullptr);
    });
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget* w) {
        auto* d = qobject_cast<frmSeleccionarEncabezado*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lvwArchivo->rowCount(), 30);
        EXPECT_EQ(d->lvwArchivo->columnCount(), 53);
        // A date cell is shown as its day in the short date form.
        ASSERT_NE(d->lvwArchivo->item(2, 3), nullptr);
        EXPECT_EQ(d->lvwArchivo->item(2, 3)->text(), QStringLiteral("05/03/2024"));
        Paseo::tecla(Qt::Key_Down);
        EXPECT_EQ(d->lvwArchivo->currentRow(), 1);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.alAparecer(QStringLiteral("carga de peso"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaPeso*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EsperarTamanoFijoTwips(v, 5550, 3255);  // a fixed tool window
        Paseo::tecla(Qt::Key_Down);  // name: "Nombre"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // chip: "Chip"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Kil"));  // the start of a header only: no column
        EXPECT_EQ(v->columna("cboPeso"), 0);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Kilos"));  // typed: the entry of that name
        EXPECT_EQ(v->columna("cboNombreAnimal"), 1);
        EXPECT_EQ(v->columna("cboMicrochip"), 2);
        EXPECT_EQ(v->columna("cboPeso"), 3);
        EXPECT_EQ(v->columna("cboFecha"), 0);
        Paseo::captura(QStringLiteral("importar-pesos"), v);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeConErrores);
    QString logMostrado;
    importacion::VisorLog() = [&logMostrado](const QString& ruta) { logMostrado = ruta; };
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));  // the picker starts on today
    VigiaBarra barras;
    p.pulsar(kCargaPeso);
    EXPECT_TRUE(p.esperarRespuestas());
    importacion::VisorLog() = {};
    EXPECT_FALSE(logMostrado.isEmpty());
    EXPECT_EQ(barras.vistas, 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal || ' ' || substr(Fecha, 1, 10) || ' ' || Peso, '; ') "
                                 "FROM (SELECT * FROM Pesajes ORDER BY IDAnimal)")).toString(),
              QStringLiteral("1 %1 35.5").arg(hoy));
}

// A text file of blank lines leaves no line to choose: "Aceptar" still
// hands on, with no header (no line skipped), and the weighing window
// opens with the marker alone in its lists.
TEST(PaseoImportacion, SinLineaElegidaAceptarSigueSinEncabezado)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("SinLinea.fin"));
    const QString archivo = importprueba::escribir(QStringLiteral("pesos.csv"), "\r\n\r\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget* w) {
        auto* d = qobject_cast<frmSeleccionarEncabezado*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        EXPECT_EQ(d->lstArchivo->currentRow(), -1);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.alAparecer(QStringLiteral("carga de peso"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaPeso*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->iHeaderRow, -1);
        auto* nombre = v->findChild<QComboBox*>(QStringLiteral("cboNombreAnimal"));
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(nombre->count(), 1);
        EXPECT_EQ(nombre->currentText(), importacion::kMarcador);
        Paseo::clicBoton(QStringLiteral("Cancelar"), v);
    });
    p.pulsar(kCargaPeso);
    EXPECT_TRUE(p.esperarRespuestas());
}

// A weighing load whose file refuses the whole run (its commit, over a
// deferred check each weighing breaks) is the handler's, under the button's
// trap: "Reintentar" runs it again, "Anular" leaves the window open with
// nothing stored and no end message; "Cancelar" then closes it.
TEST(PaseoImportacion, PesoUnaCargaQueFallaVaALaTrampaDelBoton)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("PesoFallo.fin"));
    sembrarRebano();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TEMP TABLE Padre (id INTEGER PRIMARY KEY)"));
    c.execute(QStringLiteral("CREATE TEMP TABLE Hija (p INTEGER REFERENCES Padre(id) DEFERRABLE INITIALLY DEFERRED)"));
    c.execute(QStringLiteral("CREATE TEMP TRIGGER Huerfana AFTER INSERT ON main.Pesajes BEGIN INSERT INTO Hija VALUES (1); END"));
    c.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    bool logVisto = false;
    importacion::VisorLog() = [&logVisto](const QString&) { logVisto = true; };
    const QString archivo = importprueba::escribir(QStringLiteral("pesos.csv"), "Nombre,Peso,Fecha\nCanela,35,01/03/2024\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga de peso"), [&p](QWidget* w) {
        auto* v = qobject_cast<frmCargaPeso*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        Paseo::tecla(Qt::Key_Down);  // name: "Nombre"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // weight: "Peso"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // date: "Fecha"
        EXPECT_EQ(v->columna("cboPeso"), 2);
        EXPECT_EQ(v->columna("cboFecha"), 3);
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Reintentar"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
        EXPECT_TRUE(v->isVisible());
        Paseo::clicBoton(QStringLiteral("Cancelar"), v);
    });
    p.pulsar(kCargaPeso);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(p.mensajes().count(QString::fromUtf8(ControlErrores::kTextoCaja)), 2);
    EXPECT_FALSE(p.mensajes().contains(importacion::kMensajeExito));
    EXPECT_FALSE(p.mensajes().contains(importacion::kMensajeConErrores));
    EXPECT_FALSE(logVisto);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toInt(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'cmdCargar_Click' "
                                 "AND Objeto = 'frmCargaPeso'")).toInt(), 2);
    c.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    importacion::VisorLog() = {};
}

// A file that cannot be read goes to the central handler under the preview's
// LeerArchivo: a retry reads it again; leaving shows no preview and no box of
// the window's own.
TEST(PaseoImportacion, UnArchivoQueNoSeLeeVaALaTrampaDeLaVistaPrevia)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("LibroDanado.fin"));
    const QString archivo = importprueba::escribir(QStringLiteral("pesos.xlsx"), "no es un libro");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Reintentar"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    p.pulsar(kCargaPeso);
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(p.mensajes().count(QString::fromUtf8(ControlErrores::kTextoCaja)), 2);
    EXPECT_EQ(p.mensajes().size(), 2) << p.mensajes().join(u'|').toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmSeleccionarEncabezado*>(w) && w->isVisible());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'LeerArchivo' "
                                 "AND Objeto = 'frmSeleccionarEncabezado'")).toInt(), 2);
}

// The open dialog takes a typed name of a file that is not there: the
// preview's read fails in its own trap, no preview shows and nothing is made.
TEST(PaseoImportacion, UnNombreQueNoExisteSeAceptaYLaLecturaVaASuTrampa)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("ArchivoFalta.fin"));
    const QString falta = QDir(testenv::newTempDir()).filePath(QStringLiteral("no está.csv"));
    p.alAparecer(QStringLiteral("diálogo de abrir"), [falta](QWidget*) {
        Paseo::escribir(falta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    p.pulsar(kCargaPeso);
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(p.mensajes().size(), 1) << p.mensajes().join(u'|').toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmSeleccionarEncabezado*>(w) && w->isVisible());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'LeerArchivo' "
                                 "AND Objeto = 'frmSeleccionarEncabezado'")).toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(falta));
}

// The birth window: "Cargar" with the date column on the marker is refused
// and the window stays open with the farmer's choices; with the date chosen
// the birth and its offspring go in.
TEST(PaseoImportacion, PartosLaVentanaEsperaLaFecha)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Partos.fin"));
    sembrarRebano();
    const QString archivo = importprueba::escribir(QStringLiteral("partos.csv"),
                                                   "Madre,Fecha,Tipo,Cria,Peso,Sexo\nCanela,15/03/2024,1,Nieve,3.5,M\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de partos"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaParto*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        const auto elegir = [v](const char* combo, const QString& texto) {
            Paseo::clic(v->combo(combo)->lineEdit());
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(texto);
        };
        elegir("cboNombreMadre", QStringLiteral("Madre"));
        elegir("cboTipoParto", QStringLiteral("Tipo"));
        elegir("cboCria1", QStringLiteral("Cria"));
        elegir("cboPesoCria1", QStringLiteral("Peso"));
        elegir("cboSexoCria1", QStringLiteral("Sexo"));
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->columna("cboTipoParto"), 3);
        elegir("cboFecha", QStringLiteral("Fecha"));
        Paseo::captura(QStringLiteral("importar-partos"), v);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(QStringLiteral("Debe seleccionar el campo que contiene la fecha"));
    // The lamb has no known sire: it gets no breed, and no box says so.
    p.responder(importacion::kMensajeExito);
    p.pulsar(kCargaParto);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT IDParto || ' ' || substr(Fecha, 1, 10) || ' ' || IDObservacion || ' ' || Sexo || ' ' || Peso "
                                 "|| ' ' || (IDCria = (SELECT IDAnimal FROM Animales WHERE Nombre = 'Nieve' AND IDMadre = 1)) "
                                 "FROM Partos WHERE IDAnimal = 1"))
                  .toString(),
              QStringLiteral("1 2024-03-15 1 0 3.5 1"));
}

// Milk recordings with the columns chosen by the arrow keys, the chip left
// on the marker: the first of the lactation is marked.
TEST(PaseoImportacion, ControlLecheroConLasFlechas)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Leche.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01')"));
    const QString archivo = importprueba::escribir(QStringLiteral("leche.csv"),
                                                   "Hembra,Litros,Fecha\nCanela,2.5,20/01/2024\nCanela,3,01/02/2024\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("control lechero"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaControlLechero*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblCabecera"))->text(), QStringLiteral("Seleccione los campos"));
        // The date combo and its picker: " ó" between them, its blank and all.
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblSeparador_dpFecha"))->text(), QStringLiteral(" ó"));
        EsperarTamanoFijoTwips(v, 0, 0);  // a fixed dialog
        Paseo::tecla(Qt::Key_Down);  // "Hembra"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Tab);   // the chip stays on the marker
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Litros"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Fecha"
        EXPECT_EQ(v->columna("cboNombreHembra"), 1);
        EXPECT_EQ(v->columna("cboMicrochip"), 0);
        EXPECT_EQ(v->columna("cboLitros"), 2);
        EXPECT_EQ(v->columna("cboFecha"), 3);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeExito);
    p.pulsar(kCargaLeche);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(substr(Fecha, 1, 10) || ' ' || Litros || ' ' || EsPrimero, '; ') "
                                 "FROM (SELECT * FROM ControlLechero ORDER BY Fecha)")).toString(),
              QStringLiteral("2024-01-20 2.5 -1; 2024-02-01 3.0 0"));
}

// A text typed into the date box names no column and is no marker either:
// every row has an empty date and gets the invalid-date line, not the
// picker's date (milk, weaning, pregnancy-check, service, weighing and exit
// imports); the drying-off, which checks no date first, fails its insert
// and goes to the handler instead.
TEST(PaseoImportacion, UnaFechaTecleadaNoTomaLaDelSelector)
{
    struct Caso {
        int comando;
        const char* archivo;
        std::vector<std::pair<const char*, int>> columnas;  // combo, entry to choose
        const char* tabla;
        QString linea;  // "" for none
        const char* comboFecha = "cboFecha";
        bool alManejador = false;
    };
    const Caso casos[] = {
        {kCargaLeche, "Hembra,Litros,Fecha\nCanela,2.5,20/01/2024\n", {{"cboNombreHembra", 1}, {"cboLitros", 2}},
         "ControlLechero", QStringLiteral("No se puede ingresar el control lechero del animal con nombre Canela. La fecha no es válida.")},
        {kCargaDestete, "Nombre,Peso,Secar,Tipo,Fecha\nCanela,0,No,Natural,20/01/2024\n",
         {{"cboNombreAnimal", 1}, {"cboPesoCria", 2}, {"cboSecarMadre", 3}, {"cboTipoDestete", 4}}, "Destetes",
         QStringLiteral("No se puede ingresar el destete del animal con nombre Canela. La fecha no es válida.")},
        {kCargaPalpacion, "Nombre,Dias,Fecha\nCanela,60,20/01/2024\n", {{"cboNombreAnimal", 1}, {"cboDiasGestacion", 2}},
         "Palpaciones", QStringLiteral("No se puede ingresar la palpacion para el animal con nombre Canela. La fecha no es válida.")},
        {kCargaServicio, "Nombre,Toro,Fecha\nCanela,Bruno,20/01/2024\n", {{"cboNombreAnimal", 1}, {"cboToro", 2}},
         "CaloresServicios", QStringLiteral("No se puede ingresar el servicio para el animal con nombre Canela. La fecha no es válida.")},
        {kCargaPeso, "Nombre,Peso,Fecha\nCanela,40,20/01/2024\n", {{"cboNombreAnimal", 1}, {"cboPeso", 2}}, "Pesajes",
         QStringLiteral("No se puede ingresar el pesaje del animal con nombre Canela. La fecha no es válida.")},
        {kCargaSecado, "Nombre,Fecha\nCanela,20/01/2024\n", {{"cboNombreHembra", 1}}, "Secado", QString(), "cboFecha",
         true},
        {kCargaSalida, "Nombre,Fecha\nCanela,20/01/2024\n", {{"cboNombreAnimal", 1}, {"cboMotivoSalida", 1}},
         "SalidaAnimales", QStringLiteral("No se puede registrar la salida del animal con nombre Canela. La fecha no es válida."),
         "cboFechaSalida"},
    };
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("FechaTecleada.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2000-01-01')"));
    QString logMostrado;
    importacion::VisorLog() = [&logMostrado](const QString& ruta) { logMostrado = ruta; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        logMostrado.clear();
        const QString archivo = importprueba::escribir(QStringLiteral("fecha.csv"), c.archivo);
        p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
            Paseo::escribir(archivo);
            Paseo::tecla(Qt::Key_Return);
        });
        p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
        p.alAparecer(QStringLiteral("carga"), [&c](QWidget* w) {
            auto* v = qobject_cast<frmCargaEventos*>(w);
            ASSERT_NE(v, nullptr) << w->metaObject()->className();
            for (const auto& [nombre, entrada] : c.columnas) {
                Paseo::clic(v->combo(nombre));
                for (int k = 0; k < entrada; ++k)
                    Paseo::tecla(Qt::Key_Down);
                EXPECT_EQ(v->combo(nombre)->currentIndex(), entrada) << nombre;
            }
            Paseo::clic(v->combo(c.comboFecha));
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(QStringLiteral("hoy"));
            EXPECT_EQ(v->combo(c.comboFecha)->currentText(), QStringLiteral("hoy"));
            Paseo::clicBoton(QStringLiteral("Cargar"), v);
        });
        if (c.alManejador)
            p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        p.responder(importacion::kMensajeConErrores);
        p.pulsar(c.comando);
        EXPECT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.tabla))).toInt(), 0);
        QFile log(logMostrado);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << logMostrado.toStdString();
        const QString lineas = QString::fromUtf8(log.readAll());
        if (c.linea.isEmpty())
            EXPECT_TRUE(lineas.isEmpty()) << lineas.toStdString();
        else
            EXPECT_TRUE(lineas.contains(c.linea));
    }
    importacion::VisorLog() = {};
}

// Exits with the reason picked from the farm's list and the picker's date:
// the animal leaves, its exit weighed.
TEST(PaseoImportacion, SalidasConElMotivoDeLaLista)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Salidas.fin"));
    sembrarRebano();
    const QString archivo = importprueba::escribir(QStringLiteral("salidas.csv"), "Animal,Kilos,Cliente\nCanela,35.5,Feria\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de salidas"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaSalida*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(v->isVisible());
        // The exit and drying-off windows head their combos their own way.
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblCabecera"))->text(), QStringLiteral("Seleccion Los Campos"));
        QComboBox* motivo = v->combo("cboMotivoSalida");
        EXPECT_EQ(motivo->count(), 2);
        EXPECT_EQ(motivo->currentText(), QStringLiteral("Muerte"));  // the list in name order, the first chosen
        Paseo::tecla(Qt::Key_Down);  // name: "Animal"
        Paseo::clic(motivo->lineEdit());
        Paseo::tecla(Qt::Key_Down);  // "Venta"
        Paseo::clic(v->combo("cboDestino")->lineEdit());
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Cliente"));
        Paseo::clic(v->combo("cboPeso")->lineEdit());
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Kilos"));
        EXPECT_EQ(v->motivoElegido(), 1);
        Paseo::captura(QStringLiteral("importar-salidas"), v);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeExito);
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
    p.pulsar(kCargaSalida);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(s.Fecha, 1, 10) || ' ' || s.IDMotivoSalida || ' ' || d.Descripcion || ' ' || "
                                 "CAST(a.Presente AS INTEGER) || ' ' || CAST(p.Peso AS INTEGER) FROM SalidaAnimales s "
                                 "JOIN ListaDestino d ON d.IDDestino = s.Destino JOIN Animales a ON a.IDAnimal = s.IDAnimal "
                                 "JOIN Pesajes p ON p.IDAnimal = s.IDAnimal WHERE s.IDAnimal = 1"))
                  .toString(),
              hoy + QStringLiteral(" 1 Feria 0 36"));
}

// A reason list that cannot be read goes to the handler under
// CargaComboMotivoSalida; with no reason to read the run ends at its first
// row under the button's trap, with no box of the window's own.
TEST(PaseoImportacion, SalidasSinMotivoTerminanEnLaTrampaDelBoton)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("SalidasSinMotivo.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE ListaMotivosSalida RENAME TO MotivosAparte"));
    QStringList avisos;
    ControlErrores::setObservador([&](long numero, const QString& proc, const QString& modulo) {
        avisos << QString::number(numero > 0 ? 1 : numero) + u'/' + proc + u'/' + modulo;
    });
    const QString archivo = importprueba::escribir(QStringLiteral("salidas.csv"), "Animal,Kilos\nCanela,35\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    p.alAparecer(QStringLiteral("carga electrónica de salidas"), [&p](QWidget* w) {
        auto* v = qobject_cast<frmCargaSalida*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->combo("cboMotivoSalida")->count(), 0);
        Paseo::tecla(Qt::Key_Down);  // name: "Animal"
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
        EXPECT_TRUE(v->isVisible());
        Paseo::clicBoton(QStringLiteral("Cancelar"), v);
    });
    p.pulsar(kCargaSalida);
    EXPECT_TRUE(p.esperarRespuestas());
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(avisos, QStringList({"1/CargaComboMotivoSalida/frmCargaSalida", "1/cmdCargar_Click/frmCargaSalida"}));
    EXPECT_FALSE(p.mensajes().contains(QStringLiteral("Debe seleccionar un motivo de salida de la lista.")));
    EXPECT_FALSE(p.mensajes().contains(importacion::kMensajeExito));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales")).toInt(), 0);
    EXPECT_NE(uno(QStringLiteral("SELECT CAST(Presente AS INTEGER) FROM Animales WHERE IDAnimal = 1")).toInt(), 0);
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE MotivosAparte RENAME TO ListaMotivosSalida"));
}

// Weanings with the picker's date: the columns in the file's order, chosen
// one after the other with the arrow keys.
TEST(PaseoImportacion, DestetesConLaFechaDelSelector)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Destetes.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral("UPDATE Animales SET IDMadre = 1 WHERE IDAnimal = 3"));
    const QString archivo = importprueba::escribir(QStringLiteral("destetes.csv"), "Animal,Kilos,Secar,Tipo\nBruno,18,S,Natural\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de destetes"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaDestete*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblSeparador_dpFecha"))->text(), QStringLiteral(" ó"));
        const auto elegir = [v](const char* combo, int abajo) {
            Paseo::clic(v->combo(combo)->lineEdit());
            for (int i = 0; i < abajo; ++i)
                Paseo::tecla(Qt::Key_Down);
        };
        elegir("cboNombreAnimal", 1);
        elegir("cboPesoCria", 2);
        elegir("cboSecarMadre", 3);
        elegir("cboTipoDestete", 4);
        EXPECT_EQ(v->columna("cboTipoDestete"), 4);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeExito);
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
    p.pulsar(kCargaDestete);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(d.Fecha, 1, 10) || ' ' || d.idTipoDestete || ' ' || substr(a.FechaDestete, 1, 10) "
                                 "|| ' ' || (SELECT COUNT(*) FROM Secado WHERE IDAnimal = 1) FROM Destetes d "
                                 "JOIN Animales a ON a.IDAnimal = d.IDAnimal WHERE d.IDAnimal = 3"))
                  .toString(),
              QStringLiteral("%1 1 %1 1").arg(hoy));
}

// Pregnancy checks with the days and date columns chosen by the keys.
TEST(PaseoImportacion, PalpacionesConLasFlechas)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Palpaciones.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral("INSERT OR REPLACE INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    const QString archivo = importprueba::escribir(QStringLiteral("palpaciones.csv"), "Hembra,Dias,Fecha\nAurora,60,15/03/2024\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de palpaciones"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaPalpacion*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EsperarTamanoFijoTwips(v, 5430, 3120);  // a fixed tool window
        // Here the label between the date combo and its picker has no blank.
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblSeparador_dpFecha"))->text(), QStringLiteral("ó"));
        Paseo::tecla(Qt::Key_Down);  // "Hembra"
        Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Tab);   // no chip
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Dias"
        Paseo::tecla(Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            Paseo::tecla(Qt::Key_Down);  // "Fecha"
        EXPECT_EQ(v->columna("cboDiasGestacion"), 2);
        EXPECT_EQ(v->columna("cboFecha"), 3);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeExito);
    p.pulsar(kCargaPalpacion);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT DiasGestacion || ' ' || substr(FechaPartoEsperado, 1, 10) FROM Palpaciones WHERE IDAnimal = 2"))
                  .toString(),
              QStringLiteral("60 2024-06-13"));
}

// Services with the sire column typed into its combo and the picker's date.
TEST(PaseoImportacion, ServiciosConElReproductorEscrito)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Servicios.fin"));
    sembrarRebano();
    const QString archivo = importprueba::escribir(QStringLiteral("servicios.csv"), "Hembra,Macho\nAurora,Bruno\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de servicios"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaServicio*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EsperarTamanoFijoTwips(v, 4995, 3210);  // a fixed tool window
        Paseo::tecla(Qt::Key_Down);  // "Hembra"
        Paseo::clic(v->combo("cboToro")->lineEdit());
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Macho"));
        EXPECT_EQ(v->columna("cboToro"), 2);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeExito);
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
    p.pulsar(kCargaServicio);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT IDToro || ' ' || substr(Fecha, 1, 10) FROM CaloresServicios WHERE IDAnimal = 2")).toString(),
              QStringLiteral("3 ") + hoy);
}

// Drying-offs with the last yield, the date from the picker.
TEST(PaseoImportacion, SecadosConLaUltimaProduccion)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Secados.fin"));
    sembrarRebano();
    const QString archivo = importprueba::escribir(QStringLiteral("secados.csv"), "Hembra,Litros\nCanela,1.5\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("carga electrónica de secado"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaSecado*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblCabecera"))->text(), QStringLiteral("Seleccion Los Campos"));
        Paseo::tecla(Qt::Key_Down);  // "Hembra"
        Paseo::clic(v->combo("cboUltimaProduccion")->lineEdit());
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Litros"
        EXPECT_EQ(v->columna("cboUltimaProduccion"), 2);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    p.responder(importacion::kMensajeExito);
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
    p.pulsar(kCargaSecado);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(s.Fecha, 1, 10) || ' ' || c.Litros FROM Secado s JOIN ControlLechero c "
                                 "ON c.IDAnimal = s.IDAnimal WHERE s.IDAnimal = 1")).toString(),
              hoy + QStringLiteral(" 1.5"));
}


// Animals with their sire from the ribbon: one column chosen twice is
// refused with the window's three boxes and the window stays open; mended,
// the file loads, the window stays open for another load, and "Cancelar"
// closes it.
TEST(PaseoImportacion, AnimalesConGenealogiaLaVentanaQuedaAbierta)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Genealogia.fin"));
    const QString archivo =
        importprueba::escribir(QStringLiteral("genealogia.csv"), "ID,Sexo,Padre\r\n500,m,T500\r\n501,h,T500\r\n");
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    p.alAparecer(QStringLiteral("importar animales y genealogía"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaAnimalesGenerica*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Importar animales y genealogía"));
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(v->isVisible());
        EXPECT_EQ(v->tabDatosAnimal->tabText(0), QStringLiteral("Datos Básicos"));
        EXPECT_EQ(v->dpFechaDestete->Value().toDate(), QDate(1900, 1, 1));
        const auto elegir = [v](const char* combo, const QString& texto) {
            Paseo::clic(v->combo(combo)->lineEdit());
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(texto);
        };
        elegir("cboRazaPadre", QStringLiteral("Padre"));
        elegir("cboRazaMadre", QStringLiteral("Padre"));
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
        EXPECT_TRUE(v->isVisible());
        elegir("cboRazaPadre", importacion::kMarcador);
        elegir("cboRazaMadre", importacion::kMarcador);

        // The animal's number and sex with the arrow keys, as the columns
        // follow each other.
        Paseo::clic(v->combo("cboIdentificacion")->lineEdit());
        Paseo::tecla(Qt::Key_Down);  // "ID"
        for (int i = 0; i < 4; ++i)
            Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Sexo"
        EXPECT_EQ(v->combo("cboSexo")->currentText(), QStringLiteral("Sexo"));
        elegir("cboIDPadre", QStringLiteral("Padre"));
        Paseo::captura(QStringLiteral("importar-genealogia"), v);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
        EXPECT_TRUE(v->isVisible());
        Paseo::clicBoton(QStringLiteral("Cancelar"), v);
    });
    p.responder(QStringLiteral("Se repite el dato Padre"));
    p.responder(QStringLiteral("Se ha seleccionado el mismo valor en más de un combo."));
    p.responder(QStringLiteral("Error en campos seleccionados"));
    p.responder(importacion::kMensajeExito);
    p.pulsar(kCargaGenealogia);
    EXPECT_TRUE(p.esperarRespuestas());

    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(a.Nombre || ':' || a.Sexo || ':' || (a.IDPadre = t.IDAnimal), ' ') "
                                 "FROM Animales a, Animales t WHERE t.Nombre = 'T500' AND a.Nombre IN ('500', '501')"))
                  .toString(),
              QStringLiteral("500:0:1 501:-1:1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Presente || ' ' || Rep FROM Animales WHERE Nombre = 'T500'")).toString(),
              QStringLiteral("0 -1"));
}

// Animals by name from a workbook: the birth column chosen, the entry date
// left to its picker; the window closes after the load.
TEST(PaseoImportacion, AnimalesPorNombreDesdeUnLibro)
{
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    abrirFinca(p, QStringLiteral("Animales.fin"));
    QString logMostrado;
    importacion::VisorLog() = [&logMostrado](const QString& ruta) { logMostrado = ruta; };
    const QString archivo = importprueba::libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        worksheet_write_string(ws, 0, 0, "Nombre", nullptr);
        worksheet_write_string(ws, 0, 1, "Sexo", nullptr);
        worksheet_write_string(ws, 0, 2, "Nacimiento", nullptr);
        worksheet_write_string(ws, 1, 0, "Perla", nullptr);
        worksheet_write_string(ws, 1, 1, "H", nullptr);
        worksheet_write_string(ws, 1, 2, "2023-04-02", nullptr);
    });
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
    QPointer<frmCargaAnimales> ventana;
    p.alAparecer(QStringLiteral("carga electrónica de animales"), [&ventana](QWidget* w) {
        auto* v = qobject_cast<frmCargaAnimales*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        ventana = v;
        Paseo::tecla(Qt::Key_Down);  // "Nombre"
        for (int i = 0; i < 3; ++i)
            Paseo::tecla(Qt::Key_Tab);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);  // "Sexo"
        Paseo::clic(v->combo("cboFechaNacimiento")->lineEdit());
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Nacimiento"));
        EXPECT_EQ(v->columna("cboNombreAnimal"), 1);
        EXPECT_EQ(v->columna("cboSexo"), 2);
        EXPECT_EQ(v->columna("cboFechaNacimiento"), 3);
        Paseo::captura(QStringLiteral("importar-animales"), v);
        Paseo::clicBoton(QStringLiteral("Cargar"), v);
    });
    // "Fecha Último Parto" is not mapped: a new ewe without calvings has none
    // to give, so the file loads clean and no log opens. The window hid
    // itself for the load: the end message stands alone.
    p.alAparecer(QStringLiteral("mensaje de éxito"), [&ventana](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(m, nullptr) << w->metaObject()->className();
        EXPECT_EQ(m->text(), importacion::kMensajeExito);
        ASSERT_FALSE(ventana.isNull());
        EXPECT_FALSE(ventana->isVisible());
        Paseo::clicBoton(QStringLiteral("Aceptar"), m);
    });
    p.pulsar(kCargaAnimales);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT Sexo || ' ' || substr(Nacimiento, 1, 10) || ' ' || substr(FechaIngresoGranja, 1, 10) "
                                 "|| ' ' || CAST(MotivoDeIngreso AS INTEGER) FROM Animales WHERE Nombre = 'Perla'"))
                  .toString(),
              QStringLiteral("-1 2023-04-02 %1 6").arg(Reloj::Hoy().toString(Qt::ISODate)));
    EXPECT_TRUE(logMostrado.isEmpty());
    importacion::VisorLog() = {};
}

}  // namespace
