// The basDatos procedures that read or write event records: they go through
// the records' look-ups and owners.

#include "records/basDatosRegistros.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "records/CAnimalRaza.h"
#include "records/CPalpacion.h"
#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <array>

namespace basDatos {

// Calving number that goes with the last answer of FechaUltimoParto; each call overwrites it.
qint16 IDUltimoParto = 0;
// Composition text left by the last CalcularRazaCria call, empty when that call had no result.
QString strRazaAnimal;

namespace {

const QString kModulo = QStringLiteral("basDatos");

// One breed share as the fraction num/den; raza 0 marks an empty slot.
struct Bloque {
    long raza = 0;
    double num = 0;
    double den = 0;
    QString nombre;
};
using Composicion = std::array<Bloque, 4>;

// The four blocks of an animal's RazaAnimales row; false when it has none.
bool leerComposicion(db::Connection& c, long idAnimal, Composicion& out)
{
    // The columns come in four groups of breed, numerator, denominator and name, and the loop
    // below relies on that order. The LEFT JOINs keep the row when a slot has no matching breed.
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT ra.IDRaza1, ra.Num1, ra.Den1, r1.Nombre, ra.IDRaza2, ra.Num2, ra.Den2, r2.Nombre, "
        "ra.IDRaza3, ra.Num3, ra.Den3, r3.Nombre, ra.IDRaza4, ra.Num4, ra.Den4, r4.Nombre "
        "FROM RazaAnimales ra LEFT JOIN Razas r1 ON r1.IDRaza = ra.IDRaza1 LEFT JOIN Razas r2 ON r2.IDRaza = ra.IDRaza2 "
        "LEFT JOIN Razas r3 ON r3.IDRaza = ra.IDRaza3 LEFT JOIN Razas r4 ON r4.IDRaza = ra.IDRaza4 "
        "WHERE ra.IDAnimal = ? LIMIT 1"));
    st.bind(1, qlonglong(idAnimal));
    if (!st.next())
        return false;
    // Slot k starts at column 4 * k, so the third slot (k = 2) reads columns 8 to 11.
    for (int k = 0; k < 4; ++k) {
        out[size_t(k)].raza = long(st.value(4 * k).toLongLong());
        out[size_t(k)].num = st.value(4 * k + 1).toDouble();
        out[size_t(k)].den = st.value(4 * k + 2).toDouble();
        out[size_t(k)].nombre = st.value(4 * k + 3).toString();
    }
    return true;
}

}  // namespace

QDate FechaUltimoParto(long idAnimal, const QDate& fecha)
{
    // Both answers are reset before the read, so no calving and a failed read alike give the zero
    // date and number 0, not the previous animal's values.
    QDate resultado = registro::FechaCero();
    IDUltimoParto = 0;
    AtraparErrores(QStringLiteral("FechaUltimoParto"), kModulo, [&] {
        const auto parto = UltimoEvento::UltimoParto(*basFunciones::ConexionFinca(), qint32(idAnimal),
                                                     UltimoEvento::Periodo::HastaElDia(fecha));
        if (!parto)
            return;
        resultado = parto.fecha;
        IDUltimoParto = qint16(parto.numero);
    });
    return resultado;
}

bool CreaReabsorcionEmbrionaria(long idAnimal, int /*dias*/, const QDate& fecha, const QString& modulo)
{
    const QString proc = QStringLiteral("CreaReabsorcionEmbrionaria");
    // Each insert is its own step: a retry runs the failed one again. Let go
    // or left, neither row stays: the treatment without its empty check, or
    // the check without its treatment, is half a reabsorption.
    bool hecha = false;
    // The outer trap covers the connection and the work between the inserts, while the inner one
    // gives each insert its own step number n.
    const ResultadoPaso r = AtraparErrores(proc, modulo, [&] {
        hecha = CPalpacion::RegistrarReabsorcion(
            *basFunciones::ConexionFinca(), qint32(idAnimal), fecha,
            [&](int n, const std::function<void()>& insertar) { return bool(AtraparErrores(proc, modulo, insertar, n)); });
    });
    // r tells only that the outer step ran; hecha carries what RegistrarReabsorcion answered.
    return r && hecha;
}

// Puts both parents' shares over a common denominator, merges equal breeds and then divides by the
// sum of the numerators. Father A 1/1 with mother B 3/4 and C 1/4: d becomes 4, the numerators are
// 4, 3 and 1, their sum is 8, and the text reads 50% A, 37.5% B, 12.5% C. A parent without a row
// adds nothing, so the other one makes up the whole.
ComposicionCria CalcularComposicionCria(db::Connection& c, long idPadre, long idMadre)
{
    Composicion bloques{};
    double d = 1;
    Composicion padre{};
    if (leerComposicion(c, idPadre, padre)) {
        d = padre[0].den;
        // Reading stops at the first empty slot, so blocks after a gap are not taken.
        for (int k = 0; k < 4 && padre[size_t(k)].raza > 0; ++k)
            bloques[size_t(k)] = padre[size_t(k)];
    }
    Composicion madre{};
    if (leerComposicion(c, idMadre, madre)) {
        d *= madre[0].den;
        // The father's blocks must be rescaled before the mother's are added, as the numerators
        // are summed directly.
        for (Bloque& s : bloques)
            if (s.den > 0) {
                s.num = s.num * d / s.den;
                s.den = d;
            }
        for (int k = 0; k < 4 && madre[size_t(k)].raza > 0; ++k) {
            const Bloque& m = madre[size_t(k)];
            Bloque* igual = nullptr;
            Bloque* vacio = nullptr;
            // Looks for the first slot with the same breed and the first free one in a single
            // pass. A new breed that finds all four slots taken is left out, and the sum below
            // then covers the kept ones alone.
            for (Bloque& s : bloques) {
                if (!igual && s.raza == m.raza)
                    igual = &s;
                if (!vacio && s.raza == 0)
                    vacio = &s;
            }
            if (igual) {
                if (m.den > 0)
                    igual->num += m.num * d / m.den;
            } else if (vacio && m.den > 0) {
                *vacio = Bloque{m.raza, m.num * d / m.den, d, m.nombre};
            }
        }
    }
    double suma = 0;
    for (const Bloque& s : bloques)
        if (s.num > 0)
            suma += s.num;
    // The shared denominator d is replaced by the sum, which makes the shares add up to one whole.
    for (Bloque& s : bloques)
        if (s.den > 0)
            s.den = suma;

    ComposicionCria r;
    for (size_t k = 0; k < bloques.size(); ++k) {
        r.raza[k] = double(bloques[k].raza);
        r.num[k] = bloques[k].num;
        r.den[k] = bloques[k].den;
    }
    for (const Bloque& s : bloques)
        if (s.raza > 0 && s.den > 0)
            r.texto += QString::number(100.0 * s.num / s.den, 'g', 15) + QStringLiteral("% ") + s.nombre + u' ';
    return r;
}

QString CalcularRazaCria(long idAnimal, long idPadre, long idMadre)
{
    QString texto;
    // With a parent given as -1 nothing is computed or stored for the animal.
    if (idPadre == -1 || idMadre == -1) {
        strRazaAnimal.clear();  // no stale text of another animal
        return texto;
    }
    // The text is set after the write, so a failure in either step leaves it empty.
    AtraparErrores(QStringLiteral("CalcularRazaCria"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        const ComposicionCria r = CalcularComposicionCria(*c, idPadre, idMadre);
        CAnimalRaza::Escribir(*c, qint32(idAnimal), r.raza, r.num, r.den);
        texto = r.texto;
    });
    // Outside the trap on purpose of order: it runs after a failure too, and replaces the earlier
    // animal's text with the empty one.
    strRazaAnimal = texto;
    return texto;
}

}  // namespace basDatos
