/*
 * Loads and saves weighings and derives growth figures from them. Each loader hands a WHERE clause
 * to leer, which fills the object through CargarPropiedades; the figures then take an IDAnimal
 * still at 0 to mean that no row was found. Reads go through m_lectura, which remembers a failure,
 * so a figure of 0 can be told from one that could not be read. The static writes work on the
 * caller's connection, while the member Guardar opens its own transaction. AltasDelDia serves bulk
 * entry: it keeps the known animal-days in memory and consults them before its prepared insert.
 */
#include "records/CPesaje.h"

#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <optional>
#include <vector>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CPesaje");
const QString kTabla = QStringLiteral("Pesajes");
// The order is fixed: CargarPropiedades reads these columns by position, 0 to 6, so a column added
// or moved here must move there too.
const QString kColumnas = QStringLiteral("IDAnimal, Fecha, Peso, Condicion, Modificado, Creado, GuidPesaje");

// Drops the time of day. A null or a value that cannot be read as a date gives nullopt, which the
// callers treat as missing data.
std::optional<QDate> fechaDe(const QVariant& v)
{
    const QDateTime dt = db::toDateTime(v);
    if (!dt.isValid())
        return std::nullopt;
    return dt.date();
}

// A setting read as a whole number, halves to even; nullopt when the row is
// missing or holds no number, or the read failed (the object is marked). A
// failed read is the reading member's, at its step.
using Ajuste = std::optional<double> (*)(db::Connection&);

// An empty result has two causes, a setting without a number and a failed read. `leido` tells them
// apart for callers that must answer them differently.
std::optional<qint64> parametroEntero(const Lectura& lectura, Ajuste ajuste, const QString& procedimiento, int paso = 1,
                                      bool* leido = nullptr)
{
    std::optional<double> d;
    const bool hecho = lectura.Leer(procedimiento, kModulo, [&](db::Connection& c) { d = ajuste(c); }, paso);
    if (leido)
        *leido = hecho;
    if (!d)
        return std::nullopt;
    return RedondearPar(*d);
}

}  // namespace

CPesaje::CPesaje() = default;

CPesaje::CPesaje(db::Connection& c) : m_lectura(c) {}

void CPesaje::CargarPropiedades(const db::Statement& st)
{
    Cargar(st, 0, IDAnimal);
    Cargar(st, 1, Fecha);
    Cargar(st, 2, Peso);
    // An unscored weighing stays unscored when saved again.
    const QVariant condicion = st.value(3);
    // A null score loads as 0 but is flagged unknown, so Condicion() alone cannot tell an unscored
    // weighing from one scored 0.
    m_condicionConocida = !condicion.isNull();
    m_condicion = condicion.isNull() ? 0 : condicion.toDouble();
    Cargar(st, 4, Modificado);
    Cargar(st, 5, Creado);
    Cargar(st, 6, GuidPesaje);
}

// `donde` follows the table name directly, which lets a caller open it with an alias such as "p".
// It is spliced into the SQL as text, so values belong in `params`.
bool CPesaje::leer(const QString& procedimiento, const QString& donde, const QVariantList& params)
{
    return m_lectura.Fila(procedimiento, kModulo, QStringLiteral("SELECT %1 FROM Pesajes %2").arg(kColumnas, donde), params,
                          [this](const db::Statement& st) { CargarPropiedades(st); });
}

bool CPesaje::Init(qint32 idAnimal, const QDate& fecha)
{
    // Both fields are set before the read, so after Init a non-zero IDAnimal does not prove that a
    // row was found.
    IDAnimal = idAnimal;
    Fecha = TextoFecha(fecha);
    // The range runs from the day up to, but not including, the next one, so a stored date that
    // carries a time of day still matches.
    return leer(QStringLiteral("Init"), QStringLiteral("WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?"),
                {idAnimal, fecha, DiaSiguiente(fecha)});
}

bool CPesaje::ObtenerUltimoPesaje(qint32 idAnimal, QDate& fecha)
{
    // The default is written back through the reference, so the caller learns which day was used.
    if (!fecha.isValid() || EsFechaCero(fecha))
        fecha = Reloj::Hoy();
    UltimoEvento::Evento pesaje;
    if (!m_lectura.Leer(QStringLiteral("ObtenerUltimoPesaje"), kModulo, [&](db::Connection& c) {
            pesaje = UltimoEvento::UltimoPesaje(c, idAnimal, UltimoEvento::Periodo::HastaElDia(fecha));
        }))
        return false;
    // Having no weighing up to that day is not a failure: the read ran, and the properties stay
    // untouched.
    if (!pesaje)
        return true;
    return leer(QStringLiteral("ObtenerUltimoPesaje"), QStringLiteral("WHERE rowid = ?"), {pesaje.fila});
}

bool CPesaje::ObtenerPesoNacimiento(qint32 idAnimal)
{
    // The birth weight is simply the weighing dated on the birth day. With no birth date the
    // comparison is against null and matches nothing.
    return leer(QStringLiteral("ObtenerPesoNacimiento"),
                QStringLiteral("p WHERE p.IDAnimal = ? AND date(p.Fecha) = "
                               "(SELECT date(a.Nacimiento) FROM Animales a WHERE a.IDAnimal = ?) LIMIT 1"),
                {idAnimal, idAnimal});
}

bool CPesaje::ObtenerPesoDestete(qint32 idAnimal, const QDate& fecha)
{
    // Works like the birth weight but on the weaning day, and a weaning weight later than `fecha`
    // is left out.
    return leer(QStringLiteral("ObtenerPesoDestete"),
                QStringLiteral("p WHERE p.IDAnimal = ? AND date(p.Fecha) = "
                               "(SELECT date(a.FechaDestete) FROM Animales a WHERE a.IDAnimal = ?) AND p.Fecha < ? LIMIT 1"),
                {idAnimal, idAnimal, DiaSiguiente(fecha)});
}

bool CPesaje::PesoMasCercano(qint32 idAnimal, const QDate& fecha)
{
    bool leido = true;
    const auto margen =
        parametroEntero(m_lectura, &CParametrosVarios::MargenPesoAjustado, QStringLiteral("PesoMasCercano"), 1, &leido);
    // Without a margin there is no window to search. A missing setting returns true with nothing
    // loaded; a failed read returns false.
    if (!margen)
        return leido;
    // The margin counts whole days on both sides. With a margin of 5 and 2024-03-15 the bounds are
    // 2024-03-10 and, excluded, 2024-03-21, so the 20th is still in. Within them the smallest
    // distance in days wins.
    return leer(QStringLiteral("PesoMasCercano"),
                QStringLiteral("WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                               "ORDER BY abs(julianday(date(Fecha)) - julianday(?)) LIMIT 1"),
                {idAnimal, fecha.addDays(-*margen), fecha.addDays(*margen + 1), fecha});
}

std::unique_ptr<CPesaje> CPesaje::ObtenerPesajeMasCercano(qint32 idAnimal, const QDate& fecha)
{
    // The result is a separate object on the same connection, so this one keeps its own
    // properties. It is returned even when nothing was found, with IDAnimal at 0.
    auto p = std::make_unique<CPesaje>(m_lectura.conexion());
    if (!p->PesoMasCercano(idAnimal, fecha))
        m_lectura.MarcarFallo();
    return p;
}

bool CPesaje::ValidarDatos()
{
    // Messages pile up, one per line, so the user sees all the problems at once; text from an
    // earlier check is cleared first.
    Error.clear();
    if (IDAnimal == 0)
        Error += QStringLiteral("Debe ingresar el animal.") + kCrLf;
    if (Fecha.isEmpty())
        Error += QStringLiteral("Debe ingresar la fecha.") + kCrLf;
    else if (!LeerFecha(Fecha))
        Error += QStringLiteral("Debe ingresar una fecha válida.") + kCrLf;
    // Written as a negated comparison so that a weight that is not a number is refused along with
    // zero and negatives. Exactly 3000 passes.
    if (!(Peso > 0) || Peso > 3000)
        Error += QStringLiteral("Peso inválido") + kCrLf;
    if (m_condicion > 6)
        Error += QStringLiteral("Condición corporal inválida") + kCrLf;
    return Error.isEmpty();
}

bool CPesaje::Guardar()
{
    // The text date is parsed before the transaction opens, since both the look-up and the insert
    // need a real date.
    const auto fecha = LeerFecha(Fecha);
    if (!fecha) {
        Error = QStringLiteral("Debe ingresar una fecha válida.") + kCrLf;
        return false;
    }
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = m_lectura.compartida();
        // The look-up and the write share one transaction, so the choice between insert and update
        // rests on the same state that is then changed.
        db::Transaction t(c);
        const QVariant rowid = c->scalar(
            QStringLiteral("SELECT rowid FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
            {IDAnimal, *fecha, DiaSiguiente(*fecha)});
        if (rowid.isNull()) {
            EscritorTabla::Insertar(*c, kTabla,
                                    {{QStringLiteral("IDAnimal"), IDAnimal},
                                     {QStringLiteral("Fecha"), *fecha},
                                     {QStringLiteral("Peso"), Peso},
                                     {QStringLiteral("Condicion"), m_condicion}});
        } else {
            // An unknown condition leaves the stored one as it is.
            EscritorTabla::Valores v{{QStringLiteral("Peso"), Peso}};
            if (m_condicionConocida)
                v.emplace_back(QStringLiteral("Condicion"), m_condicion);
            EscritorTabla::Actualizar(*c, kTabla, v, QStringLiteral("rowid = ?"), {rowid});
        }
        t.commit();
    });
}

void CPesaje::RegistraPesaje(qint32 idAnimal, const QString& fecha, double peso)
{
    IDAnimal = idAnimal;
    Fecha = fecha;
    Peso = peso;
    Guardar();
}

double CPesaje::GananciaPesoEntrePesajes(const CPesaje& inicio, const CPesaje& fin)
{
    // IDAnimal 0 marks a weighing that was not found. Without this check a missing start of 0 kg
    // would turn the whole final weight into gain.
    if (inicio.IDAnimal == 0 || fin.IDAnimal == 0)
        return 0;
    return fin.Peso - inicio.Peso;
}

double CPesaje::ObtenerPesoEntore(qint32 idAnimal, const QDate& fecha)
{
    // MAX over no rows gives null, which fechaDe turns into nullopt and the figure into 0. Only
    // seasonal services dated before `fecha` count.
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT MAX(Fecha) FROM CaloresServicios WHERE IDAnimal = ? AND "
                                                        "EsServicio <> 0 AND EsEstacional <> 0 AND Fecha < ?"),
                                         {idAnimal, fecha}, QStringLiteral("ObtenerPesoEntore"), kModulo);
    const auto servicio = fechaDe(v);
    if (!servicio)
        return 0;
    // The weight need not be from the service day itself: the nearest weighing within the
    // configured margin stands in for it.
    const auto p = ObtenerPesajeMasCercano(idAnimal, *servicio);
    return p->IDAnimal != 0 ? p->Peso : 0;
}

// The two weighings of a gain, each failed read marking this object too.
double CPesaje::ganancia(CPesaje& inicio, CPesaje& fin, bool leidos)
{
    if (!leidos)
        m_lectura.MarcarFallo();
    return GananciaPesoEntrePesajes(inicio, fin);
}

double CPesaje::ObtenerGananciaPesoNacDestete(qint32 idAnimal, const QDate& fecha)
{
    CPesaje inicio, fin;
    bool leidos = inicio.ObtenerPesoNacimiento(idAnimal);
    // The call stands before `&& leidos` on purpose: the other way round, a failed first read
    // would short-circuit and skip the second.
    leidos = fin.ObtenerPesoDestete(idAnimal, fecha) && leidos;
    return ganancia(inicio, fin, leidos);
}

double CPesaje::ObtenerGananciaPesoNacUltimo(qint32 idAnimal, const QDate& fecha)
{
    CPesaje inicio, fin;
    // ObtenerUltimoPesaje may overwrite its date argument, so it gets a copy and the caller's date
    // stays as it was.
    QDate f = fecha;
    bool leidos = inicio.ObtenerPesoNacimiento(idAnimal);
    leidos = fin.ObtenerUltimoPesaje(idAnimal, f) && leidos;
    return ganancia(inicio, fin, leidos);
}

double CPesaje::ObtenerGananciaPesoDesteteUltimo(qint32 idAnimal, const QDate& fecha)
{
    CPesaje inicio, fin;
    QDate f = fecha;
    bool leidos = inicio.ObtenerPesoDestete(idAnimal, fecha);
    leidos = fin.ObtenerUltimoPesaje(idAnimal, f) && leidos;
    return ganancia(inicio, fin, leidos);
}

// Averages the weighings of the animal's offspring, whether it is the father or the mother, taken
// on the day held in `columnaFecha`. That name goes into the SQL as text, so it must be a column
// name written in the code, not input.
double CPesaje::promedioCrias(const char* procedimiento, const char* columnaFecha, qint32 idAnimal, const QDate& fecha)
{
    const QVariant v = m_lectura.Escalar(
        QStringLiteral("SELECT AVG(p.Peso) FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                       "WHERE (a.IDPadre = ? OR a.IDMadre = ?) AND date(p.Fecha) = date(a.%1) "
                       "AND p.Fecha < ?")
            .arg(QLatin1String(columnaFecha)),
        {idAnimal, idAnimal, fecha}, QString::fromLatin1(procedimiento), kModulo);
    // AVG gives null when no offspring qualifies; that becomes 0.
    if (v.isNull())
        return 0;
    return FormatoDecimales(v.toDouble(), 2).toDouble();
}

double CPesaje::ObtenerPesoPromedioCriasNacimiento(qint32 idAnimal, const QDate& fecha)
{
    return promedioCrias("ObtenerPesoPromedioCriasNacimiento", "Nacimiento", idAnimal, fecha);
}

double CPesaje::ObtenerPesoPromedioCriasDestete(qint32 idAnimal, const QDate& fecha)
{
    return promedioCrias("ObtenerPesoPromedioCriasDestete", "FechaDestete", idAnimal, fecha);
}

// Estimates the weight at a given age by assuming steady growth from birth to the weighing nearest
// that age. A missing margin, birth date or usable weighing, or a failed read of one of them,
// gives 0.
double CPesaje::ObtenerPesoAjustadoADias(qint32 idAnimal, const QDate& fecha, qint16 dias)
{
    const QString proc = QStringLiteral("ObtenerPesoAjustadoADias");
    const auto margen = parametroEntero(m_lectura, &CParametrosVarios::MargenPesoAjustado, proc);
    if (!margen)
        return 0;
    bool hay = false;
    std::optional<QDate> nacimiento;
    QVariant sexo;
    // The callback runs inside Fila, so `hay` and `nacimiento` are already settled when the rest
    // of the condition is evaluated. `hay` separates a read that found no animal from one that
    // did.
    if (!m_lectura.Fila(proc, kModulo, QStringLiteral("SELECT Nacimiento, Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                        [&](const db::Statement& st) {
                            hay = true;
                            nacimiento = fechaDe(st.value(0));
                            sexo = st.value(1);
                        })
        || !hay || !nacimiento)
        return 0;

    double b = 0;
    const QVariant pesoNacimiento =
        m_lectura.Escalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                          {idAnimal, *nacimiento, DiaSiguiente(*nacimiento)}, proc, kModulo);
    // A weighing on the birth day wins; the configured default for the sex is only the fallback.
    if (!pesoNacimiento.isNull()) {
        b = pesoNacimiento.toDouble();
    } else {
        // False means male. An animal with no recorded sex takes the female default.
        const bool macho = !sexo.isNull() && !sexo.toBool();
        const auto defecto =
            parametroEntero(m_lectura, macho ? &CParametrosVarios::PesoNacimientoMachos : &CParametrosVarios::PesoNacimientoHembras,
                            proc);
        // Without a birth weight to start from there is no figure.
        if (!defecto)
            return 0;
        b = double(*defecto);
    }

    const QDate objetivo = nacimiento->addDays(dias);
    // Still true from the animal's row, so it must be reset or a missing weighing would go
    // unnoticed.
    hay = false;
    std::optional<QDate> dia;
    double peso = 0;
    // The window is centred on the target day, not on `fecha`; `fecha` only cuts off weighings
    // made after it.
    if (!m_lectura.Fila(proc, kModulo,
                        QStringLiteral("SELECT Fecha, Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                                       "AND Fecha < ? ORDER BY abs(julianday(date(Fecha)) - julianday(?)) LIMIT 1"),
                        {idAnimal, objetivo.addDays(-*margen), objetivo.addDays(*margen + 1), DiaSiguiente(fecha), objetivo},
                        [&](const db::Statement& st) {
                            hay = true;
                            dia = fechaDe(st.value(0));
                            peso = st.value(1).toDouble();
                        })
        || !hay || !dia)
        return 0;
    const qint64 transcurridos = nacimiento->daysTo(*dia);
    // A candidate on the birth day itself says nothing about growth.
    if (transcurridos <= 0)
        return 0;
    // Daily gain times the target age, plus the birth weight. Born at 35 kg and weighing 215 kg on
    // day 200, the figure for 205 days is 180 / 200 * 205 + 35 = 219.5.
    return FormatoDecimales((peso - b) / double(transcurridos) * dias + b, 2).toDouble();
}

// Gives the average daily gain up to the last weighing, as text with three outcomes: empty when a
// read failed, "-" when the data allows no figure, otherwise the number. Callers should keep the
// first two apart.
QString CPesaje::GananciaPesoAcumulada(qint32 idAnimal, const QDate&)
{
    const QString guion = QStringLiteral("-");
    const QString proc = QStringLiteral("GananciaPesoAcumulada");
    bool hay = false;
    double w = 0;
    std::optional<QDate> l, n;
    QVariant sexo;
    if (!m_lectura.Fila(proc, kModulo,
                        QStringLiteral("SELECT u.UltimoPeso, u.FechaUltimoPesaje, a.Nacimiento, a.Sexo FROM sb_UltimoPesaje u "
                                       "JOIN Animales a ON a.IDAnimal = u.IDAnimal WHERE u.IDAnimal = ?"),
                        {idAnimal},
                        [&](const db::Statement& st) {
                            hay = true;
                            w = st.value(0).toDouble();
                            l = fechaDe(st.value(1));
                            n = fechaDe(st.value(2));
                            sexo = st.value(3);
                        }))
        return QString();  // a read that failed answers empty text, no figure
    // A last weighing on the birth day itself leaves no days over which to gain.
    if (!hay || !l || !n || *l == *n)
        return guion;

    // Past the animal's row every read is step 5; a failed one leaves no figure.
    constexpr int kConFila = 5;
    QVariant primera;
    if (!m_lectura.Fila(proc, kModulo, QStringLiteral("SELECT MIN(Fecha) FROM Pesajes WHERE IDAnimal = ?"), {idAnimal},
                        [&](const db::Statement& st) { primera = st.value(0); }, kConFila))
        return QString();
    // MIN over no rows still returns one row holding null, so an animal without weighings is
    // caught here rather than by Fila.
    const auto f = fechaDe(primera);
    if (!f)
        return guion;
    // Without the setting the figure has no birth weight to start from.
    bool leido = true;
    const auto diasPrimerPeso = parametroEntero(m_lectura, &CParametrosVarios::DiasPrimerPeso, proc, kConFila, &leido);
    if (!leido)
        return QString();
    if (!diasPrimerPeso)
        return guion;
    double cifra = 0;
    // A first weighing close enough to birth serves as the real starting weight. At 40 kg then and
    // 130 kg 100 days later, the gain is 90 / 100 = 0.9 a day, counted from that weighing and not
    // from birth.
    if (n->daysTo(*f) < *diasPrimerPeso) {
        const qint64 dias = f->daysTo(*l);
        // The only weighing lies within the first days: no interval to divide by.
        if (dias <= 0)
            return guion;
        double p1 = 0;
        if (!m_lectura.Fila(proc, kModulo,
                            QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                            {idAnimal, *f, DiaSiguiente(*f)}, [&](const db::Statement& st) { p1 = st.value(0).toDouble(); },
                            kConFila))
            return QString();
        cifra = (w - p1) / double(dias);
    } else {
        // The first weighing came too late to stand for the birth weight, so the default for the
        // sex is used and the days run from birth. With a default of 35, 215 kg at 200 days gives
        // 180 / 200 = 0.9.
        const bool macho = !sexo.isNull() && !sexo.toBool();
        const auto d = parametroEntero(m_lectura, macho ? &CParametrosVarios::PDefectoMachos : &CParametrosVarios::PDefectoHembras,
                                       proc, kConFila, &leido);
        if (!leido)
            return QString();
        if (!d)
            return guion;
        const qint64 dias = n->daysTo(*l);
        if (dias <= 0)
            return guion;
        cifra = (w - double(*d)) / double(dias);
    }
    // The divisor is above zero in both branches, so this only catches a weight that is itself
    // infinite or not a number.
    if (!std::isfinite(cifra))
        return guion;
    return FormatoDecimales(cifra, 3);
}

// Writes of the entry rules

bool CPesaje::GuardarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double peso, PesajeDelDia regla)
{
    // Compares the first ten characters of the stored text, so a time of day after the date does
    // not hide an existing weighing. Both rules share this condition and its parameters.
    const QString delDia = QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?");
    const QVariantList params{idAnimal, db::dateText(fecha)};
    if (regla == PesajeDelDia::Actualizar) {
        EscritorTabla::Guardar(c, QStringLiteral("Pesajes"), {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}},
                               {{QStringLiteral("Peso"), peso}}, delDia, params);
        return true;
    }
    // Under Conservar an existing weighing wins: nothing is written and false tells the caller so.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE ") + delDia, params).toLongLong() > 0)
        return false;
    EscritorTabla::Insertar(c, QStringLiteral("Pesajes"),
                            {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Peso"), peso}});
    return true;
}

namespace {

// An animal's day as one number; 0 for a text that is no "yyyy-MM-dd" day.
quint64 claveDia(qint64 idAnimal, int anio, int mes, int dia)
{
    // The animal fills the high 32 bits and the day the low ones: 2024-03-15 becomes 20240315, and
    // even 99991231 fits. Narrowing the animal to 32 bits first keeps the two halves from mixing.
    return (quint64(quint32(idAnimal)) << 32) | quint32(anio * 10000 + mes * 100 + dia);
}

// The same for the day's text as stored, UTF-8.
quint64 claveDia(qint64 idAnimal, QByteArrayView dia)
{
    const qsizetype largoDia = dia.size();
    // The length is tested first because the positions that follow are only valid in a
    // ten-character text.
    if (largoDia != 10 || dia[4] != '-' || dia[7] != '-')
        return 0;
    int n[3] = {0, 0, 0};
    // Start and length of year, month and day: in "2024-03-15" they begin at 0, 5 and 8. Only
    // digits are checked, not the calendar; an impossible day yields a key that no real date
    // produces.
    const int desde[3] = {0, 5, 8}, largo[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = desde[k]; i < desde[k] + largo[k]; ++i) {
            const auto c = dia[i];
            if (c < '0' || c > '9')
                return 0;
            n[k] = n[k] * 10 + int(c - '0');
        }
    return claveDia(idAnimal, n[0], n[1], n[2]);
}

}  // namespace

struct CPesaje::AltasDelDia::Dias {
    explicit Dias(db::Connection& c)
        : delDia(c.prepare(QStringLiteral(
              "SELECT IDAnimal FROM Pesajes WHERE Fecha >= ? AND Fecha < ?")))
    {
    }

    // A run usually covers a few days: each day's weighings are read from
    // the date index when the run first meets the day. A run over many days
    // reads the whole table once instead.
    static constexpr int kDiasSueltos = 64;

    db::Statement delDia;
    QSet<quint32> diasLeidos;    // anio * 10000 + mes * 100 + dia
    bool todoLeido = false;
    QSet<quint64> conocidas;      // the farm's days and this run's

    // The same days GuardarDelDia's look-up compares: the first ten
    // characters of the stored text.
    void leerTodo(db::Connection& c)
    {
        // Every weighing of the farm is read, so the text is taken as the
        // engine holds it, without a string a row.
        auto st = c.prepare(QStringLiteral("SELECT IDAnimal, substr(Fecha, 1, 10) FROM Pesajes WHERE IDAnimal IS NOT NULL"));
        while (st.next())
            if (const quint64 k = claveDia(st.int64(0), st.utf8(1)))
                conocidas.insert(k);
        todoLeido = true;
    }

    void leerDia(db::Connection& c, int anio, int mes, int dia)
    {
        const quint32 n = quint32(anio * 10000 + mes * 100 + dia);
        if (todoLeido || diasLeidos.contains(n))
            return;
        // Only a four-digit year can match a stored "yyyy-MM-dd".
        if (anio >= 0 && anio <= 9999) {
            if (diasLeidos.size() >= kDiasSueltos)
                return leerTodo(c);
            // The texts that start with the day's ten characters, in the
            // column's binary order: from the day up to the same text with
            // its last character one higher.
            char desde[11];
            // Ten characters and the terminator fill the buffer exactly, which holds because the
            // year was limited to four digits above.
            std::snprintf(desde, sizeof desde, "%04d-%02d-%02d", anio, mes, dia);
            char hasta[11];
            std::memcpy(hasta, desde, sizeof hasta);
            // Raising the character works without a calendar: "2024-03-15" ends before
            // "2024-03-16", and "2024-03-19" before "2024-03-1:", since ':' follows '9' in ASCII.
            // The bound is only compared as text, never read as a date.
            ++hasta[9];
            // The statement is reused for each day, and SQLite takes new bindings only after a
            // reset.
            delDia.reset();
            delDia.bindAll({QString::fromLatin1(desde), QString::fromLatin1(hasta)});
            while (delDia.next())
                if (!delDia.isNull(0))
                    conocidas.insert(claveDia(delDia.int64(0), anio, mes, dia));
        }
        // Recorded even when the day had no weighings or its year was out of range, so that the
        // next row of the same day costs no query.
        diasLeidos.insert(n);
    }
};

CPesaje::AltasDelDia::AltasDelDia(db::Connection& c)
    : m_c(c),
      m_insercion(c, kTabla, {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Peso")}),
      m_dias(std::make_unique<Dias>(c))
{
}

// Defined here, where Dias is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
CPesaje::AltasDelDia::~AltasDelDia() = default;

bool CPesaje::AltasDelDia::Guardar(qint32 idAnimal, const QDate& fecha, double peso)
{
    // One conversion of the day for its three parts.
    int anio = 0, mes = 0, dia = 0;
    fecha.getDate(&anio, &mes, &dia);
    // Must come before the look-up: until the day is read, `conocidas` lacks the weighings already
    // stored for it.
    m_dias->leerDia(m_c, anio, mes, dia);
    const quint64 k = claveDia(idAnimal, anio, mes, dia);
    if (m_dias->conocidas.contains(k))
        return false;
    m_insercion.Insertar({idAnimal, fecha, peso});
    // Added only after the insert returns, so an insert that throws does not leave the day marked
    // as weighed. It also makes a second row for the same animal and day in this run return false.
    // The set knows nothing of a rollback, so the object should not outlive its transaction.
    m_dias->conocidas.insert(k);
    return true;
}

// Matches by day, ignoring a stored time, and moves every weighing the animal has on that day. The
// date value is replaced whole, so the old time of day does not carry over.
void CPesaje::MoverFecha(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Pesajes"), {{QStringLiteral("Fecha"), nueva}},
                              QStringLiteral("IDAnimal = ? AND date(Fecha) = date(?)"), {idAnimal, anterior});
}

qint64 CPesaje::Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double peso)
{
    // Condicion is not among the columns, so updating a scored weighing through here leaves its
    // score alone.
    const EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Peso"), peso}};
    if (clave == 0)
        return EscritorTabla::Insertar(c, QStringLiteral("Pesajes"), v);
    EscritorTabla::Actualizar(c, QStringLiteral("Pesajes"), v, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

void CPesaje::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("Pesajes"), QStringLiteral("rowid = ?"), {clave});
}

// Writes just the columns it is given and does no checking of its own; the weight limits are
// applied in Filas::Comprobar and ValidarDatos.
void CPesaje::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Pesajes"), columnas, QStringLiteral("rowid = ?"), {clave});
}

qint64 CPesaje::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Pesajes"), columnas);
}

void CPesaje::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The checks common to event rows come first; the weight rule is added on top of them.
    FilasEvento::Comprobar(c, fila, valores);
    const double peso = Numero(c, fila, valores, QStringLiteral("Peso"));
    // The lower limit holds under both settings, and the negated form also refuses a value that is
    // not a number. A weight of 3200 is refused with Hasta3000 and accepted with SinTope.
    if (!(peso > 0) || (m_tope == Tope::Hasta3000 && peso > 3000))
        Rechazar(QStringLiteral("Peso inválido."));
}
