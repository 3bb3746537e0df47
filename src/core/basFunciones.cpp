/*
 * General helpers for text, dates, medians, folders and paths, plus the hand-over that opens the
 * animal window. Most are plain calculations; a value that is no number or a folder that cannot be
 * made is reported to the central handler before an empty or false result comes back. The animal
 * window is reached through a registered callback and two shared variables, so the callback must
 * be set before the first request.
 */
#include "basFunciones.h"

#include "ControlErrores.h"
#include "LectorFecha.h"
#include "Reloj.h"
#include "VariablesGlobales.h"
#include "core/db/SqlFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace basFunciones {

namespace {

const QString kModulo = QStringLiteral("basFunciones");

}  // namespace

QString RTrim(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ')
        --n;
    return t.left(n);
}

QString Trim(const QString& t)
{
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    return RTrim(t.mid(i));
}

QString ValidarFechaCompleta(const QString& texto)
{
    const auto f = LectorFecha::Momento(texto);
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
    // The vector arrived by value, so sorting leaves the caller's order alone. For 4 values the
    // mean is taken of positions 1 and 2, for 5 the answer is position 2.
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
    // A null or invalid value skips the conversion and is formatted as this 0.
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
    // Hundredths, halves away from zero as the figure reads (2.675 is held
    // just below its half), then at least one decimal.
    QString t = db::formatNumber(d, u"0.00");
    if (t == QLatin1String("0.00"))
        return QStringLiteral("0.0");
    // One zero at most is dropped: 3.00 becomes 3.0, 2.50 becomes 2.5 and 2.68 stays.
    if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

bool CrearFolderSiNoExiste(const QString& ruta)
{
    const QFileInfo fi(ruta);
    if (fi.isDir())
        return true;
    // An empty path, or a file already standing under that name, is not attempted and falls
    // through to the handler.
    if (!ruta.isEmpty() && !fi.exists() && QDir().mkpath(ruta))
        return true;
    ControlErrores::ManejoErrores(ControlErrores::Err::ErrorAccesoRuta,
                                  QStringLiteral("No se pudo crear la carpeta %1").arg(ruta),
                                  QStringLiteral("CrearFolderSiNoExiste"), kModulo, 1);
    return false;
}

QString ObtenerNivelAnteriorRuta(const QString& ruta)
{
    // Only "/" counts as a separator. "datos/fotos/a.jpg" gives "datos/fotos/", and a path that
    // already ends in "/" comes back whole.
    const int i = ruta.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : ruta.left(i + 1);
}

}  // namespace basFunciones

namespace basFunciones {

namespace {
// The static lives inside the function so that it is built on first use, whatever the order in
// which other files register their opener.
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
    // The request is stored before the opener runs, because the opener takes no argument and the
    // window reads it from these variables. With no opener the flag is taken back, so a window
    // opened later does not act on an old request.
    basDatos::bAbrirFichaAnimal = true;
    // Text that is no number, zero, a negative or a value above the 32-bit limit becomes 0.
    basDatos::lIDAnimalFicha = ok && n > 0 && n <= 2147483647 ? qint32(n) : 0;
    if (abridorFicha())
        abridorFicha()();
    else
        basDatos::bAbrirFichaAnimal = false;
}

}  // namespace basFunciones
