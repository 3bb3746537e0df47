// Walk: command 1433 on a farm without its web code, as a farmer meets it:
// the first-time notice, the farm's data asked for, then with the data
// complete the upload to the stand-in service and its result page.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/SecretosAusentes.h"
#include "support/ServidorHttpPrueba.h"

#include "core/CDatosFinca.h"
#include "core/AppPaths.h"
#include "core/ProgramSettings.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmBarra.h"
#include "listings/frmListado.h"
#include "multifarm/frmMultifinca.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

using namespace Qt::StringLiterals;
using paseo::Paseo;
using Respuesta = ServidorHttpPrueba::Respuesta;

// The progress windows shown while it lives, each by its label.
class BarrasMostradas : public QObject {
public:
    BarrasMostradas() { qApp->installEventFilter(this); }
    ~BarrasMostradas() override { qApp->removeEventFilter(this); }
    QStringList mensajes;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* b = qobject_cast<frmBarra*>(o))
                mensajes << b->lbMensaje->text();
        return false;
    }
};

class PaseoMultifinca : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        ProgramSettings::setValue(u"Multifinca/DireccionServicio"_s, servidor.base());
        ProgramSettings::setValue(u"Multifinca/ArchivoCertificados"_s, servidor.certificado());
    }
    void TearDown() override
    {
        ProgramSettings::setValue(u"Multifinca/DireccionServicio"_s, QString());
        ProgramSettings::setValue(u"Multifinca/ArchivoCertificados"_s, QString());
    }
    static void completar(db::Connection& c)
    {
        for (const auto& [control, valor] :
             std::vector<std::pair<QString, QString>>{{u"cboDepto"_s, u"Antioquia"_s}, {u"cboMpio"_s, u"Rionegro"_s},
                                                      {u"txtHectareas"_s, u"12"_s}, {u"cboExplotacion"_s, u"Leche"_s},
                                                      {u"txtAltura"_s, u"2100"_s}, {u"txtTempMax"_s, u"24"_s},
                                                      {u"txtTempMin"_s, u"9"_s}, {u"cboPais"_s, u"Colombia (57)"_s},
                                                      {u"txtAliasFinca"_s, u"la-loma"_s}, {u"txtPassword"_s, u"s3cr3ta"_s},
                                                      {u"txtLatitud"_s, u"6.1"_s}, {u"txtLongitud"_s, u"-75.4"_s}}) {
            c.execute(u"DELETE FROM DatosFinca WHERE Control = ?"_s, {control});
            c.execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"_s, {control, valor});
        }
    }
    // The web code's row there, empty: the farm window made it, no code yet.
    static void sinCodigo(db::Connection& c)
    {
        c.execute(u"DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s);
        c.execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', NULL)"_s);
        CDatosFinca::LiberarInstancia();
    }
    // The farm opened with its data complete and no web code yet.
    static db::Connection& abrirSinCodigo(Paseo& p, const QString& archivo)
    {
        EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(archivo)));
        EXPECT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        auto& c = fincaprueba::conexion();
        completar(c);
        sinCodigo(c);
        return c;
    }
    static frmMultifinca* ventanaResultado()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frmMultifinca*>(w); v && v->isVisible())
                return v;
        return nullptr;
    }

    std::mutex mutex;
    std::map<QByteArray, Respuesta> guion = {{"autenticacion", {202, "[]"}},
                                             {"multifincadatosfinca", {201, "[{\"dfdftxtCodigoWeb\":\"518\"}]"}}};
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& p) {
        std::lock_guard l(mutex);
        const auto it = guion.find(p.rutaSinConsulta().mid(1));
        return it == guion.end() ? Respuesta{201, "[]"} : it->second;
    }};
};

TEST_F(PaseoMultifinca, UnaFincaSinCodigoCompletaSusDatosYSeEnvia)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(u"Multifinca.fin"_s);
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    sinCodigo(c);

    // Incomplete data: the list, and nothing sent.
    p.responder(u"Va a sincronizar por primera vez"_s);
    p.responder(u"de su granja con los siguientes datos:\n- Departamento en que se ubica su granja"_s);
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(servidor.peticiones().empty());

    completar(c);
    sinCodigo(c);

    // A criterion an earlier listing left behind.
    c.execute(u"CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, "
              "Valor TEXT (255))"_s);
    c.execute(u"INSERT INTO Filtro (Subsistema, Item, Tipo, Valor) VALUES ('Poblacion', 'Sexo', 1, 'Macho')"_s);

    p.responder(u"Va a sincronizar por primera vez"_s);
    BarrasMostradas barras;
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return ventanaResultado() != nullptr; }));
    // One window for the indicator run, another for the uploads.
    EXPECT_EQ(barras.mensajes,
              QStringList({u"Buscando la conexión a Internet..."_s, u"Buscando la conexión a Internet..."_s}));
    // The criteria were emptied before the run; the summary left its one lactation row.
    EXPECT_EQ(c.scalar(u"SELECT group_concat(Subsistema || '/' || Item || '/' || Valor) FROM Filtro"_s).toString(),
              u"Produccion/Lactante/Seca/Lactante"_s);
    frmMultifinca* v = ventanaResultado();
    EXPECT_EQ(v->windowTitle(), u"Proceso Multifinca"_s);
    // A child window of the main window's area.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(v->parentWidget()), nullptr);
    Paseo::captura(u"multifinca-resultado"_s, v);

    const auto peticiones = servidor.peticiones();
    ASSERT_EQ(peticiones.size(), 12u);
    EXPECT_EQ(peticiones[0].cabecera("authorization"), "Basic " + QByteArray("0:la-loma:s3cr3ta").toBase64());
    EXPECT_EQ(peticiones[1].metodo, "POST");
    EXPECT_EQ(peticiones.back().cabecera("authorization"), "Basic " + QByteArray("518:la-loma:s3cr3ta").toBase64());
    EXPECT_EQ(c.scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s).toString(), u"518"_s);

    QFile pagina(QDir(AppPaths::programFolder()).filePath(u"MultifincaRest.htm"_s));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(pagina.readAll());
    EXPECT_TRUE(html.contains(u"name='dfdftxtCodigoWeb' value='518'"_s));
    EXPECT_TRUE(html.contains(u"/lista_grupos.php'"_s));
    // The password and its Base64 stay out of every box the walk met.
    for (const QString& m : p.mensajes()) {
        EXPECT_FALSE(m.contains(u"s3cr3ta"_s)) << m.toStdString();
        EXPECT_FALSE(m.contains(QString::fromLatin1(QByteArray("518:la-loma:s3cr3ta").toBase64())));
    }
    // Nor in the error log, a caption or a file the run left.
    secretos::ComprobarAusentes({u"s3cr3ta"_s, QString::fromLatin1(QByteArray("518:la-loma:s3cr3ta").toBase64()),
                                 QString::fromLatin1(QByteArray("0:la-loma:s3cr3ta").toBase64())},
                                c, p.mensajes(), {});
    v->close();
}

// A web code row holding Null is a farm without its code: the first-time
// notice and the multi-farm run, never the synchronisation window.
TEST_F(PaseoMultifinca, UnCodigoWebNuloEsUnaFincaSinCodigo)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(u"CodigoNulo.fin"_s)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    c.execute(u"DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s);
    c.execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', NULL)"_s);
    CDatosFinca::LiberarInstancia();

    p.responder(u"Va a sincronizar por primera vez"_s);
    p.responder(u"de su granja con los siguientes datos:\n- Departamento en que se ubica su granja"_s);
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(servidor.peticiones().empty());
}

// The result page cannot be written (a folder holds its name): that step
// ends silently, with no window and no box of its own.
TEST_F(PaseoMultifinca, UnaPaginaDeResultadoQueNoSeEscribeTerminaEnSilencio)
{
    const QString ruta = QDir(AppPaths::programFolder()).filePath(u"MultifincaRest.htm"_s);
    QFile::remove(ruta);
    ASSERT_TRUE(QDir().mkpath(ruta));
    Paseo p;
    abrirSinCodigo(p, u"SinPagina.fin"_s);
    p.responder(u"Va a sincronizar por primera vez"_s);
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    QDir(ruta).removeRecursively();
    EXPECT_EQ(ventanaResultado(), nullptr);
    EXPECT_EQ(servidor.peticiones().size(), 12u);
    for (const QString& m : p.mensajes())
        EXPECT_FALSE(m.contains(u"página de resultados"_s)) << m.toStdString();
}

TEST_F(PaseoMultifinca, UnEnvioFallidoSeDiceSinPaginaDeResultado)
{
    guion["multifincadatosfinca"] = {500, "caido"};
    Paseo p;
    db::Connection& c = abrirSinCodigo(p, u"Fallo.fin"_s);

    p.responder(u"Va a sincronizar por primera vez"_s);
    p.responder(u"El servicio multifinca no devolvió el código de la finca."_s);
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(ventanaResultado(), nullptr);
    // The check and the farm's data, nothing after them.
    EXPECT_EQ(servidor.peticiones().size(), 2u);
    EXPECT_EQ(c.scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s).toString(), QString());
}

// The indicator run fails on the farm (its table refuses the values): the
// central handler's box first, under the run's name; the chapters stay
// unsent, and why reaches the farmer's message and the log.
TEST_F(PaseoMultifinca, UnaCorridaFallidaDiceSuMotivoYLoRegistra)
{
    Paseo p;
    db::Connection& c = abrirSinCodigo(p, u"Corrida.fin"_s);
    c.execute(u"CREATE TRIGGER PruebaAcientoLleno BEFORE INSERT ON MultifincaAciento "
              "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"_s);

    const QString corrida = u"No se pudieron calcular los indicadores multifinca: "_s;
    p.responder(u"Va a sincronizar por primera vez"_s);
    p.responder(u"Error en los Datos Ingresados por el Usuario."_s, u"Omitir"_s);
    p.responder(u"No se pudo completar el envío multifinca: capítulo 1 (población), capítulo 2 (reproducción), "
                "capítulo 3 (producción), capítulo 5 (praderas)\n\n"_s + corrida);
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(ventanaResultado(), nullptr);
    for (const auto& peticion : servidor.peticiones())
        EXPECT_NE(peticion.ruta, "/multifincapoblacion");
    // The same reason in the box and, once, in the log.
    const QString registrado = c.scalar(u"SELECT group_concat(Descripcion, '|') FROM RegistroErrores "
                                        "WHERE Objeto = 'basMultifinca' AND Procedimiento = 'GenerarMultifinca'"_s)
                                   .toString();
    EXPECT_FALSE(registrado.isEmpty());
    EXPECT_FALSE(registrado.contains(u'|')) << registrado.toStdString();
    ASSERT_FALSE(p.mensajes().isEmpty());
    EXPECT_TRUE(p.mensajes().back().endsWith(u"\n\n"_s + corrida + registrado)) << p.mensajes().back().toStdString();
}

TEST_F(PaseoMultifinca, UnServicioQueCallaSobreTlsEsUnFalloSinSecretos)
{
    // The farm's data reach the service over TLS and it never answers: the
    // silence limit ends the request, nothing is sent under no code.
    guion["multifincadatosfinca"] = {201, "[{\"dfdftxtCodigoWeb\":\"518\"}]", "application/json",
                                     ServidorHttpPrueba::Falla::Colgar};
    ProgramSettings::setValue(u"Multifinca/SegundosSilencio"_s, 1);
    Paseo p;
    db::Connection& c = abrirSinCodigo(p, u"Silencio.fin"_s);

    secretos::CapturaStderr errores;
    p.responder(u"Va a sincronizar por primera vez"_s);
    // The request left without an answer reaches its trap first.
    p.responder(u"Error en los Datos Ingresados por el Usuario."_s, u"Omitir"_s);
    p.responder(u"El servicio multifinca no devolvió el código de la finca."_s);
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    const QByteArray salida = errores.texto();
    ProgramSettings::setValue(u"Multifinca/SegundosSilencio"_s, QVariant());
    EXPECT_EQ(ventanaResultado(), nullptr);
    const auto peticiones = servidor.peticiones();
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_EQ(peticiones[1].ruta, "/multifincadatosfinca");
    EXPECT_EQ(c.scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s).toString(), QString());
    // The body held the password: its record is gone with the send.
    EXPECT_FALSE(QFile::exists(QDir(AppPaths::programFolder()).filePath(u"RequestMultifinca.json"_s)));
    secretos::ComprobarAusentes({u"s3cr3ta"_s, QString::fromLatin1(QByteArray("0:la-loma:s3cr3ta").toBase64())}, c,
                                p.mensajes(), salida);
}

TEST_F(PaseoMultifinca, GenerarSubeLaFincaYAbreSuDashboard)
{
    // The dashboard service on the loopback, which the browser itself opens.
    guion["autenticacion"] = {200, "[]"};
    ServidorHttpPrueba tableros{[](const ServidorHttpPrueba::Peticion& pet) {
                                    if (pet.rutaSinConsulta() != "/login/externoVesk/bGEtbG9tYTpzM2NyM3Rh")
                                        return Respuesta{404, "no"};
                                    return Respuesta{200, "<!DOCTYPE html><html><head><title>Tablero la-loma</title>"
                                                          "</head><body><h1>Tablero</h1></body></html>",
                                                     "text/html; charset=utf-8"};
                                },
                                false};
    ASSERT_TRUE(tableros.iniciar()) << tableros.error().toStdString();
    ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, tableros.base());
    ProgramSettings::setValue(u"Multifinca/PermitirHttpLocal"_s, true);
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(u"Tablero.fin"_s)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    completar(c);
    c.execute(u"DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s);
    c.execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', '518')"_s);
    CDatosFinca::LiberarInstancia();

    p.responder(u"¿Está seguro que desea sincronizar el dashboard?"_s, u"Sí"_s);
    p.pulsar(529);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* tablero = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
            if (auto* l = qobject_cast<basListados::frmListado*>(sub->widget()); l && l->webListado->title() == u"Tablero la-loma"_s)
                tablero = l;
        return tablero != nullptr;
    }));
    EXPECT_EQ(tablero->windowTitle(), u"Dashboard de la granja"_s);
    Paseo::captura(u"dashboard-granja"_s, tablero);
    ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, QString());
    ProgramSettings::setValue(u"Multifinca/PermitirHttpLocal"_s, QVariant());

    // The whole upload, then the browser at the login page.
    const auto peticiones = servidor.peticiones();
    ASSERT_EQ(peticiones.size(), 12u);
    EXPECT_EQ(peticiones[1].metodo, "PUT");
    ASSERT_FALSE(tableros.peticiones().empty());
    EXPECT_EQ(tableros.peticiones().front().ruta, "/login/externoVesk/bGEtbG9tYTpzM2NyM3Rh");
    secretos::ComprobarAusentes({u"s3cr3ta"_s, u"bGEtbG9tYTpzM2NyM3Rh"_s}, c, p.mensajes(), {});
    tablero->close();
}

}  // namespace
