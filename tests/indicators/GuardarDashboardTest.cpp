// The dashboard page's "Guardar": a page served from 127.0.0.1 with its
// script and image, shown in a listing window and saved complete through
// the browser, ends in the dashboards folder under the farm's name.

#include "indicators/ComandosDashboard.h"
#include "indicators/TableroGuardado.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/WebBrowser.h"
#include "listings/frmListado.h"
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Read and written by its owner, nothing for the group or others (rw-------).
bool soloDelUsuario(const QString& ruta)
{
    // Qt on Unix also reports the current user's own rights (the User flags), so the test masks
    // single flags instead of comparing the whole value.
    const QFileDevice::Permissions p = QFile::permissions(ruta);
    const auto otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                       | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Mode 0600 passes. 0644 fails on ReadGroup and ReadOther, and 0700 fails on ExeOwner.
    return (p & otros) == 0 && p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && !p.testFlag(QFileDevice::ExeOwner);
}

// A stand-in web server: the page, its script and its image.
class ServidorTablero {
public:
    ServidorTablero()
    {
        // A new QImage holds undefined pixels until it is filled, so the fill has to come before
        // the encoding into m_png.
        QImage imagen(4, 4, QImage::Format_RGB32);
        imagen.fill(Qt::darkGreen);
        QBuffer b(&m_png);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "PNG");
        // The socket is both sender and context of the inner connection, so its handler goes when
        // the socket does. The sockets belong to m_servidor.
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting clients, so the queue is
            // drained until it gives null.
            while (QTcpSocket* s = m_servidor.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { responder(s); });
        });
        // With no port given the system picks a free one, which url() reads back. A constructor
        // cannot use ASSERT, hence EXPECT.
        EXPECT_TRUE(m_servidor.listen(QHostAddress::LocalHost));
    }
    QString url(const QString& ruta) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_servidor.serverPort()).arg(ruta);
    }

private:
    // Answers one request once its header is whole, then closes the connection.
    void responder(QTcpSocket* s)
    {
        // TCP may deliver the header in pieces. The bytes pile up in m_pedido, and nothing is
        // answered until the blank line that ends the header has arrived.
        m_pedido += s->readAll();
        const int fin = m_pedido.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        const QByteArray linea = m_pedido.left(m_pedido.indexOf("\r\n"));
        m_pedido.clear();
        // "GET /tablero HTTP/1.1" gives "/tablero". A line without a second word gives an empty
        // path, which ends as a 404.
        const QByteArray ruta = linea.split(' ').value(1);
        QByteArray tipo = "text/html; charset=utf-8", cuerpo;
        if (ruta == "/tablero") {
            // The relative addresses of script and image resolve to /chart.js and /logo.png, the
            // other two paths served here.
            cuerpo = "<!DOCTYPE html><html><head><title>Tablero</title><script src=\"chart.js\"></script></head>"
                     "<body><h1 id=\"t\">Tablero</h1><img src=\"logo.png\"></body></html>";
        } else if (ruta == "/chart.js") {
            tipo = "application/javascript";
            cuerpo = "document.title = 'Tablero listo';";
        } else if (ruta == "/logo.png") {
            tipo = "image/png";
            cuerpo = m_png;
        }
        // An empty body marks an unknown path: /favicon.ico, for one, gets a 404 with
        // Content-Length 0.
        const QByteArray estado = cuerpo.isEmpty() ? "404 Not Found" : "200 OK";
        s->write("HTTP/1.1 " + estado + "\r\nContent-Type: " + tipo + "\r\nContent-Length: "
                 + QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo);
        // Qt sends what is still waiting to be written before it closes, so the body is not cut
        // short.
        s->disconnectFromHost();
    }

    QTcpServer m_servidor;
    QByteArray m_png;
    QByteArray m_pedido;
};

class GuardarDashboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed clock makes the stamp in the saved names predictable: 2024-01-31 15:30:45
        // becomes 20240131_153045.
        Reloj::Fijar(QDateTime(QDate(2024, 1, 31), QTime(15, 30, 45)));
        Dialogos::instalar(&dialogos);
        raiz = testenv::newTempDir();
        carpeta = raiz + QStringLiteral("/DashBoards");
        // The server never offers this script, so finding it beside the saved page shows that the
        // save put it there.
        QFile script(raiz + QStringLiteral("/fusioncharts.widgets.js"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("// charts");
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of the fixture, so it is withdrawn before that
        // member is destroyed.
        Dialogos::instalar(nullptr);
        Reloj::Liberar();
    }
    // Lists files and folders at every depth, relative to carpeta. QDirIterator promises no order,
    // so sorting is what lets two listings be compared.
    QStringList archivos() const
    {
        QStringList r;
        QDirIterator it(carpeta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << QDir(carpeta).relativeFilePath(it.next());
        r.sort();
        return r;
    }

    Dialogos::ScriptedDialogService dialogos;
    ServidorTablero servidor;
    QString raiz, carpeta;
};

TEST_F(GuardarDashboard, LaPaginaYSuCarpetaTomanElNombreDeLaGranja)
{
    basListados::frmListado l;
    l.Cargar(servidor.url(QStringLiteral("tablero")));
    ASSERT_TRUE(l.webListado->esperarCarga());
    CWebBrowserBehaviour guardar(carpeta, QStringLiteral("La Loma"), raiz + QStringLiteral("/fusioncharts.widgets.js"));
    QString hecho;
    // The click runs this lambda, and hecho takes the saved page's path, or an empty string when
    // nothing was saved.
    l.GuardarBehaviour = [&](WebBrowser* w) { hecho = guardar.Guardar(w); };

    // The path the scripted dialog will return. Its name differs from the farm's on purpose, so
    // any leftover of it can be detected below.
    dialogos.encolarRuta(carpeta + QStringLiteral("/Dashboard de la granja.htm"));
    l.cmdGuardar_Click();
    ASSERT_EQ(hecho, carpeta + QStringLiteral("/La Loma_20240131_153045.htm")) << archivos().join(u' ').toStdString();
    // The dialog offers the kind the failure message names.
    ASSERT_EQ(dialogos.solicitudes().size(), 1u);
    EXPECT_EQ(dialogos.solicitudes()[0].texto, QStringLiteral("Página web, completa (*.htm; *.html)|*.htm;*.html"));
    EXPECT_TRUE(TableroGuardado::MensajeFallo().contains(dialogos.solicitudes()[0].texto.section(u'|', 0, 0)));
    const QStringList todos = archivos();
    EXPECT_TRUE(todos.contains(QStringLiteral("La Loma_20240131_153045_files/fusioncharts.widgets.js")))
        << todos.join(u' ').toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("La Loma_20240131_153045_files/logo.png"))) << todos.join(u' ').toStdString();
    EXPECT_FALSE(todos.join(u' ').contains(QStringLiteral("Dashboard de la granja")));
    QFile f(hecho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(pagina.contains(QStringLiteral("Dashboard de la granja")));
    // Links inside the page may be percent-encoded, so the old name is looked for in both
    // spellings.
    EXPECT_FALSE(pagina.contains(QStringLiteral("Dashboard%20de%20la%20granja")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("La Loma_20240131_153045_files/"))) << pagina.toStdString();
    EXPECT_TRUE(soloDelUsuario(hecho));
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty()) << dialogos.textosMostrados().join(u'|').toStdString();

    // A cancelled dialog: the failure message, and nothing new.
    const QStringList antes = archivos();
    // No path is queued this time, which plays the part of the cancelled dialog. hecho still holds
    // the first save's path, so finding it empty proves it was set anew.
    l.cmdGuardar_Click();
    EXPECT_TRUE(hecho.isEmpty());
    EXPECT_EQ(archivos(), antes);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{TableroGuardado::MensajeFallo()});
}

// The farm's name that cannot be read at the save goes to the central
// handler under the save, step 1: leaving saves nothing and says nothing
// more, retrying reads it again, going on saves under no name.
TEST_F(GuardarDashboard, UnNombreQueNoSeLeeVaAlManejadorDelGuardado)
{
    fincaprueba::FincaAbierta finca;
    ASSERT_TRUE(CDatosFinca(finca.conexion()).Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    basListados::frmListado l;
    l.Cargar(servidor.url(QStringLiteral("tablero")));
    ASSERT_TRUE(l.webListado->esperarCarga());
    CWebBrowserBehaviour guardar(finca.conexion(), carpeta, raiz + QStringLiteral("/fusioncharts.widgets.js"));
    QString hecho;
    l.GuardarBehaviour = [&](WebBrowser* w) { hecho = guardar.Guardar(w); };
    // Each case pairs the answer given to the error handler with the path the save must return.
    // Going on without a name leaves only the underscore and the stamp.
    struct Caso {
        int respuesta;
        QString hecho;
    } casos[] = {
        {Dialogos::vbAbort, QString()},
        {Dialogos::vbRetry, carpeta + QStringLiteral("/La Loma_20240131_153045.htm")},
        {Dialogos::vbIgnore, carpeta + QStringLiteral("/_20240131_153045.htm")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // Hides the fixture's service with a new one for each case, so queues and shown texts
        // start empty.
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(c.respuesta);
        // Leaving never reaches the save dialog. A path queued for it would stay behind and fail
        // the colasVacias check.
        if (c.respuesta != Dialogos::vbAbort)
            dialogos.encolarRuta(carpeta + QStringLiteral("/Dashboard de la granja.htm"));
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("DatosFinca"));
            l.cmdGuardar_Click();
            // Copied out because rechazo ends with this block.
            informados = rechazo.informados;
        }
        EXPECT_EQ(hecho, c.hecho) << archivos().join(u' ').toStdString();
        EXPECT_EQ(informados, QStringList{QStringLiteral("CWebBrowserBehaviour.IFileBehaviour_Guardar")});
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 1);
        EXPECT_FALSE(dialogos.textosMostrados().contains(TableroGuardado::MensajeFallo()));
        EXPECT_TRUE(dialogos.colasVacias());
    }
    // Retrying and going on leave one page each, and leaving adds none. The _files folders do not
    // contain ".htm" in their names.
    EXPECT_EQ(archivos().filter(QStringLiteral(".htm")).size(), 2) << archivos().join(u' ').toStdString();

    // Only blanks come off the farm's name: a no-break space stays in the page's name.
    ASSERT_TRUE(CDatosFinca(finca.conexion()).Guardar(QStringLiteral("txtNomFinca"), QStringLiteral(" La Loma\u00A0 ")));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRuta(carpeta + QStringLiteral("/Dashboard de la granja.htm"));
    l.cmdGuardar_Click();
    EXPECT_EQ(hecho.toStdString(), (carpeta + QStringLiteral("/La Loma\u00A0_20240131_153045.htm")).toStdString());
}

}  // namespace
