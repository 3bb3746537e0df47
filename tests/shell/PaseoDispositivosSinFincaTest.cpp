// Walk: with no farm open the ribbon's "Dispositivos" group stays usable,
// and each of its commands runs as it does with a farm: every read of the
// farm it cannot make goes to the central handler under the routine whose
// trap holds it, and nothing breaks.
#include "support/Paseo.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/frmReportes.h"
#include "listings/pages/PaginaListado.h"
#include "shell/CommandDispatcher.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using paseo::Paseo;

TEST(PaseoDispositivosSinFinca, CadaComandoCorreYSusLecturasVanAlManejador)
{
    Paseo p;
    QStringList avisos;
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
        avisos << QStringLiteral("%1:%2:%3").arg(modulo, procedimiento).arg(numero);
    });
    // Every box the handler shows is backed out of (leave). The listing's
    // period dialog is accepted, which stores the period, and after its box
    // cancelled.
    int cajas = 0;
    p.aCualquierOtra([&](QWidget* w) {
        if (w->objectName() == QLatin1String("frmPeriodoProyeccion")) {
            Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
            Paseo::asentar();
            if (w->isVisible())
                Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
            return;
        }
        auto* m = qobject_cast<QMessageBox*>(w);
        EXPECT_TRUE(m && m->text() == QString::fromUtf8(ControlErrores::kTextoCaja))
            << (m ? m->text().toStdString() : w->metaObject()->className());
        ++cajas;
        Paseo::cerrar(w);
    });
    // The GPS maps' loads have no trap: their scale read fails the opening
    // under the command, and leaving it opens no window.
    const struct {
        int comando;
        const char* ventana;  // the window it would open, none for the listing
        const char* lectura;  // the first read it tells the handler of
    } casos[] = {
        {950, "frmCoordenadasPotrero", "frmPrincipal:mnuRePotrerosGPS_Click:91"},
        {951, "frmCoordenadasAnimal", "frmPrincipal:mnuReAnimalesGPS_Click:91"},
        {945, nullptr, "frmPeriodoProyeccion:cmdAceptar_Click:91"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comando);
        avisos.clear();
        cajas = 0;
        p.pulsar(caso.comando);
        Paseo::esperar([&] { return cajas > 0; }, 20000);
        Paseo::asentar();
        EXPECT_NE(p.principal().dispatcher()->ultimoResultado(), CommandDispatcher::Resultado::SinFinca);
        EXPECT_FALSE(p.mensajes().contains(CommandDispatcher::kMensajeSinFinca));
        EXPECT_GT(cajas, 0);
        ASSERT_FALSE(avisos.isEmpty());
        EXPECT_EQ(avisos.first(), QString::fromLatin1(caso.lectura)) << avisos.join(u'|').toStdString();
        if (caso.ventana) {
            EXPECT_FALSE(WindowManager::instancia().estaCargada(QString::fromLatin1(caso.ventana)));
        }
    }
    p.aCualquierOtra({});
    ControlErrores::setObservador({});
}


// The heat-detection listing with no farm: the period that cannot be
// stored is gone on past ("Omitir"); then each routine of the run tells the
// handler of each of its steps that reads the farm, under its own name and
// number, and "Omitir" takes the next: the table's copy (and its computed
// columns' start), the selection, the filter, the totals and the page, which
// ends in the listing's window over the page as far as written. "Anular" at
// the copy's first step ends that copy alone: the selection is asked next.
TEST(PaseoDispositivosSinFinca, LaDeteccionDeCelosOmitidaRecorreCadaPaso)
{
    const QStringList periodo = {QStringLiteral("frmPeriodoProyeccion:cmdAceptar_Click:91:0")};
    auto pasos = [](const char* procedimiento, std::initializer_list<int> numeros) {
        QStringList r;
        for (int n : numeros)
            r << QStringLiteral("basListados:%1:91:%2").arg(QLatin1String(procedimiento)).arg(n);
        return r;
    };
    const QStringList copia = pasos("GeneraTabla", {1, 2, 3, 4, 5, 7, 8}) + pasos("Calcular", {0, 0, 0, 0, 0, 0});
    const QStringList resto = pasos("GenerarSeleccionados", {0, 0, 0, 0, 0, 0}) +
                              pasos("FiltrarPersonalizado", {1, 2, 3, 4, 5, 6}) + pasos("LlenarTotales", {0}) +
                              pasos("ListHembrasVistasCelo", {2});
    const struct {
        const char* enLaCopia;  // the answer at the copy's first step
        QStringList esperados;
    } casos[] = {
        {"Omitir", periodo + copia + resto},
        {"Anular", periodo + copia.mid(0, 1) + resto},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.enLaCopia);
        Paseo p;
        QStringList avisos;
        ControlErrores::setObservadorPaso(
            [&](long numero, const QString& procedimiento, const QString& modulo, int paso) {
                avisos << QStringLiteral("%1:%2:%3:%4").arg(modulo, procedimiento).arg(numero).arg(paso);
            });
        p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
            Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
        });
        for (qsizetype i = 0; i < caso.esperados.size(); ++i)
            p.responder(QString::fromUtf8(ControlErrores::kTextoCaja),
                        i == 1 ? QString::fromLatin1(caso.enLaCopia) : QStringLiteral("Omitir"));
        p.pulsar(945);
        ASSERT_TRUE(p.esperarRespuestas()) << avisos.join(u'|').toStdString();
        basListados::frmListado* ventana = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            for (QWidget* w : WindowManager::instancia().cargadas())
                if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                    ventana = l;
            return ventana != nullptr;
        }));
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Hembras Vistas en Celo"));
        EXPECT_EQ(avisos, caso.esperados);
        // The page was begun and holds nothing of an earlier listing.
        QFile pagina(basListados::RutaInforme());
        ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pagina.readAll().isEmpty());
        ControlErrores::setObservadorPaso({});
        WindowManager::marco(ventana)->close();
    }
}

// With "&Ver Filtro" ticked and no farm, the run past the table's build
// shows the criteria wizard, as with a farm: cancelled, the run ends with no
// window; finished, the run goes on to the totals and the page.
TEST(PaseoDispositivosSinFinca, ConVerFiltroLaDeteccionDeCelosMuestraElAsistente)
{
    const struct {
        const char* boton;
        QPushButton* basListados::frmReportes::*miembro;
        bool ventana;
    } casos[] = {{"Cancelar", &basListados::frmReportes::cmdCancel, false},
                 {"Terminar", &basListados::frmReportes::cmdTerminar, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton);
        Paseo p;
        QStringList avisos;
        ControlErrores::setObservadorPaso(
            [&](long numero, const QString& procedimiento, const QString& modulo, int paso) {
                avisos << QStringLiteral("%1:%2:%3:%4").arg(modulo, procedimiento).arg(numero).arg(paso);
            });
        p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
            Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkFiltro")));
            Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
        });
        // The period that cannot be stored and the table's build, gone on past.
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        bool asistente = false;
        int cajas = 0;
        p.aCualquierOtra([&](QWidget* w) {
            if (auto* f = qobject_cast<basListados::frmReportes*>(w)) {
                asistente = true;
                Paseo::clic(f->*caso.miembro);
                return;
            }
            auto* m = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(m) << w->metaObject()->className();
            ++cajas;
            for (QAbstractButton* b : m->buttons())
                if (b->text() == QStringLiteral("Omitir"))
                    Paseo::clic(b);
        });
        const int antes = [] {
            int n = 0;
            for (QWidget* w : WindowManager::instancia().cargadas())
                if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                    ++n;
            return n;
        }();
        p.pulsar(945);
        ASSERT_TRUE(Paseo::esperar([&] { return asistente; }, 20000)) << avisos.join(u'|').toStdString();
        Paseo::asentar();
        Paseo::esperar([&] { return !p.principal().dispatcher()->ocupado(); }, 20000);
        Paseo::asentar();
        int despues = 0;
        basListados::frmListado* ventana = nullptr;
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible()) {
                ++despues;
                ventana = l;
            }
        EXPECT_EQ(despues - antes, caso.ventana ? 1 : 0) << avisos.join(u'|').toStdString();
        EXPECT_GE(avisos.size(), 2);
        EXPECT_EQ(avisos.mid(0, 2), (QStringList{QStringLiteral("frmPeriodoProyeccion:cmdAceptar_Click:91:0"),
                                                 QStringLiteral("basListados:GeneraTabla:91:1")}));
        // Cancelled, no totals and no page; finished, both, in that order.
        EXPECT_EQ(avisos.mid(avisos.size() - 2) == (QStringList{QStringLiteral("basListados:LlenarTotales:91:0"),
                                                               QStringLiteral("basListados:ListHembrasVistasCelo:91:2")}),
                  caso.ventana)
            << avisos.join(u'|').toStdString();
        p.aCualquierOtra({});
        ControlErrores::setObservadorPaso({});
        if (ventana && caso.ventana)
            WindowManager::marco(ventana)->close();
    }
}

}  // namespace
