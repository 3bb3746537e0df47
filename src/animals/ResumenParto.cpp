#include "animals/ResumenParto.h"

#include "animals/FichaAnimal.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <cmath>
#include <optional>

namespace ResumenParto {

namespace {

QDate dia(const QVariant& v)
{
    return db::toDateTime(v).date();
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString rellenar(const QString& t, int ancho)
{
    return t.size() >= ancho ? t : t + QString(ancho - t.size(), u' ');
}

QString ceros(qint64 v, int digitos)
{
    return QStringLiteral("%1").arg(v, digitos, 10, QLatin1Char('0'));
}

// A stored whole number padded with zeros; a missing one shows nothing
// (no foetus age or gestation days were recorded, not 0).
QString enCeros(const QVariant& v, int digitos)
{
    return v.isNull() ? QString() : ceros(qint64(std::llround(v.toDouble())), digitos);
}

QString numero(double v)
{
    return QString::number(v, 'g', 15);
}

double redondear2(double v)
{
    // As the "###.00" pattern rounds: 1.005 is held just below its half.
    return db::formatNumber(v, u"0.00").toDouble();
}

// The rows of a query, each as a list of values.
std::vector<QVariantList> filas(db::Connection& c, const QString& sql, const QVariantList& p)
{
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    std::vector<QVariantList> r;
    while (st.next()) {
        QVariantList f;
        for (int i = 0; i < st.columnCount(); ++i)
            f << st.value(i);
        r.push_back(std::move(f));
    }
    return r;
}

// The condition of a period's bounds on `Fecha`: open at the start when `p`
// is invalid, at the end when `s` is; `hastaSiguiente` takes the next
// calving's day in when the period has no start.
QString periodo(const QDate& p, const QDate& s, bool hastaSiguiente, QVariantList& params)
{
    if (!p.isValid() && !s.isValid())
        return QStringLiteral("1");
    if (!p.isValid()) {
        params << s;
        return hastaSiguiente ? QStringLiteral("date(Fecha) <= date(?)") : QStringLiteral("date(Fecha) < date(?)");
    }
    if (!s.isValid()) {
        params << p;
        return QStringLiteral("date(Fecha) > date(?)");
    }
    params << p << s;
    return QStringLiteral("date(Fecha) BETWEEN date(?) AND date(?)");
}

QString textoRazaToro(const QVariantList& f, int desde)
{
    QString r;
    for (int k = 0; k < 4; ++k) {
        const double num = f[desde + k].isNull() ? 0 : f[desde + k].toDouble();
        if (!(num > 0))
            continue;
        const double den = f[desde + 4 + k].isNull() ? 0 : f[desde + 4 + k].toDouble();
        // A stored share without denominator is the handler's, under the
        // services' step, not a breed shown without its share.
        if (den == 0)
            throw db::Error(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"));
        const QString pieza = numero(num / den * 100) + QStringLiteral("% ") + texto(f[desde + 8 + k]);
        r = k == 0 ? pieza : r + u' ' + pieza;
    }
    return r;
}

}  // namespace

QString TextoFecha(const QDate& d)
{
    // The medium date, shorter than the record tab's: the lists are columns of text.
    return d.isValid() ? db::formatDateTime(d, QTime(), u"Medium Date") : QString();
}

QString DosDecimales(double v)
{
    QString t = QString::number(redondear2(v), 'f', 2);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString EdadAlParto(const QDate& nacimiento, const QDate& parto)
{
    if (!nacimiento.isValid() || !parto.isValid())
        return {};
    int meses = (parto.year() - nacimiento.year()) * 12 + parto.month() - nacimiento.month();
    if (nacimiento.addMonths(meses) > parto)
        --meses;
    const qint64 dias = nacimiento.addMonths(meses).daysTo(parto);
    return QStringLiteral("%1 m %2 d").arg(meses).arg(dias);
}

int DiasHastaUltControlLecheroParto(db::Connection& c, qint64 idAnimal, int parto)
{
    // Each query under the central handler with the step at which it opens
    // (a failed statement fails there): going on leaves the value unread
    // (empty), leaving gives 0.
    auto leer = [&](int paso, const QString& sql, const QVariantList& p, QVariant& v) {
        return AtraparErrores(QStringLiteral("DiasHastaUltControlLecheroParto"), QStringLiteral("frmAnimal"),
                              [&] { v = c.scalar(sql, p); }, paso)
            .siguio();
    };
    QVariant fecha;
    if (!leer(2, QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND IDParto = ?"), {idAnimal, parto}, fecha))
        return 0;
    const QDate parte = dia(fecha);
    if (!parte.isValid())
        return 0;
    QVariant siguiente;
    if (!leer(4, QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND IDParto = ?"), {idAnimal, parto + 1}, siguiente))
        return 0;
    QVariant ultimo;
    const bool leido =
        siguiente.isNull()
            ? leer(10, QStringLiteral("SELECT max(date(Fecha)) FROM ControlLechero WHERE IDAnimal = ? AND date(Fecha) >= date(?)"),
                   {idAnimal, parte}, ultimo)
            : leer(10, QStringLiteral("SELECT max(date(Fecha)) FROM ControlLechero WHERE IDAnimal = ? "
                                      "AND date(Fecha) BETWEEN date(?) AND date(?)"),
                   {idAnimal, parte, dia(siguiente)}, ultimo);
    if (!leido || ultimo.isNull())
        return 0;
    return int(parte.daysTo(dia(ultimo)));
}

Lineas ListaPesajes(db::Connection& c, qint64 idAnimal, const QString& vacio, const std::function<bool()>& sinDias)
{
    const auto f = filas(c, QStringLiteral("SELECT Fecha, Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 ORDER BY Fecha DESC"), {idAnimal});
    Lineas l;
    for (size_t i = 0; i < f.size(); ++i) {
        const QDate fecha = dia(f[i][0]);
        const double peso = f[i][1].toDouble();
        double ganancia = 0;
        if (i + 1 < f.size()) {
            const qint64 dias = dia(f[i + 1][0]).daysTo(fecha);
            // Two weighings of one day give no gain.
            if (dias != 0)
                ganancia = redondear2((peso - f[i + 1][1].toDouble()) / double(dias));
            else if (sinDias && !sinDias())
                return l;
        }
        l.push_back({TextoFecha(fecha) + QString(8, u' ') + DosDecimales(peso) + QString(8, u' ') + numero(ganancia), qint64(i + 1)});
    }
    if (l.empty())
        l.push_back({vacio, 0});
    return l;
}

namespace {

// The calving's kind, its offspring and the first one's weighings.
void leerParto(db::Connection& c, const QVariantList& p, Resumen& r)
{
    struct Tipo { int codigo; const char* texto; int crias; };
    static const Tipo tipos[] = {{1, "Sencillo", 1}, {2, "Gemelar", 2}, {8, "Trillizos", 3}, {9, "Tetrallizos", 4},
                                 {10, "Pentallizos", 5}};
    int k = 0;
    for (const Tipo& t : tipos)
        if (!p[2].isNull() && p[2].toInt() == t.codigo) {
            r.txtTipoParto = QString::fromLatin1(t.texto);
            k = t.crias;
        }
    std::vector<QString> nombres(5);
    for (int s = 0; s < 5; ++s)
        if (const qint64 cria = p[3 + s].isNull() ? 0 : p[3 + s].toLongLong(); cria > 0)
            nombres[size_t(s)] = texto(c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {cria}));
    for (int s = 0; s < k; ++s)
        if (!nombres[size_t(s)].isEmpty())
            r.crias.push_back({nombres[size_t(s)], p[3 + s].toLongLong()});
    r.criaUnoListada = k > 0 && !nombres[0].isEmpty();
    bool alguna = false;
    for (const QString& nm : nombres)
        alguna = alguna || !nm.isEmpty();
    if (!alguna) {
        r.crias.clear();
        r.criaUnoListada = false;
    } else {
        r.txtSexoParto = !p[8].isNull() && p[8].toDouble() == 0 ? QStringLiteral("Macho") : QStringLiteral("Hembra");
        r.txtPesoNacimientoCria = p[9].isNull() || p[9].toDouble() == 0 ? QString() : numero(p[9].toDouble());
        r.pesosCria = ListaPesajes(c, p[3].toLongLong(), QStringLiteral("No hay pesajes registrados para la cria"));
    }
}

// Heats and services of the period, numbered from the oldest.
void leerServicios(db::Connection& c, qint64 id, Resumen& r)
{
    QVariantList p{id};
    QString cond = periodo(r.fechaParto, r.fechaSiguiente, false, p);
    const auto f = filas(c, QStringLiteral("SELECT s.Fecha, t.Nombre, ra.Num1, ra.Num2, ra.Num3, ra.Num4, ra.Den1, ra.Den2, ra.Den3, "
                                           "ra.Den4, r1.NombreCorto, r2.NombreCorto, r3.NombreCorto, r4.NombreCorto, e.Nombre "
                                           "FROM CaloresServicios s LEFT JOIN Animales t ON t.IDAnimal = s.IDToro "
                                           "LEFT JOIN RazaAnimales ra ON ra.IDAnimal = s.IDToro "
                                           "LEFT JOIN Razas r1 ON r1.IDRaza = ra.IDRaza1 LEFT JOIN Razas r2 ON r2.IDRaza = ra.IDRaza2 "
                                           "LEFT JOIN Razas r3 ON r3.IDRaza = ra.IDRaza3 LEFT JOIN Razas r4 ON r4.IDRaza = ra.IDRaza4 "
                                           "LEFT JOIN ListaEmpleados e ON e.IDEmpleado = s.IDEmpleado "
                                           "WHERE s.IDAnimal = ? AND ")
                                + cond.replace(QLatin1String("Fecha"), QLatin1String("s.Fecha")) + QStringLiteral(" ORDER BY s.Fecha DESC"),
                         p);
    qint64 numeroFila = qint64(f.size());
    for (const QVariantList& s : f) {
        // Only a heat without a sire is unserved; a sire without a name is blank.
        const QString toro = s[1].isNull() ? QStringLiteral("Calor no servido") : basFunciones::Trim(texto(s[1]));
        const QString raza = toro == QLatin1String("Calor no servido") ? QString() : textoRazaToro(s, 2);
        r.servicios.push_back({ceros(numeroFila, 2) + u' ' + TextoFecha(dia(s[0])) + QStringLiteral("  ")
                                   + rellenar(toro.left(20), 20) + u' ' + rellenar(raza, 32) + QStringLiteral("   ") + texto(s[14]),
                               numeroFila});
        --numeroFila;
    }
    if (r.servicios.empty())
        r.servicios.push_back({QStringLiteral("No hay servicios registrados para este parto"), 0});
}

// Pregnancy checks of the period.
void leerPalpaciones(db::Connection& c, qint64 id, Resumen& r)
{
    QVariantList p{id};
    QString cond = periodo(r.fechaParto, r.fechaSiguiente, true, p);
    const auto f = filas(c, QStringLiteral("SELECT p.Fecha, p.FechaPartoEsperado, p.EstimarPorPalpacion, p.DiasGestacion, "
                                           "h1.Descripcion, h2.Descripcion, h3.Descripcion, h4.Descripcion, p.Tratamiento "
                                           "FROM Palpaciones p LEFT JOIN ListaHallazgos h1 ON h1.IDHallazgo = p.IDHallazgoOvarico "
                                           "LEFT JOIN ListaHallazgos h2 ON h2.IDHallazgo = p.IDHallazgoUtero "
                                           "LEFT JOIN ListaHallazgos h3 ON h3.IDHallazgo = p.IDHallazgoCervix "
                                           "LEFT JOIN ListaHallazgos h4 ON h4.IDHallazgo = p.IDHallazgoSecrecion "
                                           "WHERE p.IDAnimal = ? AND ")
                                + cond.replace(QLatin1String("Fecha"), QLatin1String("p.Fecha")) + QStringLiteral(" ORDER BY p.Fecha DESC"),
                         p);
    if (!f.empty()) {
        r.fechaEsperada = dia(f.front()[1]);
        r.txtFechaEsperada = TextoFecha(r.fechaEsperada);
        if (!r.txtFechaEsperada.isEmpty())
            r.txtPalpServ = f.front()[2].toBool() ? QStringLiteral("Ctrl.Repr.") : QStringLiteral("Servicio");
    }
    qint64 numeroFila = qint64(f.size());
    for (const QVariantList& s : f) {
        const double dias = s[3].isNull() ? 0 : s[3].toDouble();
        QString hallazgos;
        if (dias > 0) {
            hallazgos = QStringLiteral("Preñada");
        } else {
            const int anchos[] = {7, 15, 28, 42};
            const int blancos[] = {1, 4, 2, 2};
            for (int k = 0; k < 4; ++k) {
                if (!basFunciones::Trim(texto(s[4 + k])).isEmpty())
                    hallazgos += texto(s[4 + k]);
                hallazgos = rellenar(hallazgos, anchos[k]) + QString(blancos[k], u' ');
            }
        }
        r.palpaciones.push_back({ceros(numeroFila, 2) + u' ' + TextoFecha(dia(s[0])) + QStringLiteral("  ")
                                     + enCeros(s[3], 2) + QString(8, u' ') + hallazgos + texto(s[8]),
                                 numeroFila});
        --numeroFila;
    }
    if (r.palpaciones.empty())
        r.palpaciones.push_back({QStringLiteral("No hay ctrls. repr. registrados para este parto"), 0});
}

// Abortions, all of them.
void leerAbortos(db::Connection& c, qint64 id, Resumen& r)
{
    const auto f = filas(c, QStringLiteral("SELECT Fecha, EdadFeto, Observaciones FROM Abortos WHERE IDAnimal = ? ORDER BY Fecha DESC"), {id});
    for (size_t k = 0; k < f.size(); ++k)
        r.abortos.push_back({TextoFecha(dia(f[k][0])) + QStringLiteral("  ")
                                 + enCeros(f[k][1], 3) + QStringLiteral("   ") + texto(f[k][2]),
                             qint64(k + 1)});
    if (r.abortos.empty())
        r.abortos.push_back({QStringLiteral("No hay abortos registrados para esta hembra"), 0});
}

// The lactation's litres and those of its first 305 days, by trapezoids
// between recordings (`f` newest first); its length from the first milking.
double sumarLactancia(const std::vector<QVariantList>& f, const QDate& primerOrdeno, qint64& duracion, Resumen& r)
{
    r.ordeno = TextoFecha(primerOrdeno);
    double total = 0, total305 = 0;
    bool cortado = false;
    QDate fecha = dia(f.back()[0]);
    if (f.back()[2].toBool())
        fecha = fecha.addDays(-1);
    double anteriores = f.back()[1].toDouble();
    for (size_t k = f.size() - 1; k-- > 0;) {
        const QDate d = dia(f[k][0]);
        const double l = f[k][1].toDouble();
        const double tramo = double(fecha.daysTo(d)) * (anteriores + l) / 2;
        total += tramo;
        if (primerOrdeno.isValid() && !cortado) {
            if (primerOrdeno.addDays(-1).daysTo(d) < 305) {
                total305 += tramo;
            } else {
                total305 += double(fecha.daysTo(primerOrdeno.addDays(304))) * (anteriores + l) / 2;
                cortado = true;
            }
        }
        fecha = d;
        anteriores = l;
    }
    if (primerOrdeno.isValid()) {
        duracion = primerOrdeno.addDays(-1).daysTo(dia(f.front()[0]));
        r.duracion = QString::number(duracion);
    }
    // Whole litres, a half to the even one as the figure reads (19.5 held
    // just below it gives 20).
    const double litros = db::redondeoPar(total);
    r.litros = QString::number(qint64(litros));
    r.dias305 = QString::number(qint64(db::redondeoPar(total305)));
    return litros;
}

// What the lactation's recordings leave for its drying-off step.
struct Lactancia {
    QDate primerOrdeno;
    double litros = 0;
    qint64 duracion = 0;
};

// The recordings of the lactation the calving opened, with its totals.
void leerControles(db::Connection& c, qint64 id, Resumen& r, Lactancia& l)
{
    l = {};
    if (r.fechaParto.isValid()) {
        QVariantList p{id, r.fechaParto};
        QString cond = QStringLiteral("date(Fecha) >= date(?)");
        if (r.fechaSiguiente.isValid()) {
            cond = QStringLiteral("date(Fecha) BETWEEN date(?) AND date(?)");
            p << r.fechaSiguiente;
        }
        const auto f = filas(c, QStringLiteral("SELECT Fecha, Litros, EsPrimero FROM ControlLechero WHERE IDAnimal = ? AND ") + cond
                                    + QStringLiteral(" ORDER BY Fecha DESC"),
                             p);
        for (size_t k = 0; k < f.size(); ++k) {
            r.leche.push_back({TextoFecha(dia(f[k][0])) + QString(7, u' ') + DosDecimales(f[k][1].toDouble()), qint64(k + 1)});
            if (f[k][2].toBool())
                l.primerOrdeno = dia(f[k][0]);  // the oldest flagged one wins
        }
        if (!f.empty())
            l.litros = sumarLactancia(f, l.primerOrdeno, l.duracion, r);
    }
    if (r.leche.empty())
        r.leche.push_back({QStringLiteral("No hay controles registrados para este parto"), 0});
}

// The drying-off of the lactation, its length and its average.
void leerSecado(db::Connection& c, qint64 id, Resumen& r, Lactancia l)
{
    if (!r.fechaParto.isValid())
        return;
    QVariantList ps{id, r.fechaParto};
    QString condSecado = QStringLiteral("date(Fecha) > date(?)");
    if (r.fechaSiguiente.isValid()) {
        condSecado = QStringLiteral("date(Fecha) BETWEEN date(?) AND date(?)");
        ps << r.fechaSiguiente;
    }
    const QVariant secado =
        c.scalar(QStringLiteral("SELECT Fecha FROM Secado WHERE IDAnimal = ? AND ") + condSecado + QStringLiteral(" ORDER BY Fecha"), ps);
    if (!secado.isNull()) {
        r.secado = TextoFecha(dia(secado));
        if (l.primerOrdeno.isValid()) {
            l.duracion = l.primerOrdeno.addDays(-1).daysTo(dia(secado));
            r.duracion = QString::number(l.duracion);
        }
    }
    if (l.litros != 0 && l.duracion != 0)
        r.promedio = DosDecimales(l.litros / double(l.duracion));
}

// Open days: from the calving (a heifer: from the end of rearing) to the
// conception of the next or expected calving, or to her exit or today.
void contarDiasAbiertos(db::Connection& c, qint64 id, int n, const QDate& nacimiento, Resumen& r)
{
    const auto g = CParametrosVarios::DiasGestacion(c);
    const QDate esperada =
        !r.palpaciones.empty() && r.palpaciones.front().dato != 0 ? FichaAnimal::FechaDeTexto(r.txtFechaEsperada) : QDate();
    auto crianza = [&]() -> std::optional<QDate> {
        const QVariant maxima = c.scalar(QStringLiteral("SELECT Maxima FROM Categorias WHERE Etiqueta = 'Hembra Crecimiento II'"));
        if (maxima.isNull() || !nacimiento.isValid())
            return std::nullopt;
        return nacimiento.addDays(qint64(std::nearbyint(maxima.toDouble() * 30.416)));
    };
    const QDate fin = r.fechaSiguiente.isValid() ? r.fechaSiguiente : esperada;
    if (fin.isValid()) {
        if (g) {
            // The length is taken off as it stands, a part of a day included.
            if (n == 0) {
                if (const auto b = crianza())
                    r.diasAbiertos = numero(double(b->daysTo(fin)) - *g);
            } else if (r.fechaParto.isValid()) {
                r.diasAbiertos = numero(double(r.fechaParto.daysTo(fin)) - *g);
            }
        }
    } else {
        const QVariant salida = c.scalar(QStringLiteral("SELECT FechaDeSalida FROM Animales WHERE IDAnimal = ?"), {id});
        const QDate x = salida.isNull() ? Reloj::Hoy() : dia(salida);
        if (n == 0) {
            if (const auto b = crianza())
                r.diasAbiertos = QString::number(b->daysTo(x));
        } else if (r.fechaParto.isValid()) {
            r.diasAbiertos = QString::number(r.fechaParto.daysTo(x));
        }
    }
}

// The calving rows walked up to the tab's calving: its row when it has a
// date (the offspring are read from it as a step of their own), and where
// the walk stands for the next calving.
struct Caminata {
    std::vector<QVariantList> partos;
    size_t i = 0;
    std::optional<QVariantList> fila;
    bool leida = false;
};

// The calving and its previous calving (the calving-0 tab has none).
void leerPartos(db::Connection& c, qint64 id, int n, Resumen& r, Caminata& w)
{
    w = {};
    w.partos = filas(c, QStringLiteral("SELECT IDParto, Fecha, IDObservacion, IDCria, IDCria2, IDCria3, IDCria4, IDCria5, "
                                       "Sexo, Peso FROM Partos WHERE IDAnimal = ? AND IDParto >= ? ORDER BY IDParto"),
                     {id, n > 0 ? n - 1 : n + 1});
    const auto& partos = w.partos;
    size_t& i = w.i;
    if (n > 0) {
        for (; i < partos.size() && partos[i][0].toInt() != n; ++i) {
            r.fechaAnterior = QDate();
            r.txtFechaPartoAnterior.clear();
            if (partos[i][0].toInt() < n && !partos[i][1].isNull()) {
                r.fechaAnterior = dia(partos[i][1]);
                r.txtFechaPartoAnterior = TextoFecha(r.fechaAnterior);
            }
        }
    }
    if (n > 0 && i < partos.size() && partos[i][0].toInt() == n) {
        const QVariantList& p = partos[i];
        if (!p[1].isNull()) {
            r.fechaParto = dia(p[1]);
            r.txtFechaParto = TextoFecha(r.fechaParto);
            w.fila = p;
        }
        ++i;
    } else if (n <= 0) {
        i = 0;
    }
    w.leida = true;
}

// The interval, the age or previous date, and the next calving.
void terminarPartos(int n, const QDate& nacimiento, const Caminata& w, Resumen& r)
{
    const auto& partos = w.partos;
    size_t i = w.i;
    if (r.fechaAnterior.isValid() && r.fechaParto.isValid())
        r.txtInterparto = QString::number(r.fechaAnterior.daysTo(r.fechaParto));
    if (n == 1) {
        r.etiquetaAnterior = QStringLiteral("Edad al primer parto");
        r.txtFechaPartoAnterior = EdadAlParto(nacimiento, r.fechaParto);
    } else {
        r.etiquetaAnterior = QStringLiteral("Fecha parto anterior");
    }
    if (i < partos.size() && n > 0 && partos[i][0].toInt() == n)
        ++i;
    if (i < partos.size())
        r.fechaSiguiente = dia(partos[i][1]);
    // A calving can be deleted while no dated calving follows it.
    r.borrarHabilitado = !r.fechaSiguiente.isValid();
}

// Her condition or wool figures, newest first.
Lineas medidas(db::Connection& c, qint64 id, const QString& sql)
{
    Lineas l;
    const auto f = filas(c, sql, {id});
    for (size_t k = 0; k < f.size(); ++k)
        l.push_back({TextoFecha(dia(f[k][0])) + QString(9, u' ') + DosDecimales(f[k][1].toDouble()), qint64(k + 1)});
    if (l.empty())
        l.push_back({QStringLiteral("No hay mediciones registradas para esta hembra"), 0});
    return l;
}

}  // namespace

Resumen Cargar(db::Connection& c, qint64 id, int n, const QDate& nacimiento, const Paso& paso)
{
    Resumen r;
    r.conParto = n > 0;
    // A step read again starts from what stood before it, and one passed
    // over leaves its part as it was (empty).
    const auto correr = [&](int numero, const std::function<void()>& leer) {
        if (!paso) {
            leer();
            return true;
        }
        const Resumen antes = r;
        bool hecho = false;
        const bool seguir = paso(numero, [&] {
            r = antes;
            leer();
            hecho = true;
        });
        if (!hecho)
            r = antes;
        return seguir;
    };
    // Each step under the routine's own number: the calving 2, its offspring
    // 3, the heats and services 6 up to the milk recordings 12, the
    // drying-off 13, the open days 14. Going on past the offspring keeps the
    // calving, so the periods after it are the calving's.
    Caminata caminata;
    bool partos = correr(2, [&] { leerPartos(c, id, n, r, caminata); });
    if (partos && caminata.fila)
        partos = correr(3, [&] { leerParto(c, *caminata.fila, r); });
    if (partos && caminata.leida)
        terminarPartos(n, nacimiento, caminata, r);
    // The services and checks are those of the calving's period: with the
    // calving rows unread (gone on past) that period is unknown, and they
    // stay unread rather than listed over the female's whole life.
    const auto enPeriodo = [&](int numero, const std::function<void()>& leer) {
        return !caminata.leida || correr(numero, leer);
    };
    Lactancia lactancia;
    const bool seguir = partos && enPeriodo(6, [&] { leerServicios(c, id, r); })
                        && enPeriodo(7, [&] { leerPalpaciones(c, id, r); }) && correr(8, [&] { leerAbortos(c, id, r); })
                        && correr(9, [&] {
                               r.pesos = ListaPesajes(c, id, QStringLiteral("No hay pesajes registrados para esta hembra"));
                           })
                        && correr(10, [&] {
                               r.condicion = medidas(c, id,
                                                     QStringLiteral("SELECT Fecha, Condicion FROM CondicionCorporal WHERE "
                                                                    "IDAnimal = ? AND Condicion > 0 ORDER BY Fecha DESC"));
                           })
                        && correr(11, [&] {
                               r.lana = medidas(c, id,
                                                QStringLiteral("SELECT Fecha, LanaKilos FROM Lana WHERE IDAnimal = ? AND "
                                                               "LanaKilos > 0 ORDER BY Fecha DESC"));
                           })
                        && correr(12, [&] { leerControles(c, id, r, lactancia); })
                        && correr(13, [&] { leerSecado(c, id, r, lactancia); });
    if (seguir)
        correr(14, [&] { contarDiasAbiertos(c, id, n, nacimiento, r); });
    return r;
}

}  // namespace ResumenParto
