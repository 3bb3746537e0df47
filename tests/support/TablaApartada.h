#pragma once

// A source of a report run taken away: `tabla` is renamed aside, so every
// statement that names it fails as a missing table. While it lives, each
// report to the central handler is heard as "number procedure step"; with
// `volverAlAvisar` the table is put back when the handler first hears of a
// missing table (a retry then finds it), else when this ends. Install a
// dialog service first: the handler asks it.

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace fincaprueba {

class TablaApartada {
public:
    TablaApartada(std::shared_ptr<db::Connection> c, QString tabla, bool volverAlAvisar)
        : m_c(std::move(c)), m_tabla(std::move(tabla)), m_volverAlAvisar(volverAlAvisar)
    {
        m_c->execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_apartada\"").arg(m_tabla));
        ControlErrores::setObservadorPaso([this](long numero, const QString& procedimiento, const QString&, int paso) {
            if (numero == ControlErrores::Err::Registro || numero == ControlErrores::Err::SinRegistroActual)
                return;
            avisos << QStringLiteral("%1 %2 %3").arg(numero).arg(procedimiento).arg(paso);
            if (m_volverAlAvisar && (numero == db::err::kInputTableNotFound || numero == db::err::kTableNotFound))
                volver();
        });
    }
    ~TablaApartada()
    {
        ControlErrores::setObservadorPaso({});
        volver();
    }
    TablaApartada(const TablaApartada&) = delete;
    TablaApartada& operator=(const TablaApartada&) = delete;

    void volver()
    {
        if (std::exchange(m_apartada, false))
            m_c->execute(QStringLiteral("ALTER TABLE \"%1_apartada\" RENAME TO \"%1\"").arg(m_tabla));
    }

    // "number procedure step" of each report the handler heard, the run's
    // silent end and log rows left out.
    QStringList avisos;

private:
    std::shared_ptr<db::Connection> m_c;
    QString m_tabla;
    bool m_volverAlAvisar;
    bool m_apartada = true;
};

}  // namespace fincaprueba
