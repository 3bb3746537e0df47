#include "inventory/ReglasEmbrion.h"

#include "core/CParametrosVarios.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

namespace ReglasEmbrion {

QDate FechaCierre(db::Connection& c)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT max(Fecha) FROM EmbrionKardexInventario"));
    if (!v.isNull()) {
        const auto d = ReglasKardex::Dia(ReglasKardex::TextoFecha(v));
        if (d)
            return QDate(d->year(), d->month(), 1);
    }
    return QDate(1899, 12, 30);
}

bool EsModificable(db::Connection& c, const QString& fecha)
{
    if (fecha.trimmed().isEmpty())
        return true;
    const auto d = ReglasKardex::Dia(fecha);
    return d && *d >= FechaCierre(c);
}

std::optional<QDate> FechaInventario(db::Connection& c, qint64 idEmbrion, const QDate& dia)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT max(Fecha) FROM EmbrionKardexInventario WHERE IDEmbrion = ? "
                                               "AND Fecha < ?"),
                                {idEmbrion, dia.addDays(1)});
    if (v.isNull())
        return std::nullopt;
    return ReglasKardex::Dia(ReglasKardex::TextoFecha(v));
}

ParKardex ParInventario(db::Connection& c, qint64 idEmbrion, const QDate& dia)
{
    const auto f = FechaInventario(c, idEmbrion, dia);
    if (!f)
        return {};
    return ReglasKardex::Sumar(c,
                 QStringLiteral("SELECT sum(Valor), count(Valor) FROM EmbrionKardexInventario WHERE IDEmbrion = ? "
                                "AND Fecha >= ? AND Fecha < ?"),
                 {idEmbrion, *f, f->addDays(1)});
}

ParKardex ParEntradas(db::Connection& c, qint64 idEmbrion, const QDate& dia)
{
    const auto f = FechaInventario(c, idEmbrion, dia);
    QVariantList p{idEmbrion, dia.addDays(1)};
    if (f)
        p << *f;
    return ReglasKardex::Sumar(c,
                 QStringLiteral("SELECT sum(Valor), count(Valor) FROM EmbrionKardexEntrada WHERE IDEmbrion = ? "
                                "AND Fecha < ?%1")
                     .arg(f ? QStringLiteral(" AND Fecha >= ?") : QString()),
                 p);
}

double ValorPonderado(db::Connection& c, qint64 idEmbrion, const QDate& dia)
{
    const ParKardex i = ParInventario(c, idEmbrion, dia);
    const ParKardex e = ParEntradas(c, idEmbrion, dia);
    const double n = i.Cantidad + e.Cantidad;
    return n == 0 ? 0 : ReglasKardex::Redondear((i.Valor + e.Valor) / n, 2);
}

bool EmbrionesEnKardexActivo(db::Connection& c)
{
    try {
        return CParametrosVarios::EmbrionesEnKardex(c);
    } catch (const std::exception&) {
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
    const QString t = basFunciones::ValidarFechaCompleta(f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                                     : fecha.toString());
    if (!t.isEmpty())
        error += t.trimmed() + crLf;
    if (conValor && !(valor.toDouble() > 0))
        error += QStringLiteral("Debe ingresar el valor del embrión") + crLf;
    return error;
}

}  // namespace ReglasEmbrion
