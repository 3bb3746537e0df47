/*
 * Refreshes the traceability rows from the farm's own data and tells whether two paths name the
 * same farm file. The farm's name, file name, place and district are gathered first, then used to
 * open missing rows and rewrite the open ones.
 */
#include "paddocks/TransferenciaPotreros.h"

#include "core/basFunciones.h"
#include "core/CDatosFinca.h"
#include "core/db/Connection.h"
#include "records/CTrazabilidad.h"

#include <QFileInfo>

namespace TransferenciaPotreros {

namespace {
QVariant valor(const CDatosFinca& finca, const QString& control)
{
    const QString v = finca.Valor(control);
    // Blanks only, as the runtime's Trim: a tab is a value.
    return basFunciones::Trim(v).isEmpty() ? QVariant() : QVariant(v);
}
}  // namespace

Activacion ActualizarTrazabilidad(db::Connection& c, const QString& archivoFinca, const QDateTime& ahora,
                                  const CorrerPaso& correr)
{
    CTrazabilidad::DatosFinca datos;
    auto leer = [&] {
        const CDatosFinca finca(c.shared_from_this());
        const CDatosFinca::Lugar lugar = finca.LugarDeLaFinca(c);
        datos = {valor(finca, QStringLiteral("txtNomFinca")), QFileInfo(archivoFinca).fileName(), lugar.idDepartamento,
                 lugar.idMunicipio, valor(finca, QStringLiteral("txtVereda"))};
    };
    if (!correr) {
        leer();
        const auto r = CTrazabilidad::RefrescarPresentes(c, datos, ahora);
        return {r.insertadas, r.actualizadas};
    }
    Activacion a;
    // Each step runs only if the one before succeeded: without the data nothing is opened, and a
    // failed opening skips the rewriting. Counts of steps not reached stay 0.
    if (correr(2, leer) && correr(4, [&] { a.insertadas = CTrazabilidad::AbrirFaltantes(c, datos, ahora); }))
        correr(5, [&] { a.actualizadas = CTrazabilidad::ReescribirAbiertas(c, datos, ahora); });
    return a;
}

bool MismaFinca(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    // A canonical path is empty when the file does not exist; the absolute paths are compared
    // then, with symbolic links unresolved.
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace TransferenciaPotreros
