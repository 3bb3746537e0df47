// Walk: Datos → Importar → ITH. The farmer picks a comma-separated file and
// its header, puts two lists on one column (refused, nothing loaded), then
// loads it without the device column: every row is logged and the log opens.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "capture/import/CargaElectronica.h"
#include "capture/import/ImportFixtures.h"
#include "climate/import/frmCargaITHExcel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

using paseo::Paseo;

constexpr int kCargaITH = 1478;

// Works by keyboard alone. Home goes to the first entry whatever was chosen before, so posicion
// counts from the marker at 0. With this test's file, 1 is Disp, 2 Temp, 3 Hum and 4 Fecha.
void elegir(QComboBox* c, int posicion)
{
    c->setFocus();
    Paseo::tecla(Qt::Key_Home);
    for (int i = 0; i < posicion; ++i)
        Paseo::tecla(Qt::Key_Down);
}

// Only registers what to do when the file dialog and then the preview appear; nothing opens here.
// Call it before each pulsar(kCargaITH), since both windows come up during that press.
void abrirArchivo(Paseo& p, const QString& archivo)
{
    p.alAparecer(QStringLiteral("diálogo de abrir"), [archivo](QWidget*) {
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("vista previa"), [](QWidget*) { Paseo::clicBoton(QStringLiteral("Aceptar")); });
}

TEST(PaseoCargaITHExcel, UnaColumnaRepetidaYUnaCargaSinDispositivo)
{
    // Set before Paseo and the farm exist, so that whatever looks up the home folder from here on
    // finds a fresh temporary one.
    qputenv("HOME", testenv::newTempDir().toUtf8());
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("CargaITH.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    QString logMostrado;
    // The replaced viewer keeps the log's path instead of showing the log. It holds a reference to
    // a local of this test, which is why the last line puts an empty function back.
    importacion::VisorLog() = [&logMostrado](const QString& ruta) { logMostrado = ruta; };
    const QString archivo = importprueba::escribir(
        QStringLiteral("ith.csv"), "Disp,Temp,Hum,Fecha\r\n3,25,60,02/05/2024 10:00\r\n4,20,50,02/05/2024 10:00\r\n");
    const auto cuenta = [] { return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM RegistroITH")).toInt(); };

    abrirArchivo(p, archivo);
    p.alAparecer(QStringLiteral("carga ITH"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaITHExcel*>(w);
        ASSERT_NE(v, nullptr) << w->metaObject()->className();
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Carga ITH"));
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblCabecera"))->text(), QStringLiteral("Seleccione los campos"));
        // The marker plus the four header names of the file.
        EXPECT_EQ(v->combo("cboFecha")->count(), 5);
        // Each list opens on the marker and takes no typed text.
        for (const char* nombre : {"cboNumeroDispositivo", "cboTemperatura", "cboHumedad", "cboFecha"})
            EXPECT_EQ(v->combo(nombre)->currentText(), QStringLiteral("-------")) << nombre;
        // No entry starts with a letter of "Zona", so the key search of a plain list has nothing
        // to jump to either.
        v->combo("cboFecha")->setFocus();
        Paseo::escribir(QStringLiteral("Zona"));
        EXPECT_EQ(v->combo("cboFecha")->currentText(), QStringLiteral("-------"));
        // cboFecha stays on the marker here, yet the answers expected below speak only of the
        // repeated column.
        elegir(v->combo("cboNumeroDispositivo"), 1);
        elegir(v->combo("cboTemperatura"), 2);
        elegir(v->combo("cboHumedad"), 2);  // "Temp" again
        Paseo::captura(QStringLiteral("importar-ith"), v);
        // No default button: Enter in a column list loads nothing.
        v->combo("cboHumedad")->setFocus();
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        ASSERT_TRUE(v->isVisible());
        EXPECT_FALSE(v->cmdCargar->isDefault());
        Paseo::clic(v->cmdCargar);
    });
    // One click on cmdCargar brings two messages: the repeated column by itself, then the summary
    // that names it again.
    p.responder(QStringLiteral("Se repite el dato Temp"));
    p.responder(QStringLiteral("Se ha seleccionado el mismo valor en más de un combo.\nSe repite el dato Temp"));
    p.pulsar(kCargaITH);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(cuenta(), 0);

    abrirArchivo(p, archivo);
    p.alAparecer(QStringLiteral("carga ITH"), [](QWidget* w) {
        auto* v = qobject_cast<frmCargaITHExcel*>(w);
        ASSERT_NE(v, nullptr);
        // cboNumeroDispositivo is left on its marker, so both data rows lack a device although the
        // file has a Disp column.
        elegir(v->combo("cboTemperatura"), 2);
        elegir(v->combo("cboHumedad"), 3);
        elegir(v->combo("cboFecha"), 4);
        Paseo::clic(v->cmdCargar);
    });
    p.responder(importacion::kMensajeConErrores);
    p.pulsar(kCargaITH);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(cuenta(), 0);
    ASSERT_FALSE(logMostrado.isEmpty());
    // One entry for each of the two data rows; the header line adds none.
    EXPECT_EQ(QString::fromUtf8(importprueba::leer(logMostrado)).count(QStringLiteral("sin el dispositivo")), 2);
    importacion::VisorLog() = {};
}

}  // namespace
