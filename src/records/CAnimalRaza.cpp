/*
 * Keeps an animal's breed make-up: four slots, each a breed number with a fraction Num/Den, stored
 * in one RazaAnimales row. Init fills the slots, setRaza changes a breed by name, and Guardar
 * sends them through Escribir to EscribirFracciones, where the row is written. The descriptive
 * texts of the animal and its parents are read from the database instead, so unsaved changes in
 * the slots do not show in them.
 */
#include "records/CAnimalRaza.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/ListasTexto.h"
#include "core/basFuncionesDatos.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CRAZAANIMALES");
}

// Slots are numbered 1 to 4 for callers and 0 to 3 in the array; a number outside that range is
// ignored. The full name is tried before the short one, and if neither is found the slot is set to
// 0, replacing the breed it held.
void CAnimalRaza::setRaza(int n, const QString& nombre)
{
    if (n < 1 || n > 4)
        return;
    qint32 id = HallarIdPorTexto(QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("Nombre"), nombre);
    if (id == 0)
        id = HallarIdPorTexto(QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("NombreCorto"), nombre);
    IDRaza[n - 1] = id;
}

QString CAnimalRaza::Raza(int n) const
{
    // The range test comes first because IDRaza[n - 1] would otherwise be read outside the array.
    return n < 1 || n > 4 ? QString()
                          : HallarTextoPorId(QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("Nombre"),
                                             IDRaza[n - 1]);
}

QString CAnimalRaza::RazaCorta(int n) const
{
    return n < 1 || n > 4 ? QString()
                          : HallarTextoPorId(QStringLiteral("Razas"), QStringLiteral("IDRaza"),
                                             QStringLiteral("NombreCorto"), IDRaza[n - 1]);
}

CAnimalRaza::CAnimalRaza(db::Connection& c) : m_lectura(c) {}

std::shared_ptr<db::Connection> CAnimalRaza::conexion() const
{
    return m_lectura.compartida();
}

bool CAnimalRaza::Init(qint32 idAnimal)
{
    IDAnimal = idAnimal;
    // Kept apart from leida: one says whether a row was found, the other whether the read ran. An
    // animal without a row therefore gives true with cleared fields.
    bool hallada = false;
    const bool leida = m_lectura.Fila(
        QStringLiteral("Init"), kModulo,
        QStringLiteral("SELECT IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3, IDRaza4, Num4, Den4, "
                       "Modificado, Creado, GuidAnimalRaza FROM RazaAnimales WHERE IDAnimal = ? LIMIT 1"),
        {idAnimal}, [&](const db::Statement& st) {
            hallada = true;
            Cargar(st, 0, IDAnimal);
            for (int i = 0; i < 4; ++i) {
                // Each slot takes three consecutive columns after IDAnimal: slot 2 reads columns
                // 7, 8 and 9. The last slot ends at 12, so Modificado is 13; a change in the
                // SELECT list must move these positions too.
                Cargar(st, 1 + 3 * i, IDRaza[i]);
                Cargar(st, 2 + 3 * i, Num[i]);
                Cargar(st, 3 + 3 * i, Den[i]);
            }
            Cargar(st, 13, Modificado);
            Cargar(st, 14, Creado);
            Cargar(st, 15, GuidAnimalRaza);
        });
    // Clears what an earlier Init may have left, so a reused object does not show another animal's
    // breeds. IDAnimal keeps the number asked for.
    if (!hallada) {
        IDRaza.fill(0);
        Num.fill(0);
        Den.fill(0);
        Modificado.clear();
        Creado.clear();
        GuidAnimalRaza.clear();
    }
    return leida;
}

bool CAnimalRaza::Guardar()
{
    Error.clear();
    // No check of the number: the row is written for the animal given.
    std::array<double, 4> raza{};
    // Escribir takes breed numbers as doubles, so they are copied into an array of that type.
    for (int i = 0; i < 4; ++i)
        raza[size_t(i)] = IDRaza[size_t(i)];
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo,
                            [&] { Escribir(*conexion(), IDAnimal, raza, Num, Den); });
    if (!ok)
        Error = QStringLiteral("No se pudo guardar la composición racial.") + kCrLf;
    return ok;
}

// Plain doubles can't express a missing fraction, so what goes through here is written as a
// number. A caller that needs null parts uses EscribirFracciones directly.
qint64 CAnimalRaza::Escribir(db::Connection& c, qint32 idAnimal, const std::array<double, 4>& idRaza,
                             const std::array<double, 4>& num, const std::array<double, 4>& den)
{
    std::array<QVariant, 4> n, d;
    for (size_t i = 0; i < 4; ++i) {
        n[i] = num[i];
        d[i] = den[i];
    }
    return EscribirFracciones(c, idAnimal, idRaza, n, d);
}

qint64 CAnimalRaza::EscribirFracciones(db::Connection& c, qint32 idAnimal, const std::array<double, 4>& idRaza,
                                       const std::array<QVariant, 4>& num, const std::array<QVariant, 4>& den)
{
    // Negative values become 0, while a null fraction part stays null: a Num of -1 is stored as 0
    // and an empty one as null. Breed numbers get the same floor and lose any decimals in the
    // cast.
    const auto noNegativo = [](double v) { return v < 0 ? 0.0 : v; };
    const auto fraccion = [&](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(noNegativo(v.toDouble())); };
    EscritorTabla::Valores valores;
    for (int i = 0; i < 4; ++i) {
        // Array index 0 corresponds to the columns IDRaza1, Num1 and Den1.
        const QString n = QString::number(i + 1);
        valores.emplace_back(QStringLiteral("IDRaza") + n, qlonglong(noNegativo(idRaza[size_t(i)])));
        valores.emplace_back(QStringLiteral("Num") + n, fraccion(num[size_t(i)]));
        valores.emplace_back(QStringLiteral("Den") + n, fraccion(den[size_t(i)]));
    }
    return EscritorTabla::Guardar(c, QStringLiteral("RazaAnimales"), {{QStringLiteral("IDAnimal"), idAnimal}}, valores,
                                  QStringLiteral("IDAnimal = ?"), {idAnimal});
}

// Builds a text such as "75% X 25% Y" from the stored fractions and short breed names, 3/4 giving
// 75%. An animal with no row or no usable fraction, or a failed read before any text was added,
// gives "-".
QString CAnimalRaza::RazaAnimal(qint32 idAnimal)
{
    QString texto;
    m_lectura.Leer(QStringLiteral("RazaAnimal"), QStringLiteral("CRazaAnimal"), [&](db::Connection& c) {
        auto st = c.prepare(QStringLiteral("SELECT r.Num1, r.Den1, r.Num2, r.Den2, r.Num3, r.Den3, r.Num4, r.Den4, "
                                            "r.\"Razas.NombreCorto\", r.\"Razas_1.NombreCorto\", r.\"Razas_2.NombreCorto\", "
                                            "r.\"Razas_3.NombreCorto\" FROM cns_Razas r "
                                            "JOIN Animales a ON a.IDAnimal = r.IDAnimal WHERE r.IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        if (!st.next())
            return;
        for (int i = 0; i < 4; ++i) {
            const double num = st.value(2 * i).toDouble();
            const double den = st.value(2 * i + 1).toDouble();
            // Null parts read as 0, so unused slots drop out here, and a zero denominator never
            // reaches the division.
            if (!(num > 0) || den == 0)
                continue;
            if (i > 0)
                texto += u' ';
            // Names follow the eight fraction columns, so 8 + i is the name belonging to fraction
            // i.
            texto += QString::number(RedondearPar(num / den * 100)) + QStringLiteral("% ") + st.value(8 + i).toString();
        }
    });
    return texto.isEmpty() ? QStringLiteral("-") : texto;
}

QString CAnimalRaza::RazaPadre(qint32 idAnimal)
{
    // The sire's number as the animal look-up reads it, under that look-up's trap.
    const QVariant p = m_lectura.Escalar(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                         QStringLiteral("ObtenerIDPadre"), QStringLiteral("CAnimal"));
    // A null, zero or negative parent number means there is no sire to describe, and the second
    // query is skipped.
    return p.toInt() > 0 ? RazaAnimal(p.toInt()) : QStringLiteral("-");
}

// Takes the same two steps as RazaPadre, by way of IDMadre: first the dam's number, then her own
// breed text.
QString CAnimalRaza::RazaMadre(qint32 idAnimal)
{
    const QVariant m = m_lectura.Escalar(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                         QStringLiteral("ObtenerIDMadre"), QStringLiteral("CAnimal"));
    return m.toInt() > 0 ? RazaAnimal(m.toInt()) : QStringLiteral("-");
}
