/*
 * Keeps the treatments table on a connection the caller owns and must keep alive for as long as
 * the object. A record is loaded by number or filled in by hand, then saved by Guardar, which
 * decides between updating, inserting and adopting an existing entry. Separate from that record,
 * whole-table operations add the treatments that supply items lack and rename by text. Filas
 * applies its own checks to rows saved from a grid.
 */
#include "core/CListaPreventiva.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kTabla = QStringLiteral("ListaPreventiva");

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

void CListaPreventiva::Init(qint64 idPreventiva)
{
    AtraparErrores(QStringLiteral("Init"), QStringLiteral("CListaPreventiva"), [&] {
        auto st = m_c.prepare(
            QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva WHERE IDPreventiva = ?"));
        st.bindAll({idPreventiva});
        // An unknown number leaves both fields as they were and gives no sign of it; a caller can
        // tell by comparing IDPreventiva with the number asked for.
        if (st.next()) {
            IDPreventiva = st.value(0).toLongLong();
            DescripcionTratamiento = texto(st.value(1));
        }
    });
}

bool CListaPreventiva::Guardar(Alta alta)
{
    const QString procedimiento = m_procedimientoTrampa.isEmpty() ? QStringLiteral("Guardar") : m_procedimientoTrampa;
    const QString modulo = m_moduloTrampa.isEmpty() ? QStringLiteral("CListaPreventiva") : m_moduloTrampa;
    return AtraparErrores(procedimiento, modulo, [&] {
        const EscritorTabla::Valores texto{{QStringLiteral("DescripcionTratamiento"), DescripcionTratamiento}};
        // Null means either that no entry has the text or, with ComoEscrito, that nobody looked.
        const QVariant existe =
            alta == Alta::ComoEscrito
                ? QVariant()
                : m_c.scalar(QStringLiteral("SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = ? LIMIT 1"),
                             {DescripcionTratamiento});
        // With PorTexto, a loaded record is updated only if its text is already in the table.
        // Record 5 given a text no row has falls to the insert, takes the new number, and row 5
        // keeps its old text.
        if (IDPreventiva > 0 && (alta == Alta::ComoEscrito || !existe.isNull())) {
            EscritorTabla::Actualizar(m_c, kTabla, texto, QStringLiteral("IDPreventiva = ?"), {IDPreventiva});
        } else if (existe.isNull()) {
            IDPreventiva = Insertar(m_c, DescripcionTratamiento);
        } else {
            // A fresh record whose text exists leaves the entry alone.
            IDPreventiva = existe.toLongLong();
        }
    });
}

qint64 CListaPreventiva::Insertar(db::Connection& c, const QString& descripcion)
{
    return EscritorTabla::Insertar(c, kTabla, {{QStringLiteral("DescripcionTratamiento"), descripcion}});
}

bool CListaPreventiva::CrearElementosFaltantes()
{
    return AtraparErrores(QStringLiteral("CrearElementosFaltantes"), QStringLiteral("CListaPreventiva"), [&] {
        // shared_from_this needs a connection already held by a shared_ptr; one created on the
        // stack would throw here, inside the trap.
        db::Transaction t(m_c.shared_from_this());
        // One row per missing text, each with its own GUID and stamps.
        auto st = m_c.prepare(QStringLiteral(
            "SELECT DISTINCT b.Descripcion FROM ListaElementos AS b LEFT JOIN ListaPreventiva AS a "
            "ON a.DescripcionTratamiento = b.Descripcion WHERE a.IDPreventiva IS NULL AND b.Descripcion IS NOT NULL"));
        // The texts are gathered before the first insert because the query reads the table the
        // loop writes to. With items "Sal", "Sal" and "Yodo" and a treatment "Yodo", DISTINCT
        // leaves a single "Sal" to add.
        QStringList faltantes;
        while (st.next())
            faltantes << st.value(0).toString();
        // Inside the loop `t` is a text and hides the transaction; the commit after it means the
        // transaction again.
        for (const QString& t : faltantes)
            EscritorTabla::Insertar(m_c, kTabla, {{QStringLiteral("DescripcionTratamiento"), t}});
        t.commit();
    });
}

bool CListaPreventiva::ActualizarElemento(const QString& anterior, const QString& nuevo)
{
    const bool ok = AtraparErrores(QStringLiteral("ActualizarElemento"), QStringLiteral("CListaPreventiva"), [&] {
        EscritorTabla::Actualizar(m_c, kTabla, {{QStringLiteral("DescripcionTratamiento"), nuevo}},
                                  QStringLiteral("DescripcionTratamiento = ?"), {anterior});
    });
    // Renaming comes first: if the item already bears the new text, filling in first would add a
    // second treatment beside the one about to be renamed. The call stands left of && so that it
    // runs even when the rename failed.
    return CrearElementosFaltantes() && ok;
}

bool CListaPreventiva::Eliminar(const QString& descripcion)
{
    return AtraparErrores(QStringLiteral("Eliminar"), QStringLiteral("CListaPreventiva"), [&] {
        // The text as given, untrimmed; the column's own comparison.
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("DescripcionTratamiento = ?"), {descripcion});
    });
}

void CListaPreventiva::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QString texto = ValorFinal(c, fila, valores, QStringLiteral("DescripcionTratamiento")).toString().trimmed();
    if (texto.isEmpty())
        Rechazar(QStringLiteral("Debe ingresar la descripción del tratamiento."));
    // The row being saved is left out, so storing it again with its own text passes, while " SAL "
    // in another row blocks "Sal". A new row has no number yet, and -1 stands in for it.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM ListaPreventiva WHERE trim(DescripcionTratamiento) = ? COLLATE NOCASE_ES"
                                 " AND rowid <> ? LIMIT 1"),
                  {texto, fila.value_or(-1)})
             .isNull())
        Rechazar(QStringLiteral("Ya existe un tratamiento con la descripción \"%1\".").arg(texto));
}
