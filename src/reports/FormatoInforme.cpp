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
    // A whole number below 10^15 is its own digits in that form; the
    // general conversion costs many times the integer's.
    if (std::fabs(valor) < 1e15 && valor == std::trunc(valor))
        return QString::number(qint64(valor));
    return QString::number(valor, 'g', 15);
}

double Redondear(double valor, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    // The scaled value is first cut to 12 significant digits so that 0.45 as
    // stored (0.4499999…) rounds up as written. The digits are read back
    // without the C library's locale (a decimal comma would stop its reader
    // at the point), and a value below the normal doubles no longer makes
    // the reading throw. A whole number below 10^12 is its own 12 digits:
    // it skips the text, which cost most of a page's cell.
    double escalado = std::fabs(valor) * escala;
    if (!(escalado < 1e12 && escalado == std::floor(escalado))) {
        const QString cifras = QString::number(escalado, 'g', 12);
        char texto[32];
        const qsizetype n = std::min<qsizetype>(cifras.size(), sizeof texto);
        for (qsizetype i = 0; i < n; ++i)
            texto[i] = char(cifras.at(i).unicode());
        escalado = 0.0;
        std::from_chars(texto, texto + n, escalado);
    }
    const double r = std::floor(escalado + 0.5) / escala;
    return valor < 0 ? -r : r;
}

double LeerCifra(const QString& texto, bool* ok)
{
    // At most 15 significant digits and 22 decimals: the digits and the
    // power of ten are exact doubles, so their quotient is the correctly
    // rounded value the general reader gives too.
    const qsizetype n = texto.size();
    const QChar* c = texto.constData();
    qsizetype i = n > 0 && c[0] == u'-' ? 1 : 0;
    const qsizetype inicio = i;
    qint64 digitos = 0;
    int significativas = 0, decimales = 0;
    bool punto = false, sencilla = true;
    for (; i < n && sencilla; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= u'0' && u <= u'9') {
            digitos = digitos * 10 + (u - u'0');
            significativas += digitos != 0;
            decimales += punto;
            sencilla = significativas <= 15 && decimales <= 22;
        } else if (u == u'.' && !punto && i > inicio) {
            punto = true;
        } else {
            sencilla = false;
        }
    }
    sencilla = sencilla && i > inicio && c[n - 1] != u'.';
    if (!sencilla)
        return texto.toDouble(ok);
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double v = double(digitos) / kPotencias[decimales];
    if (ok)
        *ok = true;
    return inicio == 1 ? -v : v;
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
