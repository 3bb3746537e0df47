#include "reports/FormatoInforme.h"

#include "core/db/SqlFunctions.h"

#include <QTime>

#include <algorithm>
#include <charconv>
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
    // stored (0.4499999…) rounds up as written. The digits are read back
    // without the C library's locale (a decimal comma would stop its reader
    // at the point), and a value below the normal doubles no longer makes
    // the reading throw.
    const QString cifras = QString::number(std::fabs(valor) * escala, 'g', 12);
    char texto[32];
    const qsizetype n = std::min<qsizetype>(cifras.size(), sizeof texto);
    for (qsizetype i = 0; i < n; ++i)
        texto[i] = char(cifras.at(i).unicode());
    double escalado = 0.0;
    std::from_chars(texto, texto + n, escalado);
    const double r = std::floor(escalado + 0.5) / escala;
    return valor < 0 ? -r : r;
}

QString Patron(const QVariant& valor, int decimales)
{
    return PatronNumerico(valor, u"#."_s + QString(decimales, u'#'));
}

QString PatronNumerico(const QVariant& valor, QStringView patron)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    if (!ok)
        return valor.toString();
    const qsizetype punto = patron.indexOf(u'.');
    const QStringView parteEntera = punto < 0 ? patron : patron.left(punto);
    const QStringView parteDecimal = punto < 0 ? QStringView() : patron.mid(punto + 1);
    const int decimales = int(parteDecimal.count(u'0') + parteDecimal.count(u'#'));
    const int decimalesFijos = int(parteDecimal.count(u'0'));
    const int enterosFijos = int(parteEntera.count(u'0'));
    const bool agrupar = parteEntera.contains(u',');

    const double escala = std::pow(10.0, decimales);
    const qint64 unidades = qint64(std::llround(std::fabs(Redondear(v, decimales)) * escala));
    const qint64 entero = unidades / qint64(escala);
    const qint64 fraccion = unidades % qint64(escala);

    QString digitos = entero == 0 ? QString() : QString::number(entero);
    if (digitos.size() < enterosFijos)
        digitos = digitos.rightJustified(enterosFijos, u'0');
    if (agrupar)
        for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
            digitos.insert(i, u',');
    QString texto = digitos;
    if (punto >= 0) {
        // A count reads "9", not "9.", and a fraction "0.5", not ".5".
        if (texto.isEmpty())
            texto = u"0"_s;
        QString f = decimales > 0 ? QString::number(fraccion).rightJustified(decimales, u'0') : QString();
        while (f.size() > decimalesFijos && f.endsWith(u'0'))
            f.chop(1);
        if (!f.isEmpty())
            texto += u'.' + f;
    }
    if (unidades != 0 && v < 0)
        texto.prepend(u'-');
    return texto;
}

QString FechaDiaMes(const QDate& fecha) { return db::formatDateTime(fecha, QTime(), u"dd-mmm-yyyy"); }

QString FechaMesDia(const QDate& fecha) { return db::formatDateTime(fecha, QTime(), u"mmm-dd-yyyy"); }

QDate LeerFechaMesDia(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(u'-');
    if (partes.size() != 3 || partes[1].size() != 2 || partes[2].size() != 4)
        return {};
    bool diaBien = false, anioBien = false;
    const int dia = partes[1].toInt(&diaBien), anio = partes[2].toInt(&anioBien);
    if (!diaBien || !anioBien)
        return {};
    // The month names are the formatter's own.
    for (int mes = 1; mes <= 12; ++mes)
        if (db::formatDateTime(QDate(2000, mes, 1), QTime(), u"mmm").compare(partes[0], Qt::CaseInsensitive) == 0)
            return QDate(anio, mes, dia);  // invalid for a day the month lacks
    return {};
}

}  // namespace FormatoInforme
