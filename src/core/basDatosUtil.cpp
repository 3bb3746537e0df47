/*
 * Small text, date and sorting helpers that hold no state between calls. Text functions work on a
 * copy and hand it back, while the sort changes the caller's array in place. Only the sort reports
 * to the central handler, and the handler's answer decides how it goes on.
 */
#include "basDatos.h"

#include "core/LectorFecha.h"
#include "ControlErrores.h"
#include "basFunciones.h"

#include <algorithm>
#include <cmath>

namespace basDatos {

QString strNombreFoto(const QString& texto)
{
    static const QString kProhibidos = QStringLiteral(":;<=>?[]\\/*\"'_|");
    QString r = texto;
    for (QChar& c : r)
        if (kProhibidos.contains(c))
            c = QLatin1Char('_');
    return r;
}

bool valNumero(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    return std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    });
}

QString FormatearCodigoChip(const QString& texto)
{
    QString r = texto;
    r.remove(QStringLiteral("\r\n"));
    // The length is tested after the line ends are gone, so a scanned code that ends in CR LF
    // still counts: 982000123456789 becomes 982 000123456789.
    if (r.size() == 15 && !r.contains(QLatin1Char(' ')))
        return r.left(3) + QLatin1Char(' ') + r.right(12);
    return r;
}

void OrdenarArreglo(std::vector<double>& arreglo, int cantidad)
{
    if (cantidad <= 0)
        return;
    int n = cantidad;
    // Any answer other than leave or go on repeats the test with the same count, so the handler is
    // asked again.
    while (n > int(arreglo.size())) {
        const int r = ControlErrores::ManejoErrores(
            ControlErrores::Err::SubindiceFueraDeRango, QStringLiteral("El subíndice está fuera del intervalo"),
            QStringLiteral("OrdenarArreglo"), QStringLiteral("basDatos"));
        const auto accion = ControlErrores::Interpretar(r);
        if (accion == ControlErrores::Accion::Salir)
            return;
        if (accion == ControlErrores::Accion::Continuar)
            n = int(arreglo.size());
    }
    // Stable, like exchanging neighbours; NaN goes last so the order is strict.
    std::stable_sort(arreglo.begin(), arreglo.begin() + n, [](double a, double b) {
        // False here also makes two NaN values equal, which std::stable_sort needs for a
        // consistent order.
        if (std::isnan(a))
            return false;
        if (std::isnan(b))
            return true;
        return a < b;
    });
}

QString NormalizarFechaTexto(const QString& texto)
{
    const auto f = LectorFecha::Momento(texto);
    // The comparison is strict: 1 January 1980 itself comes back as typed.
    if (f && f->date() > QDate(1980, 1, 1))
        return f->date().toString(basFunciones::kFormatoFechaCorta);
    return texto;
}

}  // namespace basDatos
