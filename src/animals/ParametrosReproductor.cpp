/*
 * Checks the entry for the sire reports and copies it into the shared report parameters. Validar
 * gathers the messages of every failed check rather than stopping at the first, and Guardar
 * repeats none of them except reading the interval count again through the same helper. Validar
 * therefore comes first, and Guardar follows only when it left no errors.
 */
#include "animals/ParametrosReproductor.h"

#include "core/ControlErrores.h"
#include "core/LectorNumero.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ParametrosReproductor {

namespace {

// Any number up to 11; 0 and fewer are the reports' to judge.
std::optional<double> intervalos(const QString& texto)
{
    const auto n = LectorNumero::Numero(texto);
    if (!n || *n > 11)
        return std::nullopt;
    return n;
}

}  // namespace

Validacion Validar(const Entrada& e, const QDate& hoy)
{
    Validacion v;
    const QString fin = QStringLiteral("\r\n");
    if (e.proyeccion > hoy || e.inicial > hoy)
        v.errores += QStringLiteral("- Las fechas no pueden ser superiores a la fecha actual") + fin;
    if (e.inicial > e.proyeccion)
        v.errores += QStringLiteral("- Las fechas inicial no puede ser superior a la de proyección") + fin;
    if (!e.conRaza)
        v.errores += QStringLiteral("- Debe seleccionar una raza principal") + fin;
    // Text that is no number and a number above 11, such as "11.2", are refused alike, and both
    // ask for the box to be reset.
    if (!intervalos(e.intervalos)) {
        v.errores += QStringLiteral("- Debe ingresar un valor numérico no mayor a 11 en Nº de Intervalos") + fin;
        v.reiniciarIntervalos = true;
    }
    return v;
}

QString CondicionRaza(qint32 idRaza)
{
    const QString n = QString::number(idRaza);
    return QStringLiteral("(RazaAnimales.IDRaza1 = %1 OR RazaAnimales.IDRaza2 = %1 OR RazaAnimales.IDRaza3 = %1 OR "
                          "RazaAnimales.IDRaza4 = %1)")
        .arg(n);
}

void Guardar(const Entrada& e, ParametrosInforme& p)
{
    // A 16-bit whole number, a fraction rounded halves to the even one
    // ("2.5" gives 2); below its range the conversion overflows.
    const double periodos = std::nearbyint(intervalos(e.intervalos).value_or(0));
    // Only the lower end needs a test, since the helper lets nothing above 11 through: -32768.5
    // rounds to -32768 and passes, -32769 throws. It stands before the first assignment so that a
    // throw leaves `p` untouched.
    if (periodos < std::numeric_limits<qint16>::min())
        throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
    p.Periodicidad = 1;
    p.NumeroPeriodos = qint16(periodos);
    p.IDRazaPrincipal = qint16(e.idRaza);
    p.CondicionRazaPrincipal = CondicionRaza(e.idRaza);
    // Emptied so that secondary breeds left in `p` from before don't narrow this report.
    p.ListaRazasSecundarias.clear();
    p.CondicionRazasSecundarias.clear();
    p.FechaFinalInforme = e.proyeccion;
    p.FechaInicialInforme = e.inicial;
    p.UnidadPeriodo = QStringLiteral("m");
    p.VerFiltro = true;
}

QList<QPair<qint32, QString>> Razas(db::Connection& c)
{
    QList<QPair<qint32, QString>> l;
    // No order is asked for, so the breeds come as the database returns them.
    db::Statement st = c.prepare(QStringLiteral("SELECT IDRaza, Nombre FROM Razas"));
    while (st.next())
        l.append({st.value(0).toInt(), st.value(1).toString()});
    return l;
}

}  // namespace ParametrosReproductor
