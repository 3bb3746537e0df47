/*
 * Loads a table of names and values into m_valores, keyed by lower-cased name, and writes single
 * entries back. The constructors read the whole table at once; after that guardar changes one
 * entry at a time, first in the file and then in memory. escribir and reemplazarFila let errors
 * reach their caller, while cargar and guardar run under AtraparErrores and turn a failure into
 * flags or a false result.
 */
#include "CTablaNombreValor.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"

CTablaNombreValor::CTablaNombreValor(const Tabla& tabla) : m_tabla(tabla), m_deFincaAbierta(true)
{
    m_conexion = conexionFincaAbierta();
    cargar();
}

CTablaNombreValor::CTablaNombreValor(const Tabla& tabla, std::shared_ptr<db::Connection> conexion)
    : m_tabla(tabla), m_conexion(conexion)
{
    cargar();
}

CTablaNombreValor::CTablaNombreValor(const Tabla& tabla, std::shared_ptr<db::Connection> conexion,
                                     const TrampaLectura& trampa)
    : m_tabla(tabla), m_conexion(conexion)
{
    cargar(&trampa);
}

std::shared_ptr<db::Connection> CTablaNombreValor::conexionFincaAbierta()
{
    return FarmHandles::openFarmConnection();
}

std::shared_ptr<db::Connection> CTablaNombreValor::conexion() const
{
    // The object holds its connection weakly and does not keep the file open. Once it is gone, an
    // object made for the open farm asks for the current connection, while one made for a given
    // connection gets null.
    auto c = m_conexion.lock();
    if (!c && m_deFincaAbierta)
        c = conexionFincaAbierta();
    return c;
}

void CTablaNombreValor::cargar(const TrampaLectura* trampa)
{
    m_valores.clear();
    auto c = conexion();
    if (!c)
        return;
    Trampa t(trampa ? trampa->paso : 0);
    if (trampa && trampa->alFallar)
        t.antes = [trampa](const db::Error&) { trampa->alFallar(); };
    const ResultadoPaso r = AtraparErrores(trampa ? trampa->procedimiento : QStringLiteral("Class_Initialize"),
                                           trampa ? trampa->modulo : modulo(), [&] {
        // Cleared again inside the step so that it starts from empty however often the trap runs
        // it.
        m_valores.clear();
        db::Statement st = c->prepare(QStringLiteral("SELECT %1, Valor FROM %2")
                                          .arg(QLatin1String(m_tabla.clave), QLatin1String(m_tabla.nombre)));
        while (st.next()) {
            // Lower-casing gives "Imagen" and "IMAGEN" the same key. Rows without a name are
            // skipped, and a NULL Valor is kept as "".
            const QString clave = st.value(0).toString();
            if (!clave.isEmpty())
                m_valores.insert(clave.toLower(), st.value(1).toString());
        }
    }, t);
    m_lecturaFallida = !r;
    m_lecturaAbandonada = !r.siguio();
    if (m_lecturaFallida)
        m_valores.clear();  // half a table read is no setting of the farm's
}

void CTablaNombreValor::escribir(db::Connection& c, const Tabla& tabla, const QString& clave, const QVariant& v)
{
    // One row per name.
    const QString columna = QString::fromLatin1(tabla.clave);
    EscritorTabla::Guardar(c, QString::fromLatin1(tabla.nombre), {{columna, clave}}, {{QStringLiteral("Valor"), v}},
                           db::quoteIdentifier(columna) + QStringLiteral(" = ?"), {clave});
}

void CTablaNombreValor::reemplazarFila(db::Connection& c, const Tabla& tabla, const QString& clave, const QVariant& v)
{
    // One transaction covers both steps, so a failed write does not leave the name without a row.
    // The delete must come first: otherwise escribir would update the old row and the delete would
    // then remove it.
    db::Transaction t(c.shared_from_this());
    EscritorTabla::Borrar(c, QString::fromLatin1(tabla.nombre), db::quoteIdentifier(QString::fromLatin1(tabla.clave)) + QStringLiteral(" = ?"),
                          {clave});
    escribir(c, tabla, clave, v);
    t.commit();
}

bool CTablaNombreValor::guardar(const QString& procedimiento, const QString& clave, const QString& v, bool nuevaFila,
                                const QString& moduloTrampa)
{
    const bool ok = AtraparErrores(procedimiento, moduloTrampa.isEmpty() ? modulo() : moduloTrampa, [&] {
        auto c = conexion();
        // Thrown inside the step so that a missing connection is reported through the same trap as
        // a failed write.
        if (!c)
            throw db::Error(ControlErrores::Err::ObjetoNoEstablecido, QString::fromUtf8(m_tabla.sinFinca));
        if (nuevaFila)
            reemplazarFila(*c, m_tabla, clave, v);
        else
            escribir(*c, m_tabla, clave, v);
    });
    // Only after success, so memory never shows a value the file did not take.
    if (ok)
        recordar(clave, v);
    return ok;
}
