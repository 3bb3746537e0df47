/*
 * Checks embryo ledger rows before they are written and reads the switch that ties embryos to the
 * supplies ledger. Both checks gather every fault into one text instead of stopping at the first,
 * so an empty result means the row passes.
 */
#include "inventory/ReglasEmbrion.h"

#include "core/CParametrosVarios.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

namespace ReglasEmbrion {

bool EmbrionesEnKardexActivo(db::Connection& c)
{
    try {
        return CParametrosVarios::EmbrionesEnKardex(c);
    } catch (const std::exception&) {
        // A setting that cannot be read counts as switched off.
        return false;
    }
}

QString ValidarFila(qint64 idEmbrion, qint64 idKardex, const QString& filaKardex, const QString& fecha, double valor)
{
    const QString crLf = QStringLiteral("\r\n");
    QString error;
    if (idEmbrion <= 0)
        error += QStringLiteral("Debe ingresar el embrión") + crLf;
    if (idKardex <= 0)
        error += QStringLiteral("Debe ingresar ") + filaKardex + crLf;
    error += basFunciones::ValidarFechaCompleta(fecha);
    // Written as a negation so that a NaN is refused along with zero and negatives.
    if (!(valor > 0))
        error += QStringLiteral("Debe ingresar el valor del embrión") + crLf;
    return error;
}

QString RevisarFilaGrilla(const QVariant& idEmbrion, const QVariant& fecha, const QVariant& valor, bool conValor)
{
    const QString crLf = QStringLiteral("\r\n");
    QString error;
    if (idEmbrion.isNull() || idEmbrion.toLongLong() <= 0)
        error += QStringLiteral("Debe ingresar el embrión") + crLf;
    const QDateTime f = db::toDateTime(fecha);
    // A cell that reads as a date is rewritten as day/month/year for the validator; anything else
    // goes as it stands, so the validator judges the original text.
    const QString t = basFunciones::ValidarFechaCompleta(f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                                     : fecha.toString());
    if (!t.isEmpty())
        error += t.trimmed() + crLf;
    if (conValor && !(valor.toDouble() > 0))
        error += QStringLiteral("Debe ingresar el valor del embrión") + crLf;
    return error;
}

}  // namespace ReglasEmbrion
