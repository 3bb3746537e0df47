// Walks: command 1433 as a farmer meets it, against the stand-in service:
// a farm with its web code synchronised in normal mode, and a new farm
// filled by a full download with the credentials typed.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/SecretosAusentes.h"
#include "support/ServicioSincronizacionPrueba.h"

#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/db/Connection.h"
#include "shell/frmPrincipal.h"
#include "sync/frmSincronizacionWeb.h"
#include "core/grid/Twips.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// A password no message or caption of the program could hold by chance.
const char kClave[] = "Cl4ve-Secreta";

// The password and the Basic credentials built from it.
QStringList secretosDeLaCorrida()
{
    // Both forms are needed for the leak check: HTTP Basic carries Base64 of user, colon and
    // password, so a logged header would give the password away without containing its plain text.
    return {QString::fromLatin1(kClave), QString::fromLatin1((QByteArray("finca1:") + kClave).toBase64())};
}

// Each test gets its own service instance with the program's settings pointed at it. The window is
// then driven as a user would drive it, and the checks read three places: the window, the farm's
// database and the list of requests the service received.
class PaseoSincronizacionWeb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service must be running before its address and certificate go into the settings. A
        // fatal failure here makes gtest skip the test body, so no walk runs without a service
        // behind it.
        ASSERT_TRUE(servicio.iniciar()) << servicio.error().toStdString();
        ProgramSettings::setValue(QStringLiteral("Sincronizacion/DireccionServicio"), servicio.base());
        ProgramSettings::setValue(QStringLiteral("Sincronizacion/ArchivoCertificados"), servicio.certificado());
    }
    // The settings are not part of the fixture, while the service is destroyed with it. Emptying
    // both keys keeps a later test from being sent to an address where nothing listens; gtest
    // calls this even when the body failed.
    void TearDown() override
    {
        ProgramSettings::setValue(QStringLiteral("Sincronizacion/DireccionServicio"), QString());
        ProgramSettings::setValue(QStringLiteral("Sincronizacion/ArchivoCertificados"), QString());
    }
    // The run inside the window: Ejecutar clicked, "Proceso finalizado" met.
    void ejecutar(Paseo& p, frmSincronizacionWeb* v)
    {
        // The answer is registered before the click because the closing box belongs to the run
        // itself and has to find its reply waiting.
        p.responder(QStringLiteral("Proceso finalizado"));
        Paseo::clic(v->cmdEjecutar());
        // Neither half is enough alone: enCurso() is also false before a run starts, and the bar's
        // 84 equals the number of rows in the list. A failed ASSERT leaves only this helper, so
        // the calling handler carries on after it.
        ASSERT_TRUE(Paseo::esperar([v] { return !v->enCurso() && v->ProgressBar1()->value() == 84; }));
    }
    // The count is of whole entries equal to the text, so the method, the resource and any query
    // string must be spelled in full; a bare "GET economia" would not match a request with
    // versions behind it.
    int cuantas(const QString& peticion) const { return int(servicio.resumen().count(peticion)); }

    // The 57 given here is the figure the tests later expect as versionActual in the requests and
    // as VersionUltimaDescarga in the bookkeeping; changing it means changing those expectations
    // too.
    ServicioSincronizacionPrueba servicio{QStringLiteral("finca1"), QString::fromLatin1(kClave), 57};
};

// One table, economia, fails on its first GET. The run has to log the failure, go on to the last
// row, fetch that table again and only then record its version.
TEST_F(PaseoSincronizacionWeb, UnaFincaConSuCodigoWebSeSincronizaYReintentaLaTablaQueFallo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Web.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    // Deleting before inserting leaves one row per control whether or not the template brought
    // one. The first element spells out std::pair so that the bare braces after it can take its
    // type.
    for (const auto& [control, valor] : {std::pair{"txtAliasFinca", "finca1"}, {"txtPassword", kClave}, {"txtCodigoWeb", "77"}}) {
        c.execute(QStringLiteral("DELETE FROM DatosFinca WHERE Control = ?"), {QString::fromLatin1(control)});
        c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"),
                  {QString::fromLatin1(control), QString::fromLatin1(valor)});
    }
    // The rows above went in by direct SQL, behind the back of CDatosFinca, so the instance it
    // holds is released before the window asks for the farm's data.
    CDatosFinca::LiberarInstancia();
    // The 500 is used up by one GET. The second GET of economia gets a normal answer, which is why
    // two requests are expected at the end and not one.
    servicio.programar("GET", QStringLiteral("economia"), {500, "caido"});

    // The handler is registered before the command is pressed, since the window appears as a
    // result of it. It captures by reference, so the locals must live until esperarRespuestas has
    // returned.
    p.alAparecer(QStringLiteral("frmSincronizacionWeb"), [&](QWidget* w) {
        auto* v = qobject_cast<frmSincronizacionWeb*>(w);
        ASSERT_NE(v, nullptr);
        // With a web code in the farm the user is fixed: the box shows the stored alias and cannot
        // be edited. A farm without one gets an enabled box, as the download walk checks.
        EXPECT_FALSE(v->txtUsuario()->isEnabled());
        EXPECT_EQ(v->txtUsuario()->text(), QStringLiteral("finca1"));
        EXPECT_EQ(v->txtPassword()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(v->lvwSincronizacion()->topLevelItemCount(), 84);
        EXPECT_EQ(v->lvwSincronizacion()->topLevelItem(0)->text(0), QStringLiteral("Lista Actividad Economía"));
        // The designed size and places, in twips.
        const auto twips = [](int x, int y, int an, int al) {
            // This form of QRect takes left, top, width and height. Each is converted by itself;
            // converting a right or bottom edge instead could round to another pixel.
            return QRect(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(an), Twips::toPixels(al));
        };
        EXPECT_EQ(v->size(), QSize(Twips::toPixels(14115), Twips::toPixels(9300)));
        // Equal minimum and maximum sizes are what makes a Qt window impossible to resize.
        EXPECT_EQ(v->minimumSize(), v->maximumSize());
        EXPECT_EQ(v->lvwSincronizacion()->geometry(), twips(120, 1320, 13815, 4335));
        EXPECT_EQ(v->txtUsuario()->geometry(), twips(2520, 5760, 2535, 400));
        EXPECT_EQ(v->cmdEjecutar()->geometry(), twips(12240, 5760, 1695, 375));
        // The captions carry no access key.
        EXPECT_EQ(v->cmdEjecutar()->text(), QStringLiteral("Ejecutar"));
        QStringList etiquetas;
        for (const QLabel* l : v->findChildren<QLabel*>())
            etiquetas << l->text();
        // QStringList::contains compares whole captions, so a label reading "&Usuario" would fail
        // here.
        EXPECT_TRUE(etiquetas.contains(QStringLiteral("Usuario"))) << etiquetas.join(u'|').toStdString();
        EXPECT_TRUE(etiquetas.contains(QStringLiteral("Password"))) << etiquetas.join(u'|').toStdString();
        EXPECT_EQ(v->txtLogErrores()->geometry(), twips(120, 6240, 13815, 2535));
        EXPECT_EQ(v->lvwSincronizacion()->columnWidth(4), Twips::toPixels(2000));
        Paseo::captura(QStringLiteral("sincronizacion-normal"), v);
        ejecutar(p, v);
        const QString log = v->txtLogErrores()->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral(
            "Se presentó un problema al descargar la información de la tabla Economia desde el servidor.")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Tabla Economía resincronizada."))) << log.toStdString();
        EXPECT_FALSE(log.contains(QString::fromLatin1(kClave)));
        // The button does not come back after a finished run, so one opening of the window gives
        // one run.
        EXPECT_FALSE(v->cmdEjecutar()->isEnabled());
        // The rows after the failed one ran.
        const QTreeWidgetItem* ultima = v->lvwSincronizacion()->topLevelItem(83);
        EXPECT_EQ(ultima->text(0), QStringLiteral("Gravilo Dispositivo"));
        Paseo::captura(QStringLiteral("sincronizacion-normal-fin"), v);
        // The multi-farm comparison follows the window and asks for the farm's data first.
        p.responder(QStringLiteral("Para proseguir con el análisis multifinca debe completar la información"));
        Paseo::cerrar(v);
    });
    // Capturing starts before the command so that whatever the run writes to stderr is part of the
    // text searched for the password.
    secretos::CapturaStderr errores;
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    secretos::ComprobarAusentes(secretosDeLaCorrida(), c, p.mensajes(), errores.texto());
    // Pastoreo and Gravilo GPS once more after the loop, in that order.
    const QStringList r = servicio.resumen();
    EXPECT_EQ(cuantas(QStringLiteral("GET pastoreo?versionDesde=-1&versionActual=57")), 1);
    EXPECT_GE(r.count(QStringLiteral("PUT pastoreo")), 1);
    // The check before this one makes sure of a PUT pastoreo, so its last index is at least 0. A
    // missing PUT gravilogps would give -1 and fail the comparison, so this proves both its
    // presence and its place.
    EXPECT_LT(r.lastIndexOf(QStringLiteral("PUT pastoreo")), r.lastIndexOf(QStringLiteral("PUT gravilogps")));
    EXPECT_EQ(cuantas(QStringLiteral("GET economia?versionDesde=-1&versionActual=57")), 2);
    // The first attempt answered 500, so a recorded 57 can only come from the retry.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = 'Economia'")).toInt(), 57);
}

// A step of the run that fails (the count of the bookkeeping after a
// refused authentication) goes to the central handler under the window's
// routine; told to leave, the run ends there with no box of its own, and
// the button stays disabled.
TEST_F(PaseoSincronizacionWeb, UnPasoFallidoVaAlManejadorYAnularTerminaSinOtraCaja)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("WebFalla.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    for (const auto& [control, valor] : {std::pair{"txtAliasFinca", "finca1"}, {"txtPassword", kClave}, {"txtCodigoWeb", "77"}}) {
        c.execute(QStringLiteral("DELETE FROM DatosFinca WHERE Control = ?"), {QString::fromLatin1(control)});
        c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"),
                  {QString::fromLatin1(control), QString::fromLatin1(valor)});
    }
    CDatosFinca::LiberarInstancia();
    // The refused authentication is what leads the run to the bookkeeping count, which then fails
    // because the table has been renamed.
    servicio.programar("GET", QStringLiteral("autenticacion"), {401, "{\"mensaje\":\"no\"}"});
    QStringList informes;
    p.alAparecer(QStringLiteral("frmSincronizacionWeb"), [&](QWidget* w) {
        auto* v = qobject_cast<frmSincronizacionWeb*>(w);
        ASSERT_NE(v, nullptr);
        // The count reads no column: the table is away for the run.
        c.execute(QStringLiteral("ALTER TABLE DatosCentralizacion RENAME TO DatosCentralizacionFuera"));
        // The observer writes into a local list, so it is taken off again inside this handler,
        // before the list can go out of scope.
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        Paseo::clic(v->cmdEjecutar());
        // The report is waited for together with the end of the run, because !enCurso() alone
        // already holds before the run has begun.
        ASSERT_TRUE(Paseo::esperar([&] { return !informes.isEmpty() && !v->enCurso(); }));
        Paseo::asentar();
        ControlErrores::setObservador(nullptr);
        // The table gets its name back before the window closes, since the command goes on from
        // there to the multi-farm comparison on the same farm.
        c.execute(QStringLiteral("ALTER TABLE DatosCentralizacionFuera RENAME TO DatosCentralizacion"));
        EXPECT_FALSE(v->cmdEjecutar()->isEnabled());
        EXPECT_EQ(v->ProgressBar1()->value(), 0);
        p.responder(QStringLiteral("Para proseguir con el análisis multifinca debe completar la información"));
        Paseo::cerrar(v);
    });
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    // The whole list is compared, so a second report, or one under another routine, fails as well.
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmSincronizacionWeb.cmdEjecutar_Click")});
    const QString mostrados = p.mensajes().join(u'|');
    EXPECT_FALSE(mostrados.contains(QStringLiteral("Credenciales no válidas"))) << mostrados.toStdString();
    EXPECT_FALSE(mostrados.contains(QStringLiteral("No se pudo realizar la conexión"))) << mostrados.toStdString();
    // filter() matches by substring, so a request with a query string counts too; one entry means
    // that the refused authentication was not tried again.
    EXPECT_EQ(servicio.resumen().filter(QStringLiteral("GET autenticacion")).size(), 1);
}

TEST_F(PaseoSincronizacionWeb, SinFincaElComandoCreaUnaYLaLlenaDesdeElServicio)
{
    servicio.poner(QStringLiteral("tema"),
                   QJsonObject{{QStringLiteral("guidTema"), QStringLiteral("7E3A0000-0000-4000-8000-000000000001")},
                               {QStringLiteral("descripcion"), QStringLiteral("Sanidad")}},
                   30);
    servicio.programar("GET", QStringLiteral("listaraza"), {500, "caido"});
    Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Descargada.fin"));
    p.alAparecer(QStringLiteral("save dialog"), [ruta](QWidget*) {
        Paseo::escribir(ruta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("frmSincronizacionWeb"), [&](QWidget* w) {
        auto* v = qobject_cast<frmSincronizacionWeb*>(w);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->txtUsuario()->isEnabled());
        // A blank user is refused before anything is sent.
        p.responder(QStringLiteral("Debe diligenciar el nombre de usuario."));
        Paseo::clic(v->cmdEjecutar());
        // The box must have been met and answered before the requests are counted, otherwise an
        // empty list would prove nothing.
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(servicio.peticiones().empty());
        // Blanks only are blank: a no-break space is a user, so the password is asked for.
        Paseo::clic(v->txtUsuario());
        Paseo::escribir(QStringLiteral("\u00A0"));
        p.responder(QStringLiteral("Debe diligenciar el password."));
        Paseo::clic(v->cmdEjecutar());
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(servicio.peticiones().empty());
        // The no-break space is invisible in the box and would stay in front of the typed name,
        // giving a user the service does not know.
        v->txtUsuario()->clear();
        Paseo::clic(v->txtUsuario());
        Paseo::escribir(QStringLiteral("finca1"));
        // Tab, not a click, leads to the password box, so the walk also depends on the tab order
        // from user to password.
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QString::fromLatin1(kClave));
        Paseo::captura(QStringLiteral("sincronizacion-descarga"), v);
        ejecutar(p, v);
        const QString log = v->txtLogErrores()->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Tabla Lista Raza resincronizada."))) << log.toStdString();
        Paseo::cerrar(v);
    });
    secretos::CapturaStderr errores;
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(FarmHandles::isFarmOpen());
    // The connection is taken only now because no farm was open before the command made one.
    auto& c = fincaprueba::conexion();
    secretos::ComprobarAusentes(secretosDeLaCorrida(), c, p.mensajes(), errores.texto());
    // The topics emptied before their download, then filled from the service.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaTemas")).toInt(), 1);
    // One bookkeeping row per table of the window's list, the retried one included.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion")).toInt(), 84);
    // The failed breeds were retried by full download, not by an upload.
    EXPECT_EQ(cuantas(QStringLiteral("GET listaraza?versionDesde=-1&versionActual=57")), 2);
    EXPECT_EQ(cuantas(QStringLiteral("POST listaraza")), 0);
}

// The new farm's name is used as typed: without an extension the file has
// none, and a name that exists gets the program's question only.
TEST_F(PaseoSincronizacionWeb, SinFincaElNombreEscritoEsElArchivo)
{
    Paseo p;
    const QString sinExtension = fincaprueba::nuevaRuta(QStringLiteral("SinExtension"));
    // The hourglass over the main window during the dialog, gone when the
    // synchronisation window opens.
    Qt::CursorShape enDialogo = Qt::ArrowCursor, enSincronizacion = Qt::WaitCursor;
    // Both cursor variables start with the opposite of what is expected, so a handler that never
    // ran would fail the checks after the command instead of passing by default.
    p.alAparecer(QStringLiteral("open dialog"), [sinExtension, &p, &enDialogo](QWidget* w) {
        enDialogo = p.principal().cursor().shape();
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Crear nueva finca en Veskarol"));
        // Qt asks about overwriting only in its save mode. In open mode the dialog accepts the
        // name in silence, which leaves the question about an existing file to the program.
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_TRUE(d->nameFilters().value(0).startsWith(QStringLiteral("Archivos de finca Veskarol")))
            << d->nameFilters().join(u'|').toStdString();
        Paseo::escribir(sinExtension);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("frmSincronizacionWeb"), [&p, &enSincronizacion](QWidget* w) {
        enSincronizacion = p.principal().cursor().shape();
        Paseo::cerrar(w);
    });
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(enDialogo, Qt::WaitCursor);
    EXPECT_EQ(enSincronizacion, Qt::ArrowCursor);
    ASSERT_TRUE(FarmHandles::isFarmOpen());
    // Both sides go through absoluteFilePath so that two spellings of one path compare equal.
    EXPECT_EQ(QFileInfo(FarmHandles::farmConnection()->path()).absoluteFilePath(), QFileInfo(sinExtension).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(sinExtension + QStringLiteral(".fin")));
}

TEST_F(PaseoSincronizacionWeb, SinFincaUnNombreQueExisteSoloLlevaLaPreguntaDelPrograma)
{
    Paseo p;
    const QString existente = fincaprueba::copiarPlantilla(QStringLiteral("Existente.fin"));
    p.alAparecer(QStringLiteral("open dialog"), [existente](QWidget*) {
        Paseo::escribir(existente);
        Paseo::tecla(Qt::Key_Return);
    });
    // Answering No leads to the second box and ends the command there: the existing file is
    // neither opened nor replaced, so no farm is open afterwards.
    p.responder(QStringLiteral(" ya existe"), QStringLiteral("No"));
    p.responder(QStringLiteral("Si desea abrir una finca, diríjase al menú Archivo - Abrir finca"));
    p.pulsar(1433);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(FarmHandles::isFarmOpen());
}

}  // namespace
