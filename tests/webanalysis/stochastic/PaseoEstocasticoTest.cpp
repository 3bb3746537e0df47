// Walks: "Proyecciones" (516) from the ribbon against a stand-in of the
// stochastic service and its web application on 127.0.0.1 (plain http, as
// the test setting allows), which records every request, the sign-in of
// the report window included.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/ServidorHttpPrueba.h"

#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"
#include "listings/frmPeriodoProyeccion.h"
#include "listings/pipeline/EstadoListado.h"
#include "multifarm/frmMultifinca.h"
#include "shell/frmPrincipal.h"
#include "webanalysis/stochastic/frmEstocastico.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QPushButton>

#include <mutex>

namespace {

using paseo::Paseo;
using Respuesta = ServidorHttpPrueba::Respuesta;
constexpr int kProyecciones = 516;

// Pins the program's clock for as long as the object lives, at 9:00 on the given day, and releases
// it on destruction. The clock is set through static calls, so two of these alive at once would
// share it, and the first one destroyed would release it for both.
class RelojFijo {
public:
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// The values the progress window shows, caught as it appears.
class VigiaBarra : public QObject {
public:
    // Installed on the application object, the filter sees the events of every widget, so a
    // progress window is noticed without the test holding a pointer to it. It has to exist before
    // the run starts or the first Show is missed.
    VigiaBarra() { qApp->installEventFilter(this); }
    ~VigiaBarra() override { qApp->removeEventFilter(this); }
    std::vector<int> valores;
    int vistas = 0;

protected:
    // Only observes: it returns false in every case, so the event still reaches its widget.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* barra = qobject_cast<frmBarra*>(o); barra && !m_vistas.contains(barra)) {
                // Remembering the window keeps a second Show of the same one from counting it
                // again and connecting twice, which would double each value. The QPointer goes
                // null when the window is deleted, so a later window at the same address still
                // counts as new.
                m_vistas << barra;
                ++vistas;
                // valueChanged reports changes only, so the value already on the bar at Show is
                // stored by hand; it is the leading 0 of the expected list.
                valores.push_back(barra->ProgressBar1->value());
                // With this object as context, the connection ends when the watcher is destroyed,
                // even if the bar outlives it.
                connect(barra->ProgressBar1, &QProgressBar::valueChanged, this, [this, barra](int v) {
                    valores.push_back(v);
                    if (v == 40)
                        Paseo::captura(QStringLiteral("proyecciones-progreso"), barra);
                });
            }
        return false;
    }

private:
    QList<QPointer<frmBarra>> m_vistas;
};

// Picks the report windows out of all the loaded ones. Tests compare its size with a count taken
// beforehand instead of expecting an absolute number.
std::vector<frmMultifinca*> informes()
{
    std::vector<frmMultifinca*> r;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* m = qobject_cast<frmMultifinca*>(w))
            r.push_back(m);
    return r;
}

class PaseoEstocastico : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server must be listening before its base address is read further down for the
        // settings. If an assertion fails here the test body is skipped, but TearDown still runs,
        // with p possibly null.
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        p = std::make_unique<Paseo>();
        ASSERT_TRUE(p->principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Proyecciones.fin"))));
        ASSERT_TRUE(p->esperarRespuestas());
        Paseo::asentar();
        db::Connection& c = fincaprueba::conexion();
        c.execute(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('txtCodigoWeb', 'txtAliasFinca', 'txtPassword', "
                                 "'txtMailProp0', 'txtNomFinca')"));
        // The space, the ampersand and the plus sign are there to exercise the encoding of the
        // sign-in address: they must arrive as %20, %26 and %2B.
        c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', '518'), "
                                 "('txtAliasFinca', 'el cerro'), ('txtPassword', 'p&ss+1'), ('txtNomFinca', 'El Cerro')"));
        c.execute(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES ('Descarte', 'TD', 0.2), "
                                 "('Días abiertos', 'IPEHA', 10)"));
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                 "VALUES ('Luna', -1, '2019-02-01', '2019-02-01', -1, -1)"));
        const QString base = servidor.base();
        ProgramSettings::setValue(QStringLiteral("Estocastico/DireccionServicio"), base + QStringLiteral("service"));
        // The sign-in is expected under /web/, not /webservice/, so this value must keep its
        // "service" ending for the test to show that it is removed.
        ProgramSettings::setValue(QStringLiteral("Estocastico/DireccionAplicacion"), base + QStringLiteral("webservice"));
        ProgramSettings::setValue(QStringLiteral("Estocastico/DominioCorreo"), QStringLiteral("correo.test"));
        ProgramSettings::setValue(QStringLiteral("Estocastico/PermitirHttpLocal"), true);
    }
    void TearDown() override
    {
        // The main window goes first, while the server and the settings it was using are still in
        // place. The settings are then cleared because they are stored outside the fixture.
        p.reset();
        for (const char* k : {"Estocastico/DireccionServicio", "Estocastico/DireccionAplicacion", "Estocastico/DominioCorreo"})
            ProgramSettings::setValue(QString::fromLatin1(k), QString());
        ProgramSettings::setValue(QStringLiteral("Estocastico/PermitirHttpLocal"), false);
    }
    // The period dialog: the interval shown, its proposed dates accepted
    // with Enter from the first one.
    void aceptarPeriodo()
    {
        // Registers the answer and returns, so it has to be called before the command is pressed,
        // once for each run. An ASSERT inside the lambda leaves only the lambda, not the test.
        p->alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
            auto* d = qobject_cast<basListados::frmPeriodoProyeccion*>(w);
            ASSERT_NE(d, nullptr);
            Paseo::clic(d->cmdIntervalo);
            EXPECT_TRUE(d->Fecha1->isVisible());
            Paseo::captura(QStringLiteral("proyecciones-periodo"), d);
            Paseo::clic(d->Fecha1);
            Paseo::tecla(Qt::Key_Return);
        });
    }
    // Selects the sign-ins by path without the query, since the query carries the credentials. It
    // reads the server's list anew on each call, so it can be polled.
    std::vector<ServidorHttpPrueba::Peticion> ingresos() const
    {
        std::vector<ServidorHttpPrueba::Peticion> r;
        for (const auto& x : servidor.peticiones())
            if (x.rutaSinConsulta() == "/web/Account/LoginQuendo/")
                r.push_back(x);
        return r;
    }

    ServidorHttpPrueba servidor{[](const ServidorHttpPrueba::Peticion& x) {
        const QByteArray ruta = x.rutaSinConsulta();
        if (ruta == "/service/Token")
            return Respuesta{200, R"({"access_token":"t-9"})"};
        if (ruta == "/service/api/FincaIndicador/IndicadoresFincaRest/")
            return Respuesta{200, "[]"};
        if (ruta == "/web/Account/LoginQuendo/")
            return Respuesta{200, "<html><body><h1>Proyecciones de El Cerro</h1></body></html>", "text/html; charset=utf-8"};
        // Any path not matched above, Account/Register among them, succeeds with an empty object,
        // so a test learns of an unexpected request from the recorded list and not from an error.
        return Respuesta{200, "{}"};
    }, false};
    std::unique_ptr<Paseo> p;
    // Fixes the dates the dialog proposes: from 2024-01-15, the accepted interval ends one month
    // later, on 2024-02-15.
    RelojFijo reloj{QDate(2024, 1, 15)};
};

TEST_F(PaseoEstocastico, DosCorridasAbrenDosInformesFirmados)
{
    VigiaBarra vigia;
    const size_t antes = informes().size();
    aceptarPeriodo();
    p->pulsar(kProyecciones);
    ASSERT_TRUE(p->esperarRespuestas(60000));
    // The page is loaded by the browser on its own time, so its request is awaited separately from
    // the service's replies.
    ASSERT_TRUE(Paseo::esperar([&] { return ingresos().size() == 1; }, 30000));
    EXPECT_TRUE(p->mensajes().isEmpty()) << p->mensajes().join(u'|').toStdString();

    // The period accepted went to the service and to FechasListados.
    const auto todas = servidor.peticiones();
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_GE(todas.size(), 5u);
    EXPECT_EQ(todas[0].ruta, "/service/api/Account/Register");
    EXPECT_TRUE(todas[0].cuerpo.contains(R"("FechaInicial": "2024-01-15", "FechaFinal": "2024-02-15")"))
        << todas[0].cuerpo.toStdString();
    EXPECT_TRUE(todas[0].cuerpo.contains(R"("email": "518@correo.test")"));
    EXPECT_EQ(todas[3].metodo, "PUT");
    // This is the TD row inserted in SetUp, with 0.2 sent as text. Only the start is compared, so
    // other parameters may follow it.
    EXPECT_TRUE(todas[3].cuerpo.startsWith("[ {\"IdFinca\":\"518\", \"Sigla\":\"TD\", \"Valor\":\"0.2\"}"));
    // The progress window went through its steps and closed.
    EXPECT_EQ(vigia.vistas, 1);
    EXPECT_EQ(vigia.valores, (std::vector<int>{0, 10, 20, 40, 60, 80, 100}));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmBarra*>(w) && w->isVisible());

    // The report window signs in as the farm, "service" taken out.
    EXPECT_EQ(ingresos()[0].metodo, "GET");
    EXPECT_EQ(ingresos()[0].ruta,
              "/web/Account/LoginQuendo/?UserName=el%20cerro&Password=p%26ss%2B1&Email=518%40correo.test&RememberMe=true");
    frmMultifinca* ventana = ComandosEstocastico::UltimaVentana();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Damur Estocástico"));
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_NE(WindowManager::marco(ventana), nullptr);
    // The service's answer is what the window shows.
    QString texto;
    // runJavaScript delivers its result later through the callback, so the inner wait holds until
    // leido is set. The outer wait asks again while the page is still loading, when the body may
    // be missing or empty.
    ASSERT_TRUE(Paseo::esperar([&] {
        bool leido = false;
        ventana->webInforme->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                                   [&](const QVariant& v) {
                                                       texto = v.toString();
                                                       leido = true;
                                                   });
        Paseo::esperar([&] { return leido; });
        return texto.contains(QStringLiteral("Proyecciones de El Cerro"));
    }, 30000)) << texto.toStdString();
    // Nothing to go back to: the address with the credentials is not kept.
    EXPECT_FALSE(ventana->webInforme->history()->canGoBack());
    // The condition can't become true, which makes this a fixed pause of 1.5 seconds.
    Paseo::esperar([&] { return false; }, 1500);  // the page paints
    Paseo::captura(QStringLiteral("proyecciones-informe"), WindowManager::marco(ventana));

    // A second run opens a second window; the first stays.
    aceptarPeriodo();
    p->pulsar(kProyecciones);
    ASSERT_TRUE(p->esperarRespuestas(60000));
    ASSERT_TRUE(Paseo::esperar([&] { return ingresos().size() == 2; }, 30000));
    EXPECT_EQ(informes().size(), antes + 2);
    for (frmMultifinca* m : informes())
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Damur Estocástico"));
    // The last window must now be the new one; the count above has already shown that the first
    // was not reused.
    EXPECT_NE(ComandosEstocastico::UltimaVentana(), ventana);
}

// Cancelar ends the run silently and lowers the flag for the next one.
TEST_F(PaseoEstocastico, CancelarNoEnviaNada)
{
    const size_t antes = informes().size();
    p->alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
        auto* d = qobject_cast<basListados::frmPeriodoProyeccion*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdCancelar);
    });
    p->pulsar(kProyecciones);
    ASSERT_TRUE(p->esperarRespuestas());
    // Lets pending work run first, so that a late request or window would show up in the checks
    // below.
    Paseo::asentar();
    EXPECT_TRUE(servidor.peticiones().empty());
    EXPECT_TRUE(p->mensajes().isEmpty());
    EXPECT_EQ(informes().size(), antes);
    EXPECT_FALSE(basListados::estadoListado().bListadoCancelado);
}

// A farm without a web code is told to go through the multi-farm process
// first; nothing reaches the service.
TEST_F(PaseoEstocastico, SinCodigoWebSeAvisa)
{
    // Replaces the 518 from SetUp; a code of '0' counts as having none.
    fincaprueba::conexion().execute(QStringLiteral("UPDATE DatosFinca SET Valor = '0' WHERE Control = 'txtCodigoWeb'"));
    aceptarPeriodo();
    // The reply to the message is set up before the command is pressed, because the message
    // appears during the run.
    p->responder(QStringLiteral("Debe realizar el proceso de multifinca"));
    p->pulsar(kProyecciones);
    ASSERT_TRUE(p->esperarRespuestas());
    EXPECT_TRUE(servidor.peticiones().empty());
    EXPECT_TRUE(ingresos().empty());
}

}  // namespace
