/*
 * Reads and writes single rows of LimiteElemento. Both lookups go through Cargar, which owns the
 * SELECT and copies the first row found into the public fields, so they differ just in the
 * condition and order they append. A lookup without a match changes no loaded field, so a search
 * for a reached limit should start from a fresh object, where IDLimiteElemento still at 0 means
 * none was found.
 */
#include "inventory/CLimiteElemento.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {
const QString kModulo = QStringLiteral("CLIMITEELEMENTO");
}

void CLimiteElemento::Cargar(const QString& procedimiento, const QString& sql, const QVariantList& p)
{
    AtraparErrores(procedimiento, kModulo, [&] {
        // The indexes read below follow this column order, so a column added or moved here has to
        // move there too.
        auto st = m_c.prepare(QStringLiteral("SELECT IDLimiteElemento, IDElemento, CantidadMinima, Creado, Modificado, "
                                             "GuidLimiteElemento FROM LimiteElemento ") +
                              sql);
        st.bindAll(p);
        if (!st.next())
            return;
        IDLimiteElemento = st.value(0).toLongLong();
        IDElemento = st.value(1).toLongLong();
        CantidadMinima = st.value(2).toDouble();
        Creado = st.value(3).toString();
        Modificado = st.value(4).toString();
        GuidLimiteElemento = st.value(5).toString();
    });
}

void CLimiteElemento::Init(qint64 idLimiteElemento)
{
    IDLimiteElemento = idLimiteElemento;
    Cargar(QStringLiteral("Init"), QStringLiteral("WHERE IDLimiteElemento = ?"), {idLimiteElemento});
}

void CLimiteElemento::ObtenerLimiteMayorOIgual(qint64 idElemento, double cantidad)
{
    // With limits 5, 10 and 20 and a quantity of 7, the rows 10 and 20 pass and 10 comes first;
    // with 25 no row passes. The ID settles equal minimums.
    Cargar(QStringLiteral("ObtenerLimiteMayorOIgual"),
           QStringLiteral("WHERE IDElemento = ? AND CantidadMinima >= ? ORDER BY CantidadMinima, IDLimiteElemento "
                          "LIMIT 1"),
           {idElemento, cantidad});
}

bool CLimiteElemento::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        const EscritorTabla::Valores v{{QStringLiteral("IDElemento"), IDElemento},
                                       {QStringLiteral("CantidadMinima"), CantidadMinima}};
        // An ID whose row is gone updates nothing and falls through to the insert, which replaces
        // it with the new row's ID.
        if (IDLimiteElemento > 0 &&
            EscritorTabla::Actualizar(m_c, QStringLiteral("LimiteElemento"), v, QStringLiteral("IDLimiteElemento = ?"),
                                      {IDLimiteElemento}) > 0)
            return;
        IDLimiteElemento = EscritorTabla::Insertar(m_c, QStringLiteral("LimiteElemento"), v);
    });
}
