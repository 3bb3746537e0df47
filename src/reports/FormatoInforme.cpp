#include "reports/FormatoInforme.h"

#include "core/db/SqlFunctions.h"

#include <QTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace FormatoInforme {

QString TextoNumero(double valor)
{
    if (valor == 0.0)
        return u"0"_s;  // no "-0"
    return QString::number(valor, 'g', 15);
}

double Redondear(double valor, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    // The scaled value is first cut to 12 significant digits so that 0.45 as
    // stored (0.4499999…) rounds up as written.
    const double escalado = std::stod(QString::number(std::fabs(valor) * escala, 'g', 12).toStdString());
    const double r = std::floor(escalado + 0.5) / escala;
    return valor < 0 ? -r : r;
}

QString Patron(const QVariant& valor, int decimales)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    if (!ok)
        return valor.toString();
    const double escala = std::pow(10.0, decimales);
    const double redondeado = Redondear(v, decimales);
    const qint64 unidades = qint64(std::llround(std::fabs(redondeado) * escala));
    const qint64 entero = unidades / qint64(escala);
    const qint64 fraccion = unidades % qint64(escala);
    QString texto = entero == 0 ? QString() : QString::number(entero);
    texto += u'.';
    if (fraccion != 0) {
        QString f = QString::number(fraccion).rightJustified(decimales, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        texto += f;
    }
    if (unidades != 0 && v < 0)
        texto.prepend(u'-');
    return texto;
}

QString FechaDiaMes(const QDate& fecha) { return db::formatDateTime(fecha, QTime(), u"dd-mmm-yyyy"); }

QString FechaMesDia(const QDate& fecha) { return db::formatDateTime(fecha, QTime(), u"mmm-dd-yyyy"); }

}  // namespace FormatoInforme
