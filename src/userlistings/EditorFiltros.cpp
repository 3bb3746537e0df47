/*
 * Lists, creates, renames and deletes saved filters over one shared connection, and prepares
 * dates, table and state for working on criteria. Each write goes through a fresh
 * CFiltroPersonalizado given just the id or name it needs, so these methods carry no filter from
 * one call to the next.
 */
#include "userlistings/EditorFiltros.h"

#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "userlistings/FiltrosPersonalizados.h"

using namespace Qt::StringLiterals;

namespace personalizado {

EditorFiltros::EditorFiltros(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

QList<EditorFiltros::Fila> EditorFiltros::Filas()
{
    QList<Fila> r;
    AtraparErrores(u"AlistarRejillaFiltros"_s, u"frmFiltroPersonalizado"_s, [&] {
        // Emptying the list first means that a repeated run of this block would not duplicate
        // rows.
        r.clear();
        db::Statement st = m_c->prepare(
            u"SELECT IDFiltroPersonalizado, IFNULL(Nombre, '') FROM FiltroPersonalizado ORDER BY IDFiltroPersonalizado"_s);
        while (st.next())
            r.push_back({st.value(0).toInt(), st.value(1).toString()});
    }, 1);
    return r;
}

qint32 EditorFiltros::SiguienteNumero() { return CFiltroPersonalizado(m_c).ObtenerSiguienteID(); }

qint32 EditorFiltros::Crear(const QString& nombre)
{
    CFiltroPersonalizado f(m_c);
    f.Nombre = nombre;
    // 0 tells the caller that Agregar failed; otherwise the id is read from f after it.
    return f.Agregar() ? f.IDFiltroPersonalizado : 0;
}

bool EditorFiltros::Renombrar(qint32 id, const QString& nombre)
{
    CFiltroPersonalizado f(m_c);
    f.IDFiltroPersonalizado = id;
    return f.Renombrar(nombre);
}

bool EditorFiltros::Eliminar(qint32 id)
{
    CFiltroPersonalizado f(m_c);
    f.IDFiltroPersonalizado = id;
    return f.EliminarFiltroGuardado();
}

bool EditorFiltros::PrepararCriterios(basListados::EstadoListado& estado)
{
    const QDate hoy = Reloj::Ahora().date();
    basFunciones::GuardarFechasListados(hoy, QDate(1800, 1, 1), hoy);
    // The date range is already stored here; if the table fails, estado stays untouched.
    if (!basListados::GenerarTabla(m_c, 105))
        return false;
    estado.bGenerandoListado = true;
    return true;
}

}  // namespace personalizado
