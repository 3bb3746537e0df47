#pragma once

// A read that fails once: every statement that reads `tabla` on the
// connection is refused by the engine (not authorised) until the central
// handler is told of a failure. The step that read fails, and whatever its
// caller does next on the strength of it can still run and be seen.
// Install a dialog service first: the handler asks it.

#include "core/ControlErrores.h"
#include "core/db/Connection.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <utility>

namespace fincaprueba {

class LecturaRechazada {
public:
    // With `columna`, only the reads of that column of `tabla` are refused.
    LecturaRechazada(db::Connection& c, QString tabla, QString columna = {})
        : LecturaRechazada(c, std::move(tabla), std::move(columna), SQLITE_READ)
    {
    }

protected:
    // Another action of the engine on `tabla` refused the same way.
    LecturaRechazada(db::Connection& c, QString tabla, QString columna, int accion)
        : m_c(c), m_tabla(std::move(tabla)), m_columna(std::move(columna)), m_accion(accion)
    {
        ControlErrores::setObservador([this](long, const QString& procedimiento, const QString& modulo) {
            m_activa = false;
            informados << modulo + u'.' + procedimiento;
        });
        sqlite3_set_authorizer(m_c.handle(), &autorizar, this);
    }

public:
    ~LecturaRechazada()
    {
        sqlite3_set_authorizer(m_c.handle(), nullptr, nullptr);
        ControlErrores::setObservador(nullptr);
    }
    LecturaRechazada(const LecturaRechazada&) = delete;
    LecturaRechazada& operator=(const LecturaRechazada&) = delete;

    // Module.procedure of each failure the handler was told of.
    QStringList informados;

private:
    static int autorizar(void* p, int accion, const char* tabla, const char* columna, const char*, const char*)
    {
        const auto* self = static_cast<const LecturaRechazada*>(p);
        if (self->m_activa && accion == self->m_accion && tabla
            && QString::fromUtf8(tabla).compare(self->m_tabla, Qt::CaseInsensitive) == 0
            && (self->m_columna.isEmpty()
                || (columna && QString::fromUtf8(columna).compare(self->m_columna, Qt::CaseInsensitive) == 0)))
            return SQLITE_DENY;
        return SQLITE_OK;
    }

    db::Connection& m_c;
    QString m_tabla;
    QString m_columna;
    int m_accion;
    bool m_activa = true;
};

// The creation of `tabla` refused once, the same way.
class CreacionRechazada : public LecturaRechazada {
public:
    CreacionRechazada(db::Connection& c, QString tabla)
        : LecturaRechazada(c, std::move(tabla), {}, SQLITE_CREATE_TABLE)
    {
    }
};

// The rows added to `tabla` refused once, the same way.
class InsercionRechazada : public LecturaRechazada {
public:
    InsercionRechazada(db::Connection& c, QString tabla) : LecturaRechazada(c, std::move(tabla), {}, SQLITE_INSERT) {}
};

// The rows of `tabla` changed in place refused once, the same way.
class ActualizacionRechazada : public LecturaRechazada {
public:
    ActualizacionRechazada(db::Connection& c, QString tabla)
        : LecturaRechazada(c, std::move(tabla), {}, SQLITE_UPDATE)
    {
    }
};

// The drop of the table `tabla` refused once, the same way.
class BorradoRechazado : public LecturaRechazada {
public:
    BorradoRechazado(db::Connection& c, QString tabla) : LecturaRechazada(c, std::move(tabla), {}, SQLITE_DROP_TABLE) {}
};

}  // namespace fincaprueba
