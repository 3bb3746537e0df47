#pragma once

// A report run's statement made to fail, put to each answer of the central
// handler in turn: retried once the source is back (the clean run), retried
// then gone on past, gone on past (the run without that source), left (no
// table on the page, the stored figures untouched). Each ask is the run's
// own, at step 0.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace informes {

// `Corrida` holds the page and the stored figures; `correr(antes)` runs the
// report after `antes`. `sin` is the run without the source, `sinGuardar`
// the figures a run that stores nothing leaves (a `sin` with no page: the
// page need only hold its table).
template <class Corrida, class Correr>
void CadaRespuesta(const std::string& nombre, const QString& procedimiento, bool esGuardado,
                   const std::function<void()>& quitar, const std::function<void()>& reponer, Correr&& correr,
                   const Corrida& limpia, const Corrida& sin, const decltype(Corrida::guardado)& sinGuardar)
{
    const struct {
        const char* nombre;
        std::vector<int> respuestas;
        bool reponerAlPreguntar;
    } respuestas[] = {
        {"reintentar", {Dialogos::vbRetry}, true},
        {"reintentar y seguir", {Dialogos::vbRetry, Dialogos::vbIgnore}, false},
        {"seguir", {Dialogos::vbIgnore}, false},
        {"salir", {Dialogos::vbAbort}, false},
    };
    for (const auto& r : respuestas) {
        const std::string donde = nombre + ", " + r.nombre;
        bool puesta = false;
        QList<int> pasos;
        Corrida hecha;
        {
            ManejadorEscuchado manejador;
            for (int x : r.respuestas)
                manejador.responder(x);
            ControlErrores::setObservadorPaso([&](long, const QString&, const QString&, int paso) {
                pasos << paso;
                if (r.reponerAlPreguntar && !puesta) {
                    reponer();
                    puesta = true;
                }
            });
            hecha = correr(quitar);
            ControlErrores::setObservadorPaso(nullptr);
            EXPECT_TRUE(manejador.dialogos.colasVacias()) << donde;
            const QString aviso = QStringLiteral("%1 %2").arg(esGuardado ? 3317 : 3078).arg(procedimiento);
            EXPECT_EQ(manejador.avisos, QStringList(qsizetype(r.respuestas.size()), aviso))
                << donde << ": " << manejador.avisos.join(u',').toStdString();
        }
        EXPECT_EQ(pasos, QList<int>(qsizetype(r.respuestas.size()), 0)) << donde;
        if (!puesta)
            reponer();
        if (r.reponerAlPreguntar) {
            EXPECT_EQ(hecha.pagina, limpia.pagina) << donde;
            EXPECT_EQ(hecha.guardado, limpia.guardado) << donde;
        } else if (r.respuestas.back() == Dialogos::vbIgnore) {
            // A `sin` without a page: any page with its table.
            if (sin.pagina.isEmpty())
                EXPECT_FALSE(esPaginaSinTabla(hecha.pagina)) << donde;
            else
                EXPECT_EQ(hecha.pagina, sin.pagina) << donde;
            EXPECT_EQ(hecha.guardado, sin.guardado) << donde;
        } else {
            EXPECT_TRUE(esPaginaSinTabla(hecha.pagina)) << donde;
            EXPECT_EQ(hecha.guardado, sinGuardar) << donde;
        }
    }
}

}  // namespace informes
