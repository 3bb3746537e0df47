#include "basFunciones.h"

#include "ControlErrores.h"
#include "Reloj.h"
#include "VariablesGlobales.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace basFunciones {

namespace {

const QString kModulo = QStringLiteral("basFunciones");

// 1..12 for a Spanish or English month name or abbreviation; 0 otherwise.
int mesPorNombre(QString nombre)
{
    nombre = nombre.toLower();
    if (nombre.endsWith(QLatin1Char('.')))
        nombre.chop(1);
    nombre.replace(QChar(0x00E9), QLatin1Char('e'));  // "setiembre", accents not required
    static const std::array<QStringList, 12> kNombres = {{
        {"ene", "enero", "jan", "january"},
        {"feb", "febrero", "february"},
        {"mar", "marzo", "march"},
        {"abr", "abril", "apr", "april"},
        {"may", "mayo"},
        {"jun", "junio", "june"},
        {"jul", "julio", "july"},
        {"ago", "agosto", "aug", "august"},
        {"sep", "sept", "septiembre", "setiembre", "set", "september"},
        {"oct", "octubre", "october"},
        {"nov", "noviembre", "november"},
        {"dic", "diciembre", "dec", "december"},
    }};
    for (int i = 0; i < 12; ++i)
        if (kNombres[size_t(i)].contains(nombre))
            return i + 1;
    return 0;
}

int anioCompleto(const QString& a)
{
    const int n = a.toInt();
    if (a.size() <= 2)
        return n < 30 ? 2000 + n : 1900 + n;
    return n;
}

std::optional<QTime> leerHora(const QString& t)
{
    if (t.isEmpty())
        return QTime(0, 0);
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime h(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!h.isValid())
        return std::nullopt;
    return h;
}

}  // namespace

std::optional<QDateTime> LeerFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    static const QRegularExpression reNumerica(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:[ T]+(.*))?$"));
    static const QRegularExpression reIso(
        QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})(?:[ T]+(.*))?$"));
    static const QRegularExpression reNombre(QStringLiteral(
        "^(\\d{1,2})(?:[ /-]+)([A-Za-z\\x{00E9}\\x{00C9}]+\\.?)(?:[ /-]+)(\\d{4})(?:[ T]+(.*))?$"));

    int d = 0, m = 0, a = 0;
    QString resto;
    if (auto r = reNumerica.match(t); r.hasMatch()) {
        d = r.captured(1).toInt();
        m = r.captured(3).toInt();
        a = anioCompleto(r.captured(4));
        resto = r.captured(5);
    } else if (auto r = reIso.match(t); r.hasMatch()) {
        a = r.captured(1).toInt();
        m = r.captured(3).toInt();
        d = r.captured(4).toInt();
        resto = r.captured(5);
    } else if (auto r = reNombre.match(t); r.hasMatch()) {
        d = r.captured(1).toInt();
        m = mesPorNombre(r.captured(2));
        a = r.captured(3).toInt();
        resto = r.captured(4);
    } else {
        return std::nullopt;
    }
    const QDate fecha(a, m, d);
    if (!fecha.isValid() || a < 100)
        return std::nullopt;
    const auto hora = leerHora(resto.trimmed());
    if (!hora)
        return std::nullopt;
    return QDateTime(fecha, *hora);
}

QString ValidarFechaCompleta(const QString& texto)
{
    const auto f = LeerFecha(texto);
    if (!f)
        return QStringLiteral("El valor capturado no es una fecha.");
    if (f->date() > Reloj::Hoy())
        return QStringLiteral("La fecha no puede ser mayor a hoy.");
    return {};
}

QString DevolverMes(int mes)
{
    static const std::array<const char*, 12> kMeses = {"Enero", "Febrero", "Marzo",      "Abril",
                                                       "Mayo",  "Junio",   "Julio",      "Agosto",
                                                       "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromLatin1(kMeses[size_t(mes - 1)]);
}

double fncMedianaCollection(std::vector<double> valores)
{
    if (valores.empty())
        return 0.0;
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    if (n % 2 == 1)
        return valores[n / 2];
    return (valores[n / 2 - 1] + valores[n / 2]) / 2.0;
}

bool ArregloTieneElementos(const QStringList& arreglo, const QString& texto)
{
    return arreglo.contains(texto, Qt::CaseSensitive);
}

QString ObtenerValorVisual(const QVariant& valor)
{
    double d = 0.0;
    if (valor.isValid() && !valor.isNull()) {
        bool ok = false;
        if (valor.typeId() == QMetaType::QString)
            d = valor.toString().trimmed().toDouble(&ok);
        else if (valor.canConvert<double>())
            d = valor.toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            ControlErrores::ManejoErrores(ControlErrores::Err::TiposNoCoinciden,
                                          QStringLiteral("No coinciden los tipos"),
                                          QStringLiteral("ObtenerValorVisual"), kModulo);
            return {};
        }
    }
    // Hundredths, halves away from zero, then at least one decimal.
    const double centesimas = std::round(d * 100.0);
    if (centesimas == 0.0)
        return QStringLiteral("0.0");
    QString t = QString::number(centesimas / 100.0, 'f', 2);
    if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

bool CrearFolderSiNoExiste(const QString& ruta)
{
    const QFileInfo fi(ruta);
    if (fi.isDir())
        return true;
    if (!ruta.isEmpty() && !fi.exists() && QDir().mkpath(ruta))
        return true;
    ControlErrores::ManejoErrores(ControlErrores::Err::ErrorAccesoRuta,
                                  QStringLiteral("No se pudo crear la carpeta %1").arg(ruta),
                                  QStringLiteral("CrearFolderSiNoExiste"), kModulo, 1);
    return false;
}

QString ObtenerNivelAnteriorRuta(const QString& ruta)
{
    const int i = ruta.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : ruta.left(i + 1);
}

}  // namespace basFunciones

namespace basFunciones {

namespace {
std::function<void()>& abridorFicha()
{
    static std::function<void()> f;
    return f;
}
}  // namespace

void setAbridorFichaAnimal(std::function<void()> abridor)
{
    abridorFicha() = std::move(abridor);
}

void CargarFichaAnimal(const QString& numeroAnimal)
{
    bool ok = false;
    const qint64 n = numeroAnimal.trimmed().toLongLong(&ok);
    basDatos::bAbrirFichaAnimal = true;
    basDatos::lIDAnimalFicha = ok && n > 0 && n <= 2147483647 ? qint32(n) : 0;
    if (abridorFicha())
        abridorFicha()();
    else
        basDatos::bAbrirFichaAnimal = false;
}

}  // namespace basFunciones
