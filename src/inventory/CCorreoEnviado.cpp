/*
 * Loads, stores and marks notice records of the CorreoEnviado table. Both loaders share Cargar and
 * copy at most one row into the public fields, which Guardar then writes back. Database work runs
 * inside the error trap, under the name of the operation that asked for it.
 */
#include "inventory/CCorreoEnviado.h"

#include "inventory/ReglasKardex.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {
const QString kModulo = QStringLiteral("CCORREOENVIADO");
}

void CCorreoEnviado::Cargar(const QString& procedimiento, const QString& sql, const QVariantList& p)
{
    AtraparErrores(procedimiento, kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT IDCorreoEnviado, IDLimiteElemento, Fecha, Enviado, TipoCorreo, "
                                             "Creado, Modificado, GuidCorreoEnviado FROM CorreoEnviado ") +
                              sql);
        st.bindAll(p);
        // With no row the fields keep what they held, so a caller can tell by IDCorreoEnviado
        // still being 0 on a fresh object.
        if (!st.next())
            return;
        IDCorreoEnviado = st.value(0).toLongLong();
        IDLimiteElemento = st.value(1).toLongLong();
        Fecha = ReglasKardex::TextoFecha(st.value(2));
        Enviado = st.value(3).toInt() != 0;
        TipoCorreo = st.value(4).toLongLong();
        Creado = st.value(5).toString();
        Modificado = st.value(6).toString();
        GuidCorreoEnviado = st.value(7).toString();
    });
}

void CCorreoEnviado::Init(qint64 idCorreoEnviado)
{
    IDCorreoEnviado = idCorreoEnviado;
    Cargar(QStringLiteral("Init"), QStringLiteral("WHERE IDCorreoEnviado = ?"), {idCorreoEnviado});
}

void CCorreoEnviado::ObtenerEnviadoPorLimiteElemento(qint64 idLimiteElemento)
{
    // Set before the read, so the object refers to this limit even when no notice is found.
    IDLimiteElemento = idLimiteElemento;
    Cargar(QStringLiteral("ObtenerEnviadoPorLimiteElemento"),
           QStringLiteral("WHERE IDLimiteElemento = ? AND Enviado <> 0 ORDER BY Fecha DESC, IDCorreoEnviado DESC "
                          "LIMIT 1"),
           {idLimiteElemento});
}

bool CCorreoEnviado::Guardar()
{
    const auto dia = ReglasKardex::Dia(Fecha);
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        const EscritorTabla::Valores v{{QStringLiteral("IDLimiteElemento"), IDLimiteElemento},
                                       {QStringLiteral("Fecha"), dia ? QVariant(*dia) : QVariant()},
                                       {QStringLiteral("Enviado"), Enviado ? -1 : 0},
                                       {QStringLiteral("TipoCorreo"), TipoCorreo}};
        // An update that touches no row falls through to the insert, which then gives the object a
        // new id.
        if (IDCorreoEnviado > 0 &&
            EscritorTabla::Actualizar(m_c, QStringLiteral("CorreoEnviado"), v, QStringLiteral("IDCorreoEnviado = ?"),
                                      {IDCorreoEnviado}) > 0)
            return;
        IDCorreoEnviado = EscritorTabla::Insertar(m_c, QStringLiteral("CorreoEnviado"), v);
    });
}

bool CCorreoEnviado::MarcarEnviados(qint64 idLimiteElemento, const QDate& dia)
{
    return AtraparErrores(QStringLiteral("MarcarEnviados"), kModulo, [&] {
        EscritorTabla::Actualizar(m_c, QStringLiteral("CorreoEnviado"), {{QStringLiteral("Enviado"), -1}},
                                  QStringLiteral("IDLimiteElemento = ? AND Fecha >= ? AND Fecha < ?"),
                                  {idLimiteElemento, dia, dia.addDays(1)});
    });
}
