#include "settings/ParametrosRegistro.h"

#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"

QVariant ParametrosRegistro::PonerPrefijos()
{
    const QString v = CParametrosVarios::Texto(*basFunciones::ConexionFinca(), QStringLiteral("ponerPrefijos")).trimmed();
    return v == QLatin1String("0") || v == QLatin1String("1") ? QVariant(v) : QVariant();
}

bool ParametrosRegistro::GuardarPonerPrefijos(bool poner)
{
    return CParametrosVarios::Instancia().GuardarParametro(QStringLiteral("ponerPrefijos"), poner ? QStringLiteral("1") : QStringLiteral("0"));
}

std::shared_ptr<adodb::Recordset> ParametrosRegistro::AbrirPrefijos()
{
    return FarmHandles::connection()->OpenRecordset(QStringLiteral("SELECT IDRaza, Prefijo, Modificado FROM Prefijo ORDER BY Prefijo"));
}

std::shared_ptr<adodb::Recordset> ParametrosRegistro::AbrirAnnos()
{
    return FarmHandles::connection()->OpenRecordset(QStringLiteral("SELECT Anno, Letra, Modificado FROM Anno ORDER BY Anno"));
}

std::shared_ptr<adodb::Recordset> ParametrosRegistro::AbrirRazas()
{
    return FarmHandles::connection()->OpenRecordset(QStringLiteral("SELECT IDRaza, Nombre, NombreCorto, Modificado FROM Razas"));
}

QList<QPair<qint64, QString>> ParametrosRegistro::Razas()
{
    QList<QPair<qint64, QString>> razas;
    db::Statement st = basFunciones::ConexionFinca()->prepare(QStringLiteral("SELECT IDRaza, Nombre FROM Razas ORDER BY Nombre"));
    while (st.next())
        razas.append({st.value(0).toLongLong(), st.value(1).toString()});
    return razas;
}

QString ParametrosRegistro::RazaEnUso(const QVariant& idRaza)
{
    if (idRaza.isNull())
        return {};
    auto c = basFunciones::ConexionFinca();
    const QVariant id = idRaza.toLongLong();
    if (!c->scalar(QStringLiteral("SELECT 1 FROM RazaAnimales WHERE ? IN (IDRaza1, IDRaza2, IDRaza3, IDRaza4) LIMIT 1"), {id}).isNull())
        return QStringLiteral("No se puede borrar la raza: hay animales de esa raza.");
    if (!c->scalar(QStringLiteral("SELECT 1 FROM Prefijo WHERE IDRaza = ? LIMIT 1"), {id}).isNull())
        return QStringLiteral("No se puede borrar la raza: tiene un prefijo de registro.");
    return {};
}
