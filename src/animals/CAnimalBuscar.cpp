// CAnimal: look-ups by identifier, age, value and category, last events,
// pedigree, family, numbers and the breed-registry selections.

#include "records/CAnimal.h"

#include "animals/CAnimalPaso.h"
#include "animals/CCategoria.h"
#include "core/EscritorTabla.h"
#include "records/UltimoEvento.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/SqlFunctions.h"

#include <cmath>

namespace {

// Every condition appended to this selects whole rows, because buscarPorCondicion hands the
// complete row to CargarPropiedades.
const QString kSelAnimales = QStringLiteral("SELECT * FROM Animales WHERE ");

// A null column and an empty text come out alike here; callers that must tell them apart go
// through requerido, which tests the QVariant first.
QString textoDe(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Drops the time of day, so the day differences taken from these dates count calendar days and not
// periods of 24 hours.
QDate fechaDe(const QVariant& v)
{
    return db::toDateTime(v).date();
}

// Day-first text, empty when there is no valid date. BuscarUltimoControlLechero reads the calving
// date back out of such a text, so a change of this format must be matched there.
QString fechaCorta(const QVariant& v)
{
    const QDate d = fechaDe(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A number as the program writes it: "." for decimals, no grouping.
QString numeroTexto(const QVariant& v)
{
    // Null stays an empty text and does not become "0", so "no value" and "zero" remain distinct
    // for the caller.
    if (v.isNull())
        return {};
    // Fifteen significant digits hide binary rounding: a sum held as 0.30000000000000004 is
    // written "0.3".
    return QString::number(v.toDouble(), 'g', 15);
}

int edadMeses(const QDate& desde, const QDate& hasta)
{
    return int(std::floor(double(desde.daysTo(hasta)) / 30.416));
}

}  // namespace

// ----- object look-ups -------------------------------------------------------------

std::shared_ptr<CAnimal> CAnimal::buscarPorCondicion(const QString& proc, const QString& sql, const QVariantList& p,
                                                     bool buscarPadres, bool completa)
{
    // The result is a separate object on the same connection, and this one only supplies m_nombre
    // and receives m_esNuevo. There are three outcomes besides nullptr: a loaded animal, an object
    // with just a proposed key when this object has a name, or a blank one when it has none.
    // Callers cannot take a non-null result as a hit.
    auto nuevo = enLaMismaConexion();
    try {
        std::optional<Fila> f;
        // The animal found carries a failed look-up, so its caller tells
        // it from "no such animal".
        if (!paso(proc, 1, [&] { f = fila(sql, p); }))
            ++nuevo->m_fallos;
        // On a hit the "new" state is cleared in two places, the global basAnimales::AnimalNuevo
        // and this searching object; the flag of the returned object is not touched here.
        if (f) {
            CargarPropiedades(*f, *nuevo, buscarPadres, completa);
            basAnimales::AnimalNuevo = false;
            m_esNuevo = false;
            return nuevo;
        }
        // Without a name this is a plain look-up: no key is proposed and both "new" flags keep the
        // value they had before the call.
        if (m_nombre.isEmpty())
            return nuevo;
        // The highest-key query fails while it opens: step 2.
        if (!paso(proc, 2, [&] {
                // Proposes the highest key plus 1000, so 45000 leads to 46000. In an empty table
                // MAX is null and the key of the new object stays as constructed. Nothing is
                // reserved: the number is only taken once a row with it is written.
                const QVariant max = escalar(QStringLiteral("SELECT MAX(IDAnimal) FROM Animales"));
                if (!max.isNull())
                    nuevo->m_idAnimal = max.toDouble() + 1000;
            }))
            ++nuevo->m_fallos;
        basAnimales::AnimalNuevo = true;
        m_esNuevo = true;
        return nuevo;
    } catch (const Salida&) {
        // Reached when a step ends the whole procedure by throwing Salida; nullptr therefore means
        // "abandoned", never "not found".
        return nullptr;
    }
}

// Loads with `completa` set; BuscarAnimalCorto runs the same query with it cleared, and the flag
// goes on to CargarPropiedades.
std::shared_ptr<CAnimal> CAnimal::BuscarAnimal(long idAnimal, bool buscarPadres)
{
    return buscarPorCondicion(QStringLiteral("BuscarAnimal"), kSelAnimales + QStringLiteral("IDAnimal = ?"),
                              {qlonglong(idAnimal)}, buscarPadres, true);
}

std::shared_ptr<CAnimal> CAnimal::BuscarAnimalCorto(long idAnimal, bool buscarPadres)
{
    return buscarPorCondicion(QStringLiteral("BuscarAnimalCorto"), kSelAnimales + QStringLiteral("IDAnimal = ?"),
                              {qlonglong(idAnimal)}, buscarPadres, false);
}

// `IFNULL(Presente, 0) = 0` yields 0 for an animal that is present and 1 for the others, so the
// present ones sort first and a null counts as absent.
std::shared_ptr<CAnimal> CAnimal::BuscarAnimalChip(const QString& chip, bool buscarPadres)
{
    // The chip as stored; of several animals with it, the one on the farm,
    // then the oldest number.
    return buscarPorCondicion(QStringLiteral("BuscarAnimalChip"),
                              kSelAnimales + QStringLiteral("NumeroMicrochip = ? ORDER BY IFNULL(Presente, 0) = 0, IDAnimal LIMIT 1"),
                              {basDatos::FormatearCodigoChip(chip)}, buscarPadres, true);
}

std::shared_ptr<CAnimal> CAnimal::BuscarAnimalNumeroRegistro(const QString& numero, bool buscarPadres)
{
    // Tries the number as given, with "ASO" taken out and with "ASO" appended, so either way of
    // writing finds the other: "123" also looks for "123ASO", and "123ASO" also looks for "123".
    // The removal is case-sensitive and takes out each occurrence, not just one at the end.
    QString sinAso = numero;
    sinAso.replace(QStringLiteral("ASO"), QString(), Qt::CaseSensitive);
    return buscarPorCondicion(QStringLiteral("BuscarAnimalNumeroRegistro"),
                              kSelAnimales + QStringLiteral("NumAsoc = ? OR NumAsoc = ? OR NumAsoc = ?"),
                              {numero, sinAso, numero + QStringLiteral("ASO")}, buscarPadres, true);
}

// Compares the whole name, so an animal stored as "Luna (2)" is not found under "Luna"; the two
// look-ups by name and mother or ear tag do accept that suffix.
std::shared_ptr<CAnimal> CAnimal::BuscarAnimalNombre(const QString& nombre, bool buscarPadres)
{
    return buscarPorCondicion(QStringLiteral("BuscarAnimalNombre"), kSelAnimales + QStringLiteral("Nombre = ?"),
                              {nombre}, buscarPadres, true);
}

std::shared_ptr<CAnimal> CAnimal::BuscarAnimalNombreYMadre(const QString& nombre, long idMadre, bool buscarPadres)
{
    // Accepts the bare name or the name followed by a bracketed suffix: "Luna" matches "Luna" and
    // "Luna (2)". The name is escaped before the wildcard is added, so a "%" or "_" within it
    // stands for itself. The brackets around the OR keep the mother's condition applied to both
    // forms.
    return buscarPorCondicion(QStringLiteral("BuscarAnimalNombreYMadre"),
                              kSelAnimales + QStringLiteral("(Nombre = ? OR Nombre LIKE ? ESCAPE '\\') AND IDMadre = ?"),
                              {nombre, db::likePattern(escaparLike(nombre) + QStringLiteral(" (%)")), qlonglong(idMadre)}, buscarPadres,
                              true);
}

std::shared_ptr<CAnimal> CAnimal::BuscarAnimalNombreYNombreFamiliar(const QString& nombre, const QString& orejera,
                                                                    bool buscarPadres)
{
    // Selects `a.*` because both tables have Nombre and IDAnimal, and the row passed on must hold
    // the columns of Animales. The inner join leaves out animals without an identification row.
    return buscarPorCondicion(QStringLiteral("BuscarAnimalNombreYNombreFamiliar"),
                              QStringLiteral("SELECT a.* FROM Animales a INNER JOIN Identificacion i ON a.IDAnimal = i.IDAnimal "
                                             "WHERE (a.Nombre = ? OR a.Nombre LIKE ? ESCAPE '\\') AND i.Orejera = ?"),
                              {nombre, db::likePattern(escaparLike(nombre) + QStringLiteral(" (%)")), orejera}, buscarPadres, true);
}

// Up to three independent look-ups, each a step of its own, give candidate keys, and one is then
// chosen by rank. Zero stands for "no candidate", which relies on real keys being above zero.
std::shared_ptr<CAnimal> CAnimal::BuscarAnimalIdAnimalNombreYRegistroA(const QString& identificacion,
                                                                       const QString& orejera, const QString& registro)
{
    const QString proc = QStringLiteral("BuscarAnimalIdAnimalNombreYRegistroA");
    double n = 0, o = 0, r = 0;
    try {
        // Empty criteria are skipped, as comparing with an empty text would pick up any animal
        // whose column is empty.
        if (!identificacion.isEmpty())
            paso(proc, 1, [&] {
                // An animal without an identification row is found by its number too.
                n = escalar(QStringLiteral("SELECT a.IDAnimal FROM Animales a LEFT JOIN Identificacion i ON a.IDAnimal = i.IDAnimal "
                                           "WHERE a.Nombre = ? OR i.Nombre = ? ORDER BY a.IDAnimal LIMIT 1"),
                            {identificacion, identificacion}).toDouble();
            });
        if (!orejera.isEmpty())
            paso(proc, 1, [&] {
                o = escalar(QStringLiteral("SELECT a.IDAnimal FROM Animales a INNER JOIN Identificacion i ON a.IDAnimal = i.IDAnimal "
                                           "WHERE i.Orejera = ?"),
                            {orejera}).toDouble();
            });
        if (!registro.isEmpty())
            paso(proc, 1, [&] {
                r = escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE NumAsoc = ?"), {registro}).toDouble();
            });
    } catch (const Salida&) {
        return nullptr;
    }
    // The registry number outranks the name, and the name outranks the ear tag. With r = 0, n =
    // 5000 and o = 7000 the key becomes 5000. If all three are zero, the key already held by this
    // object stays and is the one looked up.
    if (r > 0)
        m_idAnimal = r;
    else if (n > 0)
        m_idAnimal = n;
    else if (o > 0)
        m_idAnimal = o;
    // This object keeps the chosen key in m_idAnimal, while the animal's data are loaded into the
    // separate object returned.
    return BuscarAnimal(long(m_idAnimal), false);
}

// ----- keys and counts ---------------------------------------------------------------

double CAnimal::siguienteNumero(db::Connection& c, double incremento, double vacio) const
{
    // Reads the highest key and adds the step, without writing anything: two calls with no insert
    // between them give the same number. A maximum of 5001 with a step of 1000 gives 6001, and an
    // empty table gives `vacio`.
    const QVariant max = c.scalar(QStringLiteral("SELECT MAX(IDAnimal) FROM Animales"));
    return max.isNull() ? vacio : max.toDouble() + incremento;
}

// Gives the key of the animal that already bears m_nombre, or else the next free one, and sets
// both "new" flags to match. The result is only returned, m_idAnimal is not changed. Zero means
// that there was no name to work with or that the procedure was left after a failure.
double CAnimal::BuscarConsecutivoAnimal()
{
    const QString proc = QStringLiteral("BuscarConsecutivoAnimal");
    double r = 0;
    try {
        QVariant id;
        paso(proc, 1, [&] { id = escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {m_nombre}); });
        // A key that is found is reused, so saving under a known name refers to the existing
        // animal instead of creating a second one.
        if (!id.isNull()) {
            r = id.toDouble();
            m_esNuevo = false;
            basAnimales::AnimalNuevo = false;
        } else if (!m_nombre.isEmpty()) {
            paso(proc, 2, [&] { r = siguienteNumero(*con(), 1000, 1); });
            m_esNuevo = true;
            basAnimales::AnimalNuevo = true;
        }
    } catch (const Salida&) {
    }
    return r;
}

double CAnimal::BuscarConsecutivoAnimalAsociacion()
{
    // Works as BuscarConsecutivoAnimal does, but a registry number that is not blank may identify
    // the animal too, even under another name. With a blank number that condition is dropped,
    // otherwise it could match an animal whose NumAsoc is just as blank.
    const QString proc = QStringLiteral("BuscarConsecutivoAnimalAsociacion");
    double r = 0;
    try {
        QVariant id;
        paso(proc, 1, [&] {
            // Only blanks make no registry number: a tab is one.
            if (!basFunciones::Trim(m_numeroRegistro).isEmpty())
                id = escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ? OR NumAsoc = ?"),
                             {m_nombre, m_numeroRegistro});
            else
                id = escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {m_nombre});
        });
        if (!id.isNull()) {
            r = id.toDouble();
            m_esNuevo = false;
            basAnimales::AnimalNuevo = false;
        } else if (!m_nombre.isEmpty()) {
            // A new number depends on the name alone: an unknown registry number without a name
            // gives 0 and leaves the flags as they were.
            paso(proc, 2, [&] { r = siguienteNumero(*con(), 1000, 1); });
            m_esNuevo = true;
            basAnimales::AnimalNuevo = true;
        }
    } catch (const Salida&) {
    }
    return r;
}

// A look-up that fails also answers false, so false does not prove that the name is free.
bool CAnimal::BuscarAnimalNombreExiste(const QString& nombre)
{
    bool r = false;
    try {
        paso(QStringLiteral("BuscarAnimalNombreExiste"), 1, [&] {
            r = escalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = ?"), {nombre}).toLongLong() > 0;
        });
    } catch (const Salida&) {
    }
    return r;
}

long CAnimal::BuscarAnimalNombreExisteCuenta(const QString& nombre)
{
    long r = 0;
    try {
        paso(QStringLiteral("BuscarAnimalNombreExisteCuenta"), 1, [&] {
            // Counts the name itself, the name with a bracketed suffix, and names that begin with
            // it and end in a hyphen. For "Luna" these are "Luna", "Luna (2)" and, for instance,
            // "Luna 7-".
            const QString e = escaparLike(nombre);
            r = long(escalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre LIKE ? ESCAPE '\\' OR Nombre = ? "
                                            "OR Nombre LIKE ? ESCAPE '\\'"),
                             {db::likePattern(e + QStringLiteral(" (%)")), nombre, db::likePattern(e + QStringLiteral("%-"))})
                         .toLongLong());
            // A bracketed number in the identification table takes precedence over the count. The
            // query sets no order, so with several such names the one used is whichever the
            // database returns first.
            const QString ident = textoDe(escalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE Nombre LIKE ? ESCAPE '\\'"),
                                                  {db::likePattern(e + QStringLiteral(" (%)"))}));
            const int a = ident.indexOf(u'(');
            const int c = ident.indexOf(u')');
            // For "Luna (3)" the brackets are at 5 and 7, the text between them is "3" and the
            // result is 4. Text that is not a number leaves the count as it was.
            if (a >= 0 && c > a) {
                bool ok = false;
                const double v = ident.mid(a + 1, c - a - 1).trimmed().toDouble(&ok);
                if (ok)
                    r = long(v) + 1;
            }
        });
    } catch (const Salida&) {
        // Leaving after a failure discards a count already made by the first query, so the caller
        // gets 0 and not a partial result.
        return 0;
    }
    return r;
}

// ----- age, value, category ------------------------------------------------------------

int CAnimal::EdadAnimal(const QDate& fecha)
{
    // Age in months, by the rule of edadMeses. It stays 0 when the animal has no row or no birth
    // date, or when the query fails, so 0 can mean "unknown" as well as "under a month".
    int edad = 0;
    try {
        // Its only statement is the query: a failure comes while it opens.
        paso(QStringLiteral("EdadAnimal"), 1, [&] {
            const auto f = fila(QStringLiteral("SELECT Nacimiento, FechaDeSalida FROM Animales WHERE IDAnimal = ?"),
                                {qlonglong(m_idAnimal)});
            if (!f)
                return;
            const QDate nac = fechaDe((*f)[QStringLiteral("Nacimiento")]);
            const QDate salida = fechaDe((*f)[QStringLiteral("FechaDeSalida")]);
            if (!nac.isValid())
                return;
            // Age stops growing when the animal leaves: with an exit before `fecha`, the exit date
            // is the end of the count. An exit on the day itself or later changes nothing.
            if (salida.isValid() && salida < fecha) {
                edad = edadMeses(nac, salida);
                // An exit recorded before the birth gives a negative count, which is replaced by
                // one month. The other branch has no such replacement: a birth ten days after
                // `fecha` returns -1.
                if (edad < 0)
                    edad = 1;
            } else {
                edad = edadMeses(nac, fecha);
            }
        });
    } catch (const Salida&) {
    }
    return edad;
}

double CAnimal::BuscarValorAnimalPorIdAnimal(long idAnimal, bool sexo, const QDate& fecha)
{
    // Identity and sex are overwritten in this object and stay so after the call; later calls on
    // it refer to this animal.
    m_idAnimal = idAnimal;
    m_sexo = sexo;
    return BuscarValorAnimal(fecha);
}

double CAnimal::BuscarValorAnimal(const QDate& fecha)
{
    // Three sources are tried in order: the valuation stored for that year and month, the entry
    // value of the animal, and the parameter table by sex and age. The first that answers wins,
    // and 0 is what remains when none does.
    double valor = 0;
    try {
        bool hallado = false;
        paso(QStringLiteral("BuscarValorAnimal"), 1, [&] {
            const QVariant v = escalar(QStringLiteral("SELECT Valor FROM AnimalValorizacion WHERE IDAnimal = ? AND Anio = ? AND Mes = ?"),
                                       {qlonglong(m_idAnimal), fecha.year(), fecha.month()});
            // A stored valuation of 0 counts as an answer, since only null goes on to the next
            // source. The entry value below must be greater than 0 to count.
            if (!v.isNull()) {
                valor = v.toDouble();
                hallado = true;
                return;
            }
            const QVariant ingreso = escalar(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = ?"),
                                             {qlonglong(m_idAnimal)});
            if (!ingreso.isNull() && ingreso.toDouble() > 0) {
                valor = ingreso.toDouble();
                hallado = true;
            }
        });
        if (hallado)
            return valor;
        // Called between the two steps because EdadAnimal runs a step under its own name. A birth
        // after `fecha` would give a negative age, which no bracket starting at 0 could match, so
        // it is raised to 0.
        const int edad = std::max(0, EdadAnimal(fecha));
        paso(QStringLiteral("BuscarValorAnimal"), 5, [&] {
            // The table keeps sex as -1 or 0, so the bool must be translated; binding true as 1
            // would not match the -1 rows.
            const int sexo = m_sexo ? -1 : 0;
            const QDate haceUnAnio = fecha.addYears(-1);
            // Rows of the day a year back are left out by calendar day,
            // whatever time of day they were stamped with.
            const QVariant edadFila = escalar(QStringLiteral("SELECT MAX(Edad) FROM ParamValor WHERE Sexo = ? "
                                                             "AND substr(Fecha, 1, 10) > ? AND Edad <= ?"),
                                              {sexo, haceUnAnio, edad});
            if (edadFila.isNull())
                return;
            // Sex and date limits are repeated, because the bracket was found under them and an
            // older row may exist for the same age.
            valor = escalar(QStringLiteral("SELECT Valor FROM ParamValor WHERE Sexo = ? AND substr(Fecha, 1, 10) > ? "
                                           "AND Edad = ?"),
                            {sexo, haceUnAnio, edadFila})
                        .toDouble();
        });
    } catch (const Salida&) {
    }
    return valor;
}

QString CAnimal::CategoriaAnimal(const QDate& fecha)
{
    // The category is worked out by CCategoria from key, sex and date. It keeps its own record of
    // failed reads, which is added to m_fallos here so that the caller of this object can notice
    // it.
    CCategoria c;
    c.setIDAnimal(qint32(m_idAnimal));
    c.setSexo(m_sexo ? -1 : 0);
    const QString nombre = c.CalculaNombreCategoria(fecha);
    m_fallos += c.LecturaFallida() ? 1 : 0;
    return nombre;
}

// ----- last events ---------------------------------------------------------------------

namespace {

// Module name handed to the steps of the last-event look-ups, in place of the default one used by
// the other steps.
const QString kModuloEventos = QStringLiteral("cAnimal");

// A text made from a column that holds nothing is a failed step.
QString requerido(const QVariant& v, QString (*como)(const QVariant&))
{
    // Throwing makes the surrounding step fail, so a missing value goes through the same handling
    // as a failed query instead of passing as an empty text.
    if (v.isNull())
        throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    return como(v);
}

}  // namespace

// Common frame of the last-event look-ups, which return three texts by position. Finding no event
// gives three empty texts, while leaving after a failure gives an empty list; callers must check
// the size before they index.
template <class F>
QStringList CAnimal::ultimoEvento(const QString& procedimiento, F&& llenar)
{
    QStringList r{QString(), QString(), QString()};
    try {
        // `llenar` gets the trap of one text: going on past its failure
        // leaves that text empty and fills the ones after it.
        const auto texto = [&](int i, auto&& calcular) {
            // A step nested in the outer one: if its failure is passed over, only r[i] stays empty
            // and `llenar` carries on with the next text. Without it, one bad column would end the
            // outer step.
            paso(procedimiento, 1, [&] { r[i] = calcular(); }, kModuloEventos);
        };
        paso(procedimiento, 1, [&] { llenar(r, texto); }, kModuloEventos);
    } catch (const Salida&) {
        return {};
    }
    return r;
}

// Position 0 the weight of the latest weighing before today, 1 its date, 2 the
// daily gain since the one before it (empty when there is none or both fall
// on the same day).
QStringList CAnimal::BuscarUltimoPesaje()
{
    return ultimoEvento(QStringLiteral("BuscarUltimoPesaje"), [&](QStringList& r, auto&& texto) {
        const auto fs = filas(QStringLiteral("SELECT Fecha, Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 AND Fecha < ? "
                                             "ORDER BY Fecha DESC LIMIT 2"),
                              {qlonglong(m_idAnimal), Reloj::Hoy()});
        if (fs.empty())
            return;
        // The newest weighing is row 0 because of the descending order. Its weight and date are
        // set before the second row is looked at, so an animal with a single weighing still gets
        // both.
        const double peso = fs[0][QStringLiteral("Peso")].toDouble();
        r[0] = db::formatNumber(peso, u"##0.0#");
        r[1] = fechaCorta(fs[0][QStringLiteral("Fecha")]);
        if (fs.size() < 2)
            return;
        // Days from the older weighing to the newer. Going from 435 to 450 in 30 days gives 15 /
        // 30, written as 0.50.
        const qint64 dias = fechaDe(fs[1][QStringLiteral("Fecha")]).daysTo(fechaDe(fs[0][QStringLiteral("Fecha")]));
        texto(2, [&] {
            // The explicit throw is needed because dividing a double by zero raises no error in
            // C++: it would give infinity or NaN as the text.
            if (dias == 0)
                throw db::Error(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"));
            return db::formatNumber((peso - fs[1][QStringLiteral("Peso")].toDouble()) / double(dias), u"##0.00");
        });
    });
}

QStringList CAnimal::BuscarLocalizacionActual()
{
    return ultimoEvento(QStringLiteral("BuscarLocalizacionActual"), [&](QStringList& r, auto&& texto) {
        // The current place is the stay without an exit date. Comparing with the start of tomorrow
        // includes entries stamped at any hour of today. Position 0 is the paddock's name and 1
        // the entry date; position 2 stays empty.
        const auto f = fila(QStringLiteral("SELECT p.FechaEntrada, o.Nombre FROM Pastoreo p LEFT JOIN Potreros o ON o.IDPotrero = p.IDPotrero "
                                           "WHERE p.IDAnimal = ? AND p.FechaEntrada < ? AND p.FechaSalida IS NULL"),
                            {qlonglong(m_idAnimal), Reloj::Hoy().addDays(1)});
        if (!f)
            return;
        // The left join keeps a stay whose paddock has no row, so the name may be null. That fails
        // only this text, and the entry date is still filled in.
        texto(0, [&] { return requerido((*f)[QStringLiteral("Nombre")], textoDe); });
        r[1] = fechaCorta((*f)[QStringLiteral("FechaEntrada")]);
    });
}

QStringList CAnimal::BuscarUltimoParto()
{
    return ultimoEvento(QStringLiteral("BuscarUltimoParto"), [&](QStringList& r, auto&&) {
        // Any date: a female with only her undated calving-0 row gives "0".
        const auto parto = UltimoEvento::UltimoParto(*con(), m_idAnimal, UltimoEvento::Periodo::Todo(),
                                                     UltimoEvento::Partos::Todos, UltimoEvento::UltimoPor::FechaYNumero,
                                                     UltimoEvento::SinFecha::AlFinal);
        if (!parto)
            return;
        // Position 0 is the calving number and 1 its date, which is empty for an undated calving;
        // position 2 is not used.
        r[0] = QString::number(parto.numero);
        r[1] = fechaCorta(parto.fecha);
    });
}

QStringList CAnimal::BuscarUltimoCalorServicio()
{
    return ultimoEvento(QStringLiteral("BuscarUltimoCalorServicio"), [&](QStringList& r, auto&&) {
        // UltimoEvento decides which event is the latest, up to and including today, and the row
        // is then read by its rowid to get the bull's name as well.
        const auto ultimo = UltimoEvento::UltimoServicio(*con(), m_idAnimal, UltimoEvento::Periodo::HastaElDia(Reloj::Hoy()),
                                                         UltimoEvento::Servicios::TambienCalores);
        if (!ultimo)
            return;
        const auto f = fila(QStringLiteral("SELECT c.Fecha, a.Nombre FROM CaloresServicios c LEFT JOIN Animales a ON a.IDAnimal = c.IDToro "
                                           "WHERE c.rowid = ?"),
                            {ultimo.fila});
        if (!f)
            return;
        const QString toro = textoDe((*f)[QStringLiteral("Nombre")]);
        // A heat without a bull, or with one whose name cannot be found, gets the fixed text in
        // place of the name.
        r[0] = toro.isEmpty() ? QStringLiteral("Calor no servido") : toro;
        r[1] = fechaCorta((*f)[QStringLiteral("Fecha")]);
    });
}

QStringList CAnimal::BuscarUltimaPalpacion()
{
    return ultimoEvento(QStringLiteral("BuscarUltimaPalpacion"), [&](QStringList& r, auto&& texto) {
        const auto ultima = UltimoEvento::UltimaRevision(*con(), m_idAnimal, UltimoEvento::Periodo::HastaElDia(Reloj::Hoy()));
        if (!ultima)
            return;
        // A null DiasGestacion is not greater than 0, so such a check reads as 'Vacía'. Position 2
        // then fails as a step of its own, and state and date are kept.
        const auto f = fila(QStringLiteral("SELECT Fecha, DiasGestacion, CASE WHEN DiasGestacion > 0 THEN 'Preñada' ELSE 'Vacía' END AS Estado "
                                           "FROM Palpaciones WHERE rowid = ?"),
                            {ultima.fila});
        if (!f)
            return;
        r[0] = textoDe((*f)[QStringLiteral("Estado")]);
        r[1] = fechaCorta((*f)[QStringLiteral("Fecha")]);
        texto(2, [&] { return requerido((*f)[QStringLiteral("DiasGestacion")], numeroTexto); });
    });
}

QStringList CAnimal::BuscarUltimoControlLechero()
{
    // Declared outside the filling function because the days in milk are worked out after it has
    // ended, from the date itself and not from its text.
    QDate fechaControl;
    QStringList r = ultimoEvento(QStringLiteral("BuscarUltimoControlLechero"), [&](QStringList& v, auto&& texto) {
        const auto f = fila(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? ORDER BY Fecha DESC"),
                            {qlonglong(m_idAnimal)});
        if (!f)
            return;
        // Litres may be null in a recording; then only position 0 is lost. The latest recording
        // comes first through the descending order.
        texto(0, [&] { return requerido((*f)[QStringLiteral("Litros")], numeroTexto); });
        v[1] = fechaCorta((*f)[QStringLiteral("Fecha")]);
        fechaControl = fechaDe((*f)[QStringLiteral("Fecha")]);
    });
    // The list is empty when the look-up was left after a failure, and writing to r[2] would then
    // be out of range.
    if (r.isEmpty() || !fechaControl.isValid())
        return r;
    // Days in milk: from the latest calving to the recording, both counted.
    const QStringList parto = BuscarUltimoParto();
    // BuscarUltimoParto can return an empty list too, hence the check of the size. A calving on 1
    // March and a recording on 10 March give 9 + 1 = 10 days.
    const QDate fechaParto = parto.size() > 1 ? fechaDeTexto(parto[1]) : QDate();
    if (fechaParto.isValid())
        r[2] = QString::number(fechaParto.daysTo(fechaControl) + 1);
    return r;
}

int CAnimal::BuscarDiasAbiertos()
{
    // -1 is the answer for "does not apply": for animals with m_sexo false, for those with neither
    // a calving nor a valid FechaApta, and for a count that would end before it begins.
    if (!m_sexo)
        return -1;
    int r = -1;
    // Each query is a step of its own: going on past a failed one takes
    // what it would have read as empty and goes on with the next.
    const QString proc = QStringLiteral("BuscarDiasAbiertos");
    try {
        const QDate hoy = Reloj::Hoy();
        const qlonglong id = qlonglong(m_idAnimal);
        bool parida = false;
        paso(proc, 1, [&] {
            // Only a calving before today puts the animal on the calving branch; the date counted
            // from is read separately below, among the numbered calvings.
            parida = bool(UltimoEvento::UltimoParto(*con(), m_idAnimal, UltimoEvento::Periodo::AntesDelDia(hoy)));
        }, kModuloEventos);
        QDate concepcion;
        paso(proc, 1, [&] {
            concepcion = fechaDe(escalar(QStringLiteral("SELECT FechaConcepcion FROM sb_FechaConcepcion WHERE IDAnimal = ?"), {id}));
        }, kModuloEventos);
        // The count ends at conception, or runs on to today while there is none.
        const QDate fin = concepcion.isValid() ? concepcion : hoy;
        if (parida) {
            QDate ultimo;
            paso(proc, 1, [&] {
                ultimo = UltimoEvento::UltimoParto(*con(), m_idAnimal, UltimoEvento::Periodo::Todo(),
                                                   UltimoEvento::Partos::Numerados)
                             .fecha;
            }, kModuloEventos);
            // Calved on 1 March and conceived on 30 May gives 90 days. An animal that has calved
            // but has no dated, numbered calving gives 0 and does not fall through to FechaApta.
            return ultimo.isValid() ? int(ultimo.daysTo(fin)) : 0;
        }
        QDate apta;
        paso(proc, 1, [&] {
            const auto f = fila(QStringLiteral("SELECT FechaApta FROM sb_FechaApta WHERE IDAnimal = ?"), {id});
            apta = f ? fechaDe((*f)[QStringLiteral("FechaApta")]) : QDate();
        }, kModuloEventos);
        // For an animal without calvings the count starts on the day in FechaApta. A conception
        // before that day gives -1 in place of a negative number of days.
        if (apta.isValid())
            r = fin < apta ? -1 : int(apta.daysTo(fin));
    } catch (const Salida&) {
    }
    return r;
}

// ----- pedigree ----------------------------------------------------------------------------

// The ancestor at a chart position, walked inside the database: the step
// nearest the animal is the innermost sub-query.
std::shared_ptr<CAnimal> CAnimal::antepasado(long idAnimal, int posicion, const QString& procedimiento, bool* salio)
{
    // Positions 1 to 4 are two generations back and 5 to 12 three. Less the first position of its
    // group, the number is a path in bits, 0 for father and 1 for mother, with the highest bit as
    // the step nearest the animal. Position 3 gives 2, binary 10: the mother, then her father.
    // Position 8 gives 3, binary 011: father, his mother, her mother.
    int pasos = 0, bits = 0;
    if (posicion >= 1 && posicion <= 4) {
        pasos = 2;
        bits = posicion - 1;
    } else if (posicion >= 5 && posicion <= 12) {
        pasos = 3;
        bits = posicion - 5;
    } else {
        return nullptr;
    }
    QString interior = QStringLiteral("?");
    // Runs from the highest bit down, wrapping the previous query each time, so the first step
    // ends up innermost. Turning the loop round would swap, for example, the mother's father and
    // the father's mother.
    for (int i = pasos - 1; i >= 0; --i) {
        const bool madre = (bits >> i) & 1;
        interior = QStringLiteral("(SELECT %1 FROM Animales WHERE IDAnimal = %2)")
                       .arg(madre ? QStringLiteral("IDMadre") : QStringLiteral("IDPadre"), interior);
    }
    QVariant id;
    // Callers that report failures under their own name pass it; otherwise the name follows from
    // the generation.
    const QString nombre = !procedimiento.isEmpty() ? procedimiento
                           : pasos == 2              ? QStringLiteral("buscarAbuelo")
                                                     : QStringLiteral("buscarBisabuelo");
    try {
        paso(nombre, 1, [&] {
            // The outer query confirms that the ancestor has a row. A missing link anywhere on the
            // path makes the inner value null, which equals nothing, so no row comes back.
            id = escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE IDAnimal = ") + interior, {qlonglong(idAnimal)});
        });
    } catch (const Salida&) {
        // nullptr is also the result for an ancestor that does not exist; `salio` is what tells
        // the two apart, and callers that do not need this leave it null.
        if (salio)
            *salio = true;
        return nullptr;
    }
    if (id.isNull())
        return nullptr;
    return BuscarAnimal(long(id.toLongLong()), false);
}

std::shared_ptr<CAnimal> CAnimal::buscarAbuelo(long pIDAnimal, long pAntesesor)
{
    // The range is tested on the long, before it is narrowed to int, and limits this call to
    // grandparents; buscarBisabuelo does the same for positions 5 to 12.
    return pAntesesor >= 1 && pAntesesor <= 4 ? antepasado(pIDAnimal, int(pAntesesor)) : nullptr;
}

std::shared_ptr<CAnimal> CAnimal::buscarBisabuelo(long pIDAnimal, long pAntesesor)
{
    return pAntesesor >= 5 && pAntesesor <= 12 ? antepasado(pIDAnimal, int(pAntesesor)) : nullptr;
}

// A missing link gives "-", as does an empty field; leaving after a failure
// gives the text held so far, the empty text.
QString CAnimal::textoAntepasado(long idAn, int antesesor, const char* procedimiento, QString (CAnimal::*campo)() const)
{
    bool salio = false;
    const auto a = antepasado(idAn, antesesor, QString::fromLatin1(procedimiento), &salio);
    if (salio)
        return QString();
    // The pointer to member selects which text is read, so the three public variants share the
    // walk and the treatment of gaps.
    const QString t = a ? ((*a).*campo)() : QString();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// Takes both generations, positions 1 to 12. Any other position finds no ancestor and so gives
// "-".
QString CAnimal::buscarAntepasado(long idAn, int antesesor)
{
    return textoAntepasado(idAn, antesesor, "buscarAntepasado", &CAnimal::NombreAnimal);
}

QString CAnimal::buscarAntepasadoNombreFamiliar(long idAn, int antesesor)
{
    return textoAntepasado(idAn, antesesor, "buscarAntepasadoNombreFamiliar", &CAnimal::NombreFamiliar);
}

QString CAnimal::buscarAntepasadoRegistro(long idAn, int antesesor)
{
    return textoAntepasado(idAn, antesesor, "buscarAntepasadoRegistro", &CAnimal::NumeroRegistro);
}

// ----- parents, family, values, numbers ----------------------------------------------------

QDateTime CAnimal::ObtenerSalidaPosteriorOIgualAFecha(long pIDAnimal, const QDate& pFecha)
{
    // FechaCero at midnight is the answer for "no such exit"; it also remains after a failure, so
    // the caller compares with it instead of testing for validity.
    QDateTime r(FechaCero(), QTime(0, 0));
    try {
        paso(QStringLiteral("ObtenerSalidaPosteriorOIgualAFecha"), 1, [&] {
            const QVariant v = escalar(QStringLiteral("SELECT FechaDeSalida FROM Animales WHERE IDAnimal = ? AND FechaDeSalida >= ?"),
                                       {qlonglong(pIDAnimal), pFecha});
            const QDateTime d = db::toDateTime(v);
            if (d.isValid())
                r = d;
        });
    } catch (const Salida&) {
    }
    return r;
}

// 0 covers an unknown animal, an empty link and a failed query alike, since a null value converts
// to 0. ObtenerIDMadre follows the same rule.
long CAnimal::ObtenerIDPadre(long pIDAnimal)
{
    long r = 0;
    try {
        paso(QStringLiteral("ObtenerIDPadre"), 1, [&] {
            r = long(escalar(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {qlonglong(pIDAnimal)}).toLongLong());
        });
    } catch (const Salida&) {
    }
    return r;
}

long CAnimal::ObtenerIDMadre(long pIDAnimal)
{
    long r = 0;
    try {
        paso(QStringLiteral("ObtenerIDMadre"), 1, [&] {
            r = long(escalar(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {qlonglong(pIDAnimal)}).toLongLong());
        });
    } catch (const Salida&) {
    }
    return r;
}

QString CAnimal::ObtenerValorEntrada(long pIDAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("ObtenerValorEntrada"), 1, [&] {
            const auto f = fila(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = ?"), {qlonglong(pIDAnimal)});
            // An animal without a row gives "0", one whose column is null gives an empty text, and
            // so does a failed query. ObtenerValorActual makes the same distinction.
            r = f ? numeroTexto((*f)[QStringLiteral("ValorIngreso")]) : QStringLiteral("0");
        });
    } catch (const Salida&) {
    }
    return r;
}

QString CAnimal::ObtenerValorActual(long pIDAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("ObtenerValorActual"), 1, [&] {
            const auto f = fila(QStringLiteral("SELECT ValorActual FROM Animales WHERE IDAnimal = ?"), {qlonglong(pIDAnimal)});
            r = f ? numeroTexto((*f)[QStringLiteral("ValorActual")]) : QStringLiteral("0");
        });
    } catch (const Salida&) {
    }
    return r;
}

QString CAnimal::ObtenerFamiliaAnimal(const QString& sFamiliaPropuesta)
{
    return familiaDe(long(m_idAnimal), sFamiliaPropuesta, QStringLiteral("ObtenerFamiliaAnimal"));
}

QString CAnimal::ObtenerFamiliaAnimalPorIDAnimal(long pIDAnimal, const QString& sFamiliaPropuesta)
{
    return familiaDe(pIDAnimal, sFamiliaPropuesta, QStringLiteral("ObtenerFamiliaAnimalPorIDAnimal"));
}

// Each family look-up reports a failure under its own name.
QString CAnimal::familiaDe(long pIDAnimal, const QString& sFamiliaPropuesta, const QString& procedimiento)
{
    QString r;
    try {
        paso(procedimiento, 1, [&] {
            // Set before the queries, so each early return below hands back the proposed family:
            // when the animal has no row, its mother has none, or her family is empty.
            r = sFamiliaPropuesta;
            const auto madre = fila(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {qlonglong(pIDAnimal)});
            if (!madre)
                return;
            // The family comes from the mother, one generation up only. An empty IDMadre converts
            // to 0, and the look-up then goes by key 0.
            const auto fam = fila(QStringLiteral("SELECT Familia FROM Animales WHERE IDAnimal = ?"),
                                  {(*madre)[QStringLiteral("IDMadre")].toLongLong()});
            if (!fam)
                return;
            const QString f = textoDe((*fam)[QStringLiteral("Familia")]);
            if (!f.isEmpty())
                r = f;
        });
    } catch (const Salida&) {
        // Leaving after a failure gives an empty text, not the proposed family.
        return {};
    }
    return r;
}

void CAnimal::AsignarFamilia(long pIDAnimal)
{
    // No family is proposed, so when the mother has none an empty text is written over whatever
    // the animal had. The look-up runs outside the step below because it has a step of its own.
    const QString familia = ObtenerFamiliaAnimalPorIDAnimal(pIDAnimal, QString());
    try {
        paso(QStringLiteral("AsignarFamilia"), 1, [&] {
            EscritorTabla::Actualizar(*con(), QStringLiteral("Animales"), {{QStringLiteral("Familia"), familia}},
                                      QStringLiteral("IDAnimal = ?"), {qlonglong(pIDAnimal)});
        });
    } catch (const Salida&) {
    }
}

long CAnimal::ObternerSiguienteIdAnimal()
{
    long r = 0;
    try {
        paso(QStringLiteral("ObternerSiguienteIdAnimal"), 1, [&] {
            // Counts in the open farm, while BuscarConsecutivoAnimal counts in the connection of
            // this object. In an empty table the first key is 1.
            r = long(siguienteNumero(*conFinca(), 1000, 1));
        });
    } catch (const Salida&) {
    }
    return r;
}

long CAnimal::ObternerSiguienteIdAnimalDBFinca(std::shared_ptr<db::Connection>& pConexion)
{
    // The parameter is a reference: a caller that passes an empty pointer gets it back set to this
    // object's own connection.
    if (!pConexion)
        pConexion = m_c;
    long r = 0;
    try {
        paso(QStringLiteral("ObternerSiguienteIdAnimalDBFinca"), 1, [&] {
            // With neither connection available the error is raised inside the step, so it is
            // handled as any other failure and the result stays 0.
            if (!pConexion)
                throw db::Error(ControlErrores::Err::ObjetoNoEstablecido, QStringLiteral("No hay una finca abierta."));
            r = long(siguienteNumero(*pConexion, 1000, 1));
        });
    } catch (const Salida&) {
    }
    return r;
}

long CAnimal::ObtenerSiguienteIdAnimalReferencia(bool esHembra)
{
    // The increment doubles as the value for an empty table. With a highest key of 10001 a female
    // gets 13001 and a male 12001; in an empty table they get 3000 and 2000.
    const double inc = esHembra ? 3000 : 2000;
    long r = 0;
    try {
        paso(QStringLiteral("ObtenerSiguienteIdAnimalReferencia"), 1, [&] { r = long(siguienteNumero(*con(), inc, inc)); });
    } catch (const Salida&) {
    }
    return r;
}

// ----- breed-registry selections -------------------------------------------------------------
// Both read the open farm, whatever farm the object is bound to.

std::optional<db::Statement> CAnimal::AnimalesInventarioIlvo()
{
    // The statement is only prepared here and is moved out to the caller, who reads its rows. The
    // optional has no value after a failure, whether the procedure was left or went on, so it must
    // be tested before use.
    std::optional<db::Statement> st;
    try {
        paso(QStringLiteral("AnimalesInventarioIlvo"), 1, [&] {
            st.emplace(conFinca()->prepare(QStringLiteral("SELECT * FROM cns_SeleccionIlvoInventario")));
        });
    } catch (const Salida&) {
        return std::nullopt;
    }
    return st;
}

std::optional<db::Statement> CAnimal::AnimalesParaRegistroIlvo()
{
    std::optional<db::Statement> st;
    try {
        paso(QStringLiteral("AnimalesParaRegistroIlvo"), 1, [&] {
            // The period as real dates: a day-first text would read month first.
            const QDate hoy = Reloj::Hoy();
            // The period runs over the last 1825 days, five times 365, and ends today. It is saved
            // before the selection is prepared, and as a separate step: if its failure is passed
            // over, the selection is still prepared.
            basFunciones::GuardarFechasListados(*conFinca(), hoy.addDays(-1825), hoy);
        });
        paso(QStringLiteral("AnimalesParaRegistroIlvo"), 1,
             [&] { st.emplace(conFinca()->prepare(QStringLiteral("SELECT * FROM Personalizado"))); });
    } catch (const Salida&) {
        return std::nullopt;
    }
    return st;
}
