#include "paddocks/TransferenciaPotreros.h"

#include "core/CDatosFinca.h"
#include "core/db/Connection.h"
#include "records/CTrazabilidad.h"

#include <QFileInfo>

namespace TransferenciaPotreros {

namespace {
QVariant valor(const CDatosFinca& finca, const QString& control)
{
    const QString v = finca.Valor(control);
    return v.trimmed().isEmpty() ? QVariant() : QVariant(v);
}
}  // namespace

Activacion ActualizarTrazabilidad(db::Connection& c, const QString& archivoFinca, const QDateTime& ahora)
{
    const CDatosFinca finca(c.shared_from_this());
    const CDatosFinca::Lugar lugar = finca.LugarDeLaFinca(c);
    const auto r = CTrazabilidad::RefrescarPresentes(
        c,
        {valor(finca, QStringLiteral("txtNomFinca")), QFileInfo(archivoFinca).fileName(), lugar.idDepartamento,
         lugar.idMunicipio, valor(finca, QStringLiteral("txtVereda"))},
        ahora);
    return {r.insertadas, r.actualizadas};
}

bool MismaFinca(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace TransferenciaPotreros
