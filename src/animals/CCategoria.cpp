/*
 * Works out an animal's category number or name from its age, sex, calvings and weaning. Each
 * calculation reads the animal, turns its dates into months and looks for a growth category by
 * age; when none fits, the animal counts as an adult and its sex decides. Weaning then moves the
 * two youngest categories on. Failed reads go to the central handler and are counted, so a caller
 * can tell a missing answer from a real one.
 */
#include "animals/CCategoria.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesConsultas.h"
#include "core/db/Connection.h"

#include <cmath>
#include <optional>

// The three calculations differ on purpose, and their callers see it: only
// CalculaCategoriaAnimal (the valuation) counts calvings and weanings
// strictly before the date, uses the exit date only when it lies before the
// date (a negative age at exit becomes 1) and tells a breeding male (10)
// from other adult males (8). The name shown by the entry windows counts
// any calving or weaning whatever its date.

namespace {

const QString kModulo = QStringLiteral("CCategoria");

std::shared_ptr<db::Connection> conexion()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido, QStringLiteral("No hay una finca abierta."));
    return c;
}

// Completed months as days over a mean month, rounded down: 365 days give 12.0003, so 12, while
// 364 give 11.97, so 11. Rounding goes down below zero too: one day before desde gives -1, not 0.
// An invalid date makes daysTo return 0, hence age 0.
int meses(const QDate& desde, const QDate& hasta)
{
    return int(std::floor(double(desde.daysTo(hasta)) / 30.416));
}

struct DatosAnimal {
    QDate nacimiento, salida, destete;
    bool reproductor = false;
};

std::optional<DatosAnimal> leerAnimal(qint32 id)
{
    db::Statement st = conexion()->prepare(
        QStringLiteral("SELECT Sexo, Rep, Nacimiento, FechaDeSalida, FechaDestete FROM Animales WHERE IDAnimal = ?"));
    st.bindAll({id});
    if (!st.next())
        return std::nullopt;
    DatosAnimal d;
    // A Null sex does not count as male, so such an animal is never a breeding male whatever Rep
    // says.
    d.reproductor = !st.value(0).isNull() && !st.value(0).toBool() && st.value(1).toBool();
    d.nacimiento = db::toDateTime(st.value(2)).date();
    d.salida = db::toDateTime(st.value(3)).date();
    d.destete = db::toDateTime(st.value(4)).date();
    return d;
}

// The youngest growth category of the sex whose limit is above the age.
std::optional<qint32> busquedaPorEdad(qint16 sexo, int edad)
{
    // The limit itself is excluded: with limits 8 and 18, age 8 already falls in the second
    // category. Limits of 240 or more are left out, so an adult gets no row and the caller chooses
    // its class.
    const QVariant v = conexion()->scalar(
        QStringLiteral("SELECT IDCategoria FROM Categorias WHERE Sexo = ? AND Maxima > ? AND Maxima < 240 ORDER BY Maxima"),
        {int(sexo), edad});
    if (v.isNull())
        return std::nullopt;
    return qint32(v.toLongLong());
}

bool tieneParto(qint32 id, const std::optional<QDate>& antesDe)
{
    // Rows with IDParto 0 or below do not count as calvings.
    if (antesDe)
        return conexion()->scalar(QStringLiteral("SELECT count(*) FROM Partos WHERE IDAnimal = ? AND IDParto > 0 AND Fecha < ?"),
                                  {id, *antesDe}).toLongLong() > 0;
    return conexion()->scalar(QStringLiteral("SELECT count(*) FROM Partos WHERE IDAnimal = ? AND IDParto > 0"), {id})
               .toLongLong() > 0;
}

}  // namespace

qint32 CCategoria::CalculaCategoriaAnimal(const QDate& fecha, qint32 idAnimal, bool hembra)
{
    const QString proc = QStringLiteral("CalculaCategoriaAnimal");
    // The parameters replace the object's number and sex, which the helpers below and later calls
    // on this object then use.
    m_idAnimal = idAnimal;
    m_sexo = hembra ? -1 : 0;
    qint32 r = 0;
    // Each read is its own step for the handler: a retry reads again, going
    // on passes over it, leaving returns the result reached so far.
    const auto paso = [&](int numero, auto&& leer) {
        const ResultadoPaso hecho = AtraparErrores(proc, kModulo, leer, numero);
        if (!hecho)
            ++m_fallos;
        return hecho.siguio();
    };
    std::optional<DatosAnimal> a;
    // When the handler passes over this failed read, the calculation goes on without the animal's
    // data: the age stays 0 and the lookup gives a growth category. LecturaFallida is then the
    // caller's sign not to rely on it.
    if (!paso(2, [&] { a = leerAnimal(m_idAnimal); }))
        return r;
    int edad = 0;
    if (a && a->nacimiento.isValid()) {
        if (a->salida.isValid() && a->salida < fecha) {
            edad = meses(a->nacimiento, a->salida);
            if (edad < 0)
                edad = 1;
        } else {
            edad = meses(a->nacimiento, fecha);
        }
    }
    std::optional<qint32> porEdad;
    if (!paso(5, [&] { porEdad = busquedaPorEdad(m_sexo, edad); }))
        return r;
    if (porEdad) {
        r = *porEdad;
    } else if (m_idAnimal != 0) {
        if (m_sexo == -1) {
            bool parida = false;
            if (!paso(9, [&] { parida = tieneParto(m_idAnimal, fecha); }))
                return r;
            r = parida ? 9 : 7;
        } else {
            // Also 8 when the animal has no row, since the && is evaluated before the choice.
            r = a && a->reproductor ? 10 : 8;
        }
    }
    // The age lookup cannot see weaning, so it is applied afterwards: 1 becomes 3 and 2 becomes 4.
    // Older animals and adults keep their number.
    if (a && a->destete.isValid() && a->destete < fecha) {
        if (r == 1)
            r = 3;
        else if (r == 2)
            r = 4;
    }
    return r;
}

// IDAnimal and Sexo must be set beforehand. The birth date comes from the caller, while the exit
// and weaning dates come from the stored row; without a row the age is 0.
qint16 CCategoria::CalculaCategoria(const QDate& nacimiento)
{
    qint16 r = 0;
    const bool leido = AtraparErrores(QStringLiteral("CalculaCategoria"), kModulo, [&] {
        const auto a = leerAnimal(m_idAnimal);
        int edad = 0;
        if (a)
            edad = meses(nacimiento, a->salida.isValid() ? a->salida : Reloj::Hoy());
        if (const auto c = busquedaPorEdad(m_sexo, edad)) {
            r = qint16(*c);
        } else if (m_idAnimal != 0) {
            r = m_sexo == -1 ? (tieneParto(m_idAnimal, std::nullopt) ? 9 : 7) : 8;
        }
        if (a && a->destete.isValid()) {
            if (r == 1)
                r = 3;
            else if (r == 2)
                r = 4;
        }
    });
    m_fallos += leido ? 0 : 1;
    return r;
}

QString CCategoria::CalculaNombreCategoria(const QDate& fecha)
{
    QString r;
    const bool leido = AtraparErrores(QStringLiteral("CalculaNombreCategoria"), kModulo, [&] {
        const auto a = leerAnimal(m_idAnimal);
        int edad = 0;
        if (a && a->nacimiento.isValid())
            edad = meses(a->nacimiento, a->salida.isValid() ? a->salida : fecha);
        // Stays 0 for an adult, so the weaning step further down cannot replace an adult's name.
        qint32 numero = 0;
        if (const auto c = busquedaPorEdad(m_sexo, edad)) {
            numero = *c;
            r = BuscarNombreCategoria(qint16(numero));
        } else if (m_idAnimal != 0) {
            if (m_sexo == -1)
                r = BuscarNombreCategoria(tieneParto(m_idAnimal, std::nullopt) ? 9 : 7);
            else
                r = BuscarNombreCategoria(8);
        }
        if (a && a->destete.isValid()) {
            if (numero == 1)
                r = BuscarNombreCategoria(3);
            else if (numero == 2)
                r = BuscarNombreCategoria(4);
        }
    });
    m_fallos += leido ? 0 : 1;
    return r;
}

QString CCategoria::BuscarNombreCategoria(qint16 numero)
{
    // "-1" stands for a number that has no name or whose name could not be read; this lookup
    // counts its own failures, apart from those of its caller.
    QString r = QStringLiteral("-1");
    const bool leido = AtraparErrores(QStringLiteral("BuscarNombreCategoria"), kModulo, [&] {
        const QVariant v = basFunciones::NombreDeCodigo(*conexion(), QStringLiteral("Categorias"), QStringLiteral("IDCategoria"), QStringLiteral("Nombre"), int(numero));
        r = v.isNull() ? QStringLiteral("-1") : v.toString();
    });
    m_fallos += leido ? 0 : 1;
    return r;
}
