// Walks: "Autodiagnóstico" (514) from the ribbon. The page posts itself from
// the program's browser window to a stand-in of the expert system's capture
// page on 127.0.0.1, which records what it receives and answers as told.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/AppPaths.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmNavegador.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "shell/frmPrincipal.h"
#include "webanalysis/PaginaSistemaExperto.h"
#include "webanalysis/frmSistemaExperto.h"

#include <QCheckBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocumentFragment>
#include <QTest>
#include <QWebEnginePage>

#include <map>

namespace {

using paseo::Paseo;
constexpr int kAutodiagnostico = 514;

// Fixes the program's clock at nine o'clock of the given day and frees it on destruction,
// whichever way the test ends.
class RelojFijo {
public:
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// The expert system's capture page, stood in on the loopback: one form post
// read whole (headers and Content-Length body), its fields decoded as the
// page's Latin-1, and the answer the test asks for.
class ServidorCaptura : public QObject {
public:
    // Bien and Error500 send the same whole page under a different status. Cortada announces 5000
    // bytes, sends just the short page and closes, so the browser is left with a body that ends
    // too early.
    enum Respuesta { Bien, Error500, Cortada };

    explicit ServidorCaptura(Respuesta r) : m_respuesta(r)
    {
        // Port 0 lets the system choose a free port; direccion() reads back which one it was.
        EXPECT_TRUE(m_servidor.listen(QHostAddress::LocalHost, 0));
        // The sockets live on the test's own thread, so a request is read while the test runs the
        // event loop, as in Paseo::esperar. The counters and fields below therefore need no lock.
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, hence the loop until
            // none is left.
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString direccion() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }
    // After this the port refuses connections and serverPort() gives 0, so direccion() has to be
    // read before the call.
    void cerrar() { m_servidor.close(); }

    // Counts the requests whose path is the capture page; the fields below keep what the latest of
    // them brought.
    int envios = 0;
    QString metodo, ruta, tipo;
    std::vector<std::pair<QString, QString>> campos;

private:
    // Called for each piece that arrives. It adds the piece to the socket's buffer and returns
    // until the blank line and the whole announced body are there, so one post is handled once
    // however the network cuts it.
    void leer(QTcpSocket* s)
    {
        QByteArray& b = m_buffers[s];
        b += s->readAll();
        const int fin = b.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        // The split at the line feed leaves a carriage return on each line, which trimmed() takes
        // off further down.
        const QList<QByteArray> lineas = b.left(fin).split('\n');
        qsizetype largo = 0;
        QString contenido;
        for (const QByteArray& l : lineas.mid(1)) {
            const QByteArray t = l.trimmed();
            // Header names have no fixed case, so the comparison is made in lower case and the
            // value is cut from the untouched line; 15 is the length of the name with its colon,
            // as 13 is for the content type.
            if (t.toLower().startsWith("content-length:"))
                largo = t.mid(15).trimmed().toLongLong();
            if (t.toLower().startsWith("content-type:"))
                contenido = QString::fromLatin1(t.mid(13).trimmed());
        }
        // The 4 is the blank-line mark itself: with the mark found at 300 and a body of 50 bytes,
        // the request is complete at 354.
        if (b.size() < fin + 4 + largo)
            return;
        const QList<QByteArray> peticion = lineas.value(0).trimmed().split(' ');
        // A browser may ask for other things by itself, such as an icon. Those get a 404 and do
        // not count as a send.
        if (peticion.value(1) != "/VeskSE/Captura.aspx") {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        ++envios;
        metodo = QString::fromLatin1(peticion.value(0));
        ruta = QString::fromLatin1(peticion.value(1));
        tipo = contenido;
        campos.clear();
        for (const QByteArray& par : b.mid(fin + 4, largo).split('&')) {
            const int igual = par.indexOf('=');
            // A plus becomes a space before the percent codes are undone. In the other order a
            // real plus, which travels as %2B, would turn into a space as well.
            auto decodificar = [](QByteArray x) {
                return QString::fromLatin1(QByteArray::fromPercentEncoding(x.replace('+', ' ')));
            };
            campos.emplace_back(decodificar(par.left(igual)), decodificar(par.mid(igual + 1)));
        }
        const QByteArray pagina = "<html><body><p id='respuesta'>Diagnostico recibido</p></body></html>";
        switch (m_respuesta) {
        case Bien:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(pagina.size()) +
                     "\r\nConnection: close\r\n\r\n" + pagina);
            break;
        case Error500:
            s->write("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: " +
                     QByteArray::number(pagina.size()) + "\r\nConnection: close\r\n\r\n" + pagina);
            break;
        case Cortada:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" +
                     pagina);
            break;
        }
        s->flush();
        // disconnectFromHost() lets the bytes still waiting go out before it closes, so the answer
        // is not lost.
        s->disconnectFromHost();
    }

    QTcpServer m_servidor;
    Respuesta m_respuesta;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};

// The fields the page holds, by name and unescaped value, in order.
std::vector<std::pair<QString, QString>> camposDeLaPagina()
{
    // The page is read back from the program's folder as Latin-1. The pattern can stop at the next
    // apostrophe because an apostrophe inside a value is written as a character reference; going
    // through an HTML fragment turns such references back into text.
    QFile f(AppPaths::programFolder() + QStringLiteral("/IndicadoresSistemaExperto.html"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QString>> r;
    auto it = QRegularExpression(QStringLiteral("<input type='hidden' name='([^']*)' value='([^']*)' />"))
                  .globalMatch(QString::fromLatin1(f.readAll()));
    while (it.hasNext()) {
        const auto m = it.next();
        r.emplace_back(m.captured(1), QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText());
    }
    return r;
}

// Counts the browser windows now loaded. The tests compare it with an earlier count, so windows
// already open do not matter.
int navegadores()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmNavegador*>(w) ? 1 : 0;
    return n;
}

class PaseoSistemaExperto : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = std::make_unique<Paseo>();
        ASSERT_TRUE(p->principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Autodiagnostico.fin"))));
        ASSERT_TRUE(p->esperarRespuestas());
        Paseo::asentar();
        db::Connection& c = fincaprueba::conexion();
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                 "VALUES ('Luna', -1, '2019-02-01', '2019-02-01', -1, -1)"));
        // Read straight after the insert, since the next insert on this connection replaces the
        // value.
        const qint32 luna = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        // Her entry row, as the record writes it.
        c.execute(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (?, '2019-02-01', 1)"),
                  {luna});
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, '2023-02-01', 0)"),
                  {luna});
        // The second recording falls 141 days after the calving and is the one expected in
        // txtLeche150Dias.
        c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                                 "(?, '2023-02-03', 2.5, -1), (?, '2023-06-22', 1.5, 0)"),
                  {luna, luna});
        c.execute(QStringLiteral("DELETE FROM ParamAnalisisAutomatico"));
        // The doubled apostrophe is SQL's way of writing one. Together with the tag it makes a
        // value that has to survive both the page's escaping and the form's encoding.
        c.execute(QStringLiteral("INSERT INTO ParamAnalisisAutomatico (IDParamAnalisisAutomatico, Nombre, Valor) VALUES "
                                 "(1, 'Materia seca carne', '3.5'), (3, 'Edad mercado', '120'), (4, 'Carga', '2'), "
                                 "(5, 'Area', '16'), (6, 'Peso adulto', 'O''Hara <b>')"));
        c.execute(QStringLiteral("UPDATE Categorias SET Maxima = 24 WHERE IDCategoria = 5"));
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
        // A criterion left over from earlier use. An accepted run without the filter must clear
        // it, while a cancelled one must leave it as it is; the tests check both.
        c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    }
    void TearDown() override
    {
        // The program goes first, then the address is emptied and plain HTTP is forbidden again
        // for the tests that follow.
        p.reset();
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionServicio"), QString());
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/PermitirHttpLocal"), false);
    }
    void servicio(const QString& direccion)
    {
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionServicio"), direccion);
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/PermitirHttpLocal"), true);
    }
    // The interval dialog: "Ver Filtro" left unticked, the proposed period
    // accepted with Enter from its first day.
    void aceptarIntervalo()
    {
        p->alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
            auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(d->chkFiltro->isChecked());
            Paseo::captura(QStringLiteral("autodiagnostico-intervalo"), d);
            Paseo::clic(d->Fecha1->editor());
            Paseo::tecla(Qt::Key_Return);
        });
    }
    std::unique_ptr<Paseo> p;
    // With the clock on this day the dialog proposes a period that starts on 2023-01-01, the date
    // expected later in FechasListados.
    RelojFijo reloj{QDate(2024, 1, 1)};
};

TEST_F(PaseoSistemaExperto, LaPaginaSeEnviaAlSistemaExpertoConCadaCampo)
{
    ServidorCaptura servidor(ServidorCaptura::Bien);
    servicio(servidor.direccion());
    aceptarIntervalo();
    p->pulsar(kAutodiagnostico);
    ASSERT_TRUE(p->esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return servidor.envios == 1; }, 30000));
    frmNavegador* ventana = ComandosSistemaExperto::UltimaVentana();
    ASSERT_NE(ventana, nullptr);
    auto* envio = ventana->findChild<EnvioSistemaExperto*>();
    ASSERT_NE(envio, nullptr);
    ASSERT_TRUE(Paseo::esperar([&] { return envio->estado() != EnvioSistemaExperto::Esperando; }, 30000));
    EXPECT_EQ(envio->estado(), EnvioSistemaExperto::Enviado) << envio->error().toStdString();

    db::Connection& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Inicial) FROM FechasListados")).toString(), QStringLiteral("2023-01-01"));
    EXPECT_EQ(servidor.metodo, QStringLiteral("POST"));
    EXPECT_EQ(servidor.ruta, QStringLiteral("/VeskSE/Captura.aspx"));
    EXPECT_TRUE(servidor.tipo.startsWith(QStringLiteral("application/x-www-form-urlencoded")));
    // Every field of the page arrives, in order, with its value.
    const auto pagina = camposDeLaPagina();
    // The count pins the page itself: 36 fields. Without it, two equally short lists would pass
    // the comparison that follows.
    EXPECT_EQ(pagina.size(), 4u + 4u + 28u);  // parameters 1, 3, 5 and 6; 4 has no field
    EXPECT_EQ(servidor.campos, pagina);
    std::map<QString, QString> recibido(servidor.campos.begin(), servidor.campos.end());
    EXPECT_EQ(recibido[QStringLiteral("txtTipoObjetivoProduccion")], QStringLiteral("1"));
    EXPECT_EQ(recibido[QStringLiteral("txtEdadMercadoDias")], QStringLiteral("120"));
    EXPECT_EQ(recibido[QStringLiteral("txtPesoAdultoPromedio")], QStringLiteral("O'Hara <b>"));
    EXPECT_EQ(recibido[QStringLiteral("txtEdadAptaMeses")], QStringLiteral("24."));
    // count() asks without adding; the square brackets used for the other fields would create the
    // name with an empty value.
    EXPECT_EQ(recibido.count(QStringLiteral("txtPesoEdadApta")), 0u);
    EXPECT_EQ(recibido[QStringLiteral("txtLeche150Dias")], QStringLiteral("1.5"));  // 141 days after calving

    EXPECT_EQ(ventana->windowTitle(), servidor.direccion());
    QMdiSubWindow* marco = WindowManager::marco(ventana);
    ASSERT_NE(marco, nullptr);
    EXPECT_TRUE(marco->isMaximized());
    EXPECT_TRUE(ventana->isVisible());
    // The expert system's answer is what the window shows.
    QString texto;
    bool leido = false;
    // The script's result comes later through the event loop, so the flag tells a page with no
    // text from an answer still on its way.
    ventana->webInforme->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                               [&](const QVariant& v) {
                                                   texto = v.toString();
                                                   leido = true;
                                               });
    ASSERT_TRUE(Paseo::esperar([&] { return leido; }));
    EXPECT_EQ(texto.trimmed(), QStringLiteral("Diagnostico recibido"));
    // A condition that is never true makes this a plain pause of 1500 ms, during which events keep
    // running.
    Paseo::esperar([&] { return false; }, 1500);  // the answer paints
    Paseo::captura(QStringLiteral("autodiagnostico-respuesta"), marco);
}

// "Ver Filtro" ticked: the report filter's criteria stay for the
// calculators; the filter dialog closed without finishing sends nothing.
TEST_F(PaseoSistemaExperto, ConVerFiltroLosCriteriosQuedanParaLosCalculos)
{
    ServidorCaptura servidor(ServidorCaptura::Bien);
    servicio(servidor.direccion());
    // Registered anew before each of the two presses. The click ticks the box, and Enter then
    // accepts the dialog from there.
    auto conFiltro = [this] {
        p->alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
            auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
            ASSERT_NE(d, nullptr);
            Paseo::clic(d->chkFiltro);
            EXPECT_TRUE(d->chkFiltro->isChecked());
            Paseo::tecla(Qt::Key_Return);
        });
    };
    conFiltro();
    p->alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) { Paseo::cerrar(w); });
    const int antes = navegadores();
    p->pulsar(kAutodiagnostico);
    ASSERT_TRUE(p->esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(navegadores(), antes);
    EXPECT_EQ(servidor.envios, 0);

    conFiltro();
    p->alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        QTabBar* barra = f->tabCualitativos;
        // The tab is found by its text, so the order of the tabs may change.
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == QStringLiteral("Sexo"))
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        // The next click goes by row number, so the row's text is checked first; otherwise another
        // item could be ticked unnoticed.
        ASSERT_EQ(f->lstIncluir->item(1)->text(), QStringLiteral("Hembras"));
        Paseo::clicCelda(f->lstIncluir, 1, 0);
        Paseo::tecla(Qt::Key_Space);
        Paseo::clic(f->cmdTerminar);
    });
    p->pulsar(kAutodiagnostico);
    ASSERT_TRUE(p->esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return servidor.envios == 1; }, 30000));
    // SetUp left Machos for the same item, so this also shows that the old criterion was replaced.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Valor FROM Filtro WHERE Item = 'Sexo'")).toString(),
              QStringLiteral("Hembras"));
    EXPECT_EQ(navegadores(), antes + 1);
}

// A send that fails is told as a failure, whatever the stand-in does.
TEST_F(PaseoSistemaExperto, UnEnvioFallidoSeMuestraComoFallo)
{
    const ServidorCaptura::Respuesta casos[] = {ServidorCaptura::Error500, ServidorCaptura::Cortada, ServidorCaptura::Bien};
    for (const auto respuesta : casos) {
        ServidorCaptura servidor(respuesta);
        const bool rechaza = respuesta == ServidorCaptura::Bien;  // the port closed: the connection is refused
        SCOPED_TRACE(rechaza ? "rechazada" : respuesta == ServidorCaptura::Error500 ? "500" : "cortada");
        // The address is taken while the port is still open; once closed, the server no longer
        // knows its port number.
        servicio(servidor.direccion());
        if (rechaza)
            servidor.cerrar();
        aceptarIntervalo();
        p->responder(QStringLiteral("No se pudo enviar el autodiagnóstico al sistema experto"));
        p->pulsar(kAutodiagnostico);
        ASSERT_TRUE(p->esperarRespuestas(40000));
        frmNavegador* ventana = ComandosSistemaExperto::UltimaVentana();
        ASSERT_NE(ventana, nullptr);
        auto* envio = ventana->findChild<EnvioSistemaExperto*>();
        ASSERT_NE(envio, nullptr);
        EXPECT_EQ(envio->estado(), EnvioSistemaExperto::Fallido);
        // The status code is named just for the answer that was refused with one. A cut body or a
        // refused connection must not mention a code.
        if (respuesta == ServidorCaptura::Error500)
            EXPECT_TRUE(envio->error().endsWith(QStringLiteral("el servidor respondió con el código 500."))) << envio->error().toStdString();
        else
            EXPECT_FALSE(envio->error().contains(QStringLiteral("código"))) << envio->error().toStdString();
        EXPECT_TRUE(ventana->windowTitle().endsWith(QStringLiteral("(no enviado)")));
        // Both answering cases received the whole post, so the failure there lies in the answer
        // and not in the sending.
        EXPECT_EQ(servidor.envios, rechaza ? 0 : 1);
        WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
        Paseo::asentar();
    }
}

// Cancel writes no page and opens no window; a calculator that fails is
// reported and nothing is posted.
TEST_F(PaseoSistemaExperto, CancelarOUnCalculoFallidoNoEnvianNada)
{
    ServidorCaptura servidor(ServidorCaptura::Bien);
    servicio(servidor.direccion());
    const QString ruta = AppPaths::programFolder() + QStringLiteral("/IndicadoresSistemaExperto.html");
    // An earlier run may have left the page in the program's folder; with it gone, the checks on
    // its existence speak of this run alone.
    QFile::remove(ruta);
    const int antes = navegadores();
    p->alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p->pulsar(kAutodiagnostico);
    ASSERT_TRUE(p->esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(navegadores(), antes);
    EXPECT_FALSE(QFile::exists(ruta));
    // The one row is the criterion from SetUp, which Cancel must not touch.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 1);

    // A broken event table: the milk calculator cannot read its dryings-off.
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE Secado RENAME TO SecadoRoto"));
    aceptarIntervalo();
    // The central handler's box, left: no box of the command's own follows.
    p->olvidarMensajes();
    p->responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    p->pulsar(kAutodiagnostico);
    ASSERT_TRUE(p->esperarRespuestas());
    Paseo::asentar();
    // The boxes are joined into one text, so a single search covers all of them.
    EXPECT_FALSE(p->mensajes().join(u'|').contains(QStringLiteral("No se pudo preparar"))) << p->mensajes().join(u'|').toStdString();
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE SecadoRoto RENAME TO Secado"));
    EXPECT_EQ(navegadores(), antes);
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(servidor.envios, 0);
}

}  // namespace
