#pragma once

// A source of a report run taken away while the run is heard.

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace informes {

// A source of a run taken away: a table renamed aside, or a view dropped
// (its text kept). The central handler's asks under `procedimiento` are
// heard as "number procedure step" and answered `respuesta`, a retry
// putting the source back first so that it is found; other routines' asks
// (the data step's) take the box's default.
class FuenteApartada {
public:
    FuenteApartada(std::shared_ptr<db::Connection> c, Dialogos::ScriptedDialogService& dialogos, QString nombre,
                   QString procedimiento, int respuesta)
        : m_c(std::move(c)), m_nombre(std::move(nombre))
    {
        m_vista = m_c->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"), {m_nombre})
                      .toString();
        m_c->execute(m_vista.isEmpty() ? QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_apartada\"").arg(m_nombre)
                                       : QStringLiteral("DROP VIEW \"%1\"").arg(m_nombre));
        ControlErrores::setObservadorPaso(
            [this, &dialogos, procedimiento, respuesta](long numero, const QString& p, const QString&, int paso) {
                if (p != procedimiento || numero == ControlErrores::Err::SinRegistroActual)
                    return;
                avisos << QStringLiteral("%1 %2 %3").arg(numero).arg(p).arg(paso);
                if (respuesta == Dialogos::vbRetry)
                    volver();
                dialogos.encolarRespuesta(respuesta);
            });
    }
    ~FuenteApartada()
    {
        ControlErrores::setObservadorPaso({});
        volver();
    }
    FuenteApartada(const FuenteApartada&) = delete;
    FuenteApartada& operator=(const FuenteApartada&) = delete;

    QStringList avisos;

private:
    void volver()
    {
        if (!std::exchange(m_apartada, false))
            return;
        m_c->execute(m_vista.isEmpty() ? QStringLiteral("ALTER TABLE \"%1_apartada\" RENAME TO \"%1\"").arg(m_nombre)
                                       : m_vista);
    }

    std::shared_ptr<db::Connection> m_c;
    QString m_nombre, m_vista;
    bool m_apartada = true;
};

}  // namespace informes
