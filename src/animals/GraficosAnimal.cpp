#include "animals/GraficosAnimal.h"

#include "animals/FichaAnimal.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "core/ui/ChartControl.h"

#include <cmath>

namespace GraficosAnimal {

namespace {

const QString kSinDatos = QStringLiteral("No se encontraron datos para generar el gráfico");
const QString kPartoSinFecha = QStringLiteral("Imposible generar gráfico, el parto actual no tiene fecha asociada");

QDate fechaDe(const QVariant& v)
{
    return v.isNull() ? QDate() : db::toDateTime(v).date();
}

QDate nacimientoDe(db::Connection& c, qint64 id)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT Nacimiento FROM Animales WHERE IDAnimal = ?"));
    st.bindAll({id});
    return st.next() ? fechaDe(st.value(0)) : QDate();
}

// Rows of one animal, oldest first, a row without a date (invalid) among
// them where the file holds one. `desempate` orders one moment's rows as the
// file's index by animal and date returns them: the entry order, or for the
// weighings the weight first.
std::vector<Medicion> todasDe(db::Connection& c, qint64 id, const QString& tabla, const QString& columna,
                              const QString& desempate = QStringLiteral("rowid"))
{
    db::Statement st = c.prepare(
        QStringLiteral("SELECT Fecha, %1 FROM %2 WHERE IDAnimal = ? ORDER BY Fecha, %3").arg(columna, tabla, desempate));
    st.bindAll({id});
    std::vector<Medicion> filas;
    while (st.next())
        filas.push_back({fechaDe(st.value(0)), st.value(1).toDouble()});
    return filas;
}

// One read of a chart as its step under the central handler; false when
// the chart ends there (the handler said to go on past a read or to leave:
// a chart drawn without it would show wrong ages or no data as if none).
template <class F>
bool pasoGrafico(const QString& procedimiento, int numero, F&& leer)
{
    return AtraparErrores(procedimiento, QStringLiteral("frmAnimal"), std::forward<F>(leer), numero);
}

// The points of rows charted as stored: a row without a date has no age,
// a failure for the handler under `numero`; going on leaves that row out.
// False when the handler said to leave.
bool puntosPorFila(const QString& procedimiento, int numero, const QDate& nacimiento, const std::vector<Medicion>& filas,
                   SerieGrafico& s)
{
    for (const Medicion& m : filas) {
        const ResultadoPaso r = AtraparErrores(procedimiento, QStringLiteral("frmAnimal"), [&] {
            if (!m.fecha.isValid())
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            s.agregarPunto(EdadEn(nacimiento, m.fecha), m.valor);
        }, numero);
        if (!r.siguio())
            return false;
    }
    return true;
}

// Leaves out of `filas` the rows without a date: each is a failure for the
// handler under `numero`; going on leaves it out. False when the handler
// said to leave.
bool soloFechadas(const QString& procedimiento, int numero, std::vector<Medicion>& filas)
{
    std::vector<Medicion> fechadas;
    for (const Medicion& m : filas) {
        const ResultadoPaso r = AtraparErrores(procedimiento, QStringLiteral("frmAnimal"), [&] {
            if (!m.fecha.isValid())
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            fechadas.push_back(m);
        }, numero);
        if (!r.siguio())
            return false;
    }
    filas = std::move(fechadas);
    return true;
}

// The date and time of calving `parto`; invalid when it has none.
QDateTime momentoParto(db::Connection& c, qint64 id, int parto)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND IDParto = ?"));
    st.bindAll({id, parto});
    return st.next() ? db::toDateTime(st.value(0)) : QDateTime();
}

// The date of calving `parto`; invalid when it has none.
QDate fechaParto(db::Connection& c, qint64 id, int parto)
{
    return momentoParto(c, id, parto).date();
}

// Days from one moment to another as a real number: whole for dates
// without a time of day, a fraction of a day for a stored time. Counted by
// calendar day and clock, so a change of summer time adds no fraction.
double diasEntre(const QDateTime& desde, const QDateTime& hasta)
{
    return double(desde.date().daysTo(hasta.date())) + double(desde.time().msecsTo(hasta.time())) / 86400000.0;
}

struct Control {
    QDate fecha;
    QDateTime momento;  // with its time of day, when it has one
    double litros = 0;
    bool primero = false;
};

// The recordings of a lactation from `desde` up to `hasta` (the next
// calving's day, both days included), or onwards when `hasta` is invalid.
std::vector<Control> controlesLactancia(db::Connection& c, qint64 id, const QDate& desde, const QDate& hasta)
{
    QString sql = QStringLiteral("SELECT Litros, Fecha, EsPrimero FROM ControlLechero WHERE IDAnimal = ? AND date(Fecha) >= date(?)");
    QVariantList args{id, desde};
    if (hasta.isValid()) {
        sql += QStringLiteral(" AND date(Fecha) <= date(?)");
        args << hasta;
    }
    db::Statement st = c.prepare(sql + QStringLiteral(" ORDER BY Fecha, rowid"));
    st.bindAll(args);
    std::vector<Control> filas;
    while (st.next())
        filas.push_back({fechaDe(st.value(1)), db::toDateTime(st.value(1)), st.value(0).toDouble(), st.value(2).toInt() != 0});
    return filas;
}

// A lactation's reads as steps of `procedimiento`: its calving's date, the
// next calving's and the recordings, each under its own number. False when
// a read failed and the handler went on past it or left (`fin`): the
// lactation is then not drawn, never with a wrong period or no recordings.
struct PasosLactancia {
    int fecha, siguiente, controles;
};

bool leerLactancia(db::Connection& c, qint64 id, int parto, const QString& procedimiento, const PasosLactancia& pasos, QDate& fecha,
                   QDate& hasta, std::vector<Control>* controles, FinPaso* fin,
                   const std::function<bool(const QDate&)>& antesDeLosControles = {}, QDateTime* momento = nullptr)
{
    const auto paso = [&](int numero, auto&& leer) {
        const ResultadoPaso r = AtraparErrores(procedimiento, QStringLiteral("frmAnimal"), leer, numero);
        if (fin)
            *fin = r.fin;
        return bool(r);
    };
    if (!paso(pasos.fecha, [&] {
            const QDateTime m = momentoParto(c, id, parto);
            fecha = m.date();
            if (momento)
                *momento = m;
        }))
        return false;
    if (!fecha.isValid())
        return true;
    if (!paso(pasos.siguiente, [&] { hasta = fechaParto(c, id, parto + 1); }))
        return false;
    if (!controles || (antesDeLosControles && !antesDeLosControles(fecha)))
        return true;
    return paso(pasos.controles, [&] { *controles = controlesLactancia(c, id, fecha, hasta); });
}

}  // namespace

std::vector<Medicion> Remuestrear(const std::vector<Medicion>& filas, int puntos, bool redondear,
                                  const std::function<bool(bool diaria)>& sinDias, bool* dejado)
{
    if (dejado)
        *dejado = false;
    std::vector<Medicion> r;
    // Half to even, as the figure reads: 31.5 held just below it gives 32.
    auto valor = [&](double v) { return redondear ? db::redondeoPar(v) : v; };
    if (filas.empty())
        return r;
    if (filas.size() == 1) {
        r.push_back({filas[0].fecha, valor(filas[0].valor)});
        return r;
    }
    const QDate primera = filas.front().fecha;
    const qint64 span = primera.daysTo(filas.back().fecha);
    std::vector<qint64> desplazamientos;
    if (span <= 9) {
        for (qint64 i = 0; i <= span; ++i)
            desplazamientos.push_back(i);
    } else {
        // The ceiling of i * span / (puntos - 1), exact in whole numbers.
        const qint64 q = puntos - 1;
        for (qint64 i = 0; i <= q; ++i)
            desplazamientos.push_back((i * span + q - 1) / q);
    }
    size_t siguiente = 1;
    QDate f1 = filas[0].fecha, f2 = filas[1].fecha;
    double p1 = filas[0].valor, p2 = filas[1].valor;
    double m = 0;
    // False when the handler, told of a zero-day interval, said to leave.
    auto pendiente = [&] {
        const qint64 dias = f1.daysTo(f2);
        if (dias > 0)
            m = (p2 - p1) / double(dias);
        else if (!sinDias)
            m = 0;
        else if (!sinDias(span <= 9))
            return false;
        return true;
    };
    auto dejar = [&] {
        if (dejado)
            *dejado = true;
        return r;
    };
    if (!pendiente())
        return dejar();
    for (qint64 d : desplazamientos) {
        const QDate fecha = primera.addDays(d);
        while (fecha > f2 && siguiente + 1 < filas.size()) {
            ++siguiente;
            f1 = f2;
            p1 = p2;
            f2 = filas[siguiente].fecha;
            p2 = filas[siguiente].valor;
            if (!pendiente())
                return dejar();
        }
        // A zero-day interval takes the later measurement, or, told to the
        // handler, the line's own value there: the earlier one.
        const double v = f1.daysTo(f2) > 0 || sinDias ? double(f1.daysTo(fecha)) * m + p1 : p2;
        r.push_back({fecha, valor(v)});
    }
    return r;
}

QString EdadEn(const QDate& nacimiento, const QDate& fecha)
{
    return FichaAnimal::TextoEdad(qint32(nacimiento.daysTo(fecha)));
}

Resultado Pesaje(db::Connection& c, qint64 idAnimal, const QString& nombre, ContenidoGrafico& g)
{
    Resultado r;
    r.titulo = QStringLiteral("Pesajes - Animal ") + nombre;
    const QString proc = QStringLiteral("GraficaPesaje");
    QDate nacimiento;
    std::vector<Medicion> filas;
    if (!pasoGrafico(proc, 2, [&] { nacimiento = nacimientoDe(c, idAnimal); })
        || !pasoGrafico(proc, 3, [&] { c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = ?"), {idAnimal}); })
        || !pasoGrafico(proc, 4, [&] {
               filas = todasDe(c, idAnimal, QStringLiteral("Pesajes"), QStringLiteral("Peso"), QStringLiteral("Peso, rowid"));
           })) {
        r.interrumpido = true;
        return r;
    }
    // A weighing without a date has no place on the span: the handler hears
    // of it while the span is found; going on leaves it out of the curve.
    if (!soloFechadas(proc, 16, filas)) {
        r.interrumpido = true;
        return r;
    }
    if (filas.empty()) {
        r.mensaje = kSinDatos;
        return r;
    }
    // Two weighings of one day leave the line no days to divide by: a
    // division by zero for the handler under the curve's first step.
    const auto sinDias = [&](bool diaria) {
        return AtraparErrores(proc, QStringLiteral("frmAnimal"), [] {
                   throw db::Error(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"));
               }, diaria ? 18 : 25)
            .siguio();
    };
    bool dejado = false;
    const std::vector<Medicion> puntos = Remuestrear(filas, 20, true, sinDias, &dejado);
    if (dejado) {
        r.interrumpido = true;
        return r;
    }
    SerieGrafico& s = g.agregarSerie(QStringLiteral("Pesaje"), EstiloSerie::Linea);
    s.etiquetasValor = true;
    for (const Medicion& p : puntos)
        s.agregarPunto(EdadEn(nacimiento, p.fecha), p.valor);
    g.titulos = {r.titulo};
    g.leyendaVisible = true;
    g.ejeX.titulo = QStringLiteral("Edad");
    g.ejeX.anguloEtiquetas = 270;
    g.ejeY.titulo = QStringLiteral("Peso (Kgs)");
    g.ejeY.decimales = 0;
    r.dibujado = true;
    return r;
}

bool Macho(db::Connection& c, qint64 idAnimal, const QString& tabla, const QString& columna, ContenidoGrafico& g,
           bool* interrumpido)
{
    const QString proc = QStringLiteral("GraficaMacho");
    if (interrumpido)
        *interrumpido = false;
    // Left by the handler: no chart before the rows are known to exist, the
    // chart as far as it got after.
    const auto dejar = [&](bool respuesta) {
        if (interrumpido)
            *interrumpido = true;
        return respuesta;
    };
    QDate nacimiento;
    qint64 cuenta = 0;
    if (!AtraparErrores(proc, QStringLiteral("frmAnimal"), [&] {
            nacimiento = nacimientoDe(c, idAnimal);
            cuenta = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDAnimal = ?").arg(tabla), {idAnimal}).toLongLong();
        }, 1).siguio())
        return dejar(false);
    if (cuenta <= 0)
        return false;
    std::vector<Medicion> filas;
    g.quitarSeries();
    g.leyendaVisible = false;
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Linea);
    s.etiquetasValor = false;
    if (!AtraparErrores(proc, QStringLiteral("frmAnimal"), [&] { filas = todasDe(c, idAnimal, tabla, columna); }, 3).siguio())
        return dejar(true);
    // A row without a date has no age and no place on the span: the handler
    // hears of it under the single point's step or the span's; going on
    // leaves it out of the curve.
    const int pasoFecha = filas.size() == 1 ? 7 : 8;
    if (!soloFechadas(proc, pasoFecha, filas))
        return dejar(true);
    for (const Medicion& p : Remuestrear(filas, 10, false))
        s.agregarPunto(EdadEn(nacimiento, p.fecha), p.valor);
    g.ejeX.titulo = QStringLiteral("Fecha");
    g.ejeX.anguloEtiquetas = 270;
    g.ejeY.titulo = columna == QLatin1String("PEscrotal") ? QStringLiteral("Perimetro Escrotal") : columna;
    g.ejeY.decimales = 0;
    return true;
}

bool MachoLana(db::Connection& c, qint64 idAnimal, ContenidoGrafico& g, bool* interrumpido)
{
    const QString proc = QStringLiteral("GraficaMachoLana");
    if (interrumpido)
        *interrumpido = false;
    // Left early by the handler, the chart still shows as far as it got.
    const auto dejar = [&] {
        if (interrumpido)
            *interrumpido = true;
        return true;
    };
    g.quitarSeries();
    g.leyendaVisible = false;
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Barra);
    s.etiquetasValor = false;
    QDate nacimiento;
    std::vector<Medicion> filas;
    if (!AtraparErrores(proc, QStringLiteral("frmAnimal"), [&] { nacimiento = nacimientoDe(c, idAnimal); }, 2).siguio()
        || !AtraparErrores(proc, QStringLiteral("frmAnimal"),
                           [&] { filas = todasDe(c, idAnimal, QStringLiteral("Lana"), QStringLiteral("LanaKilos")); }, 4)
                .siguio())
        return dejar();
    if (filas.empty())
        return false;
    if (!puntosPorFila(proc, 10, nacimiento, filas, s))
        return dejar();
    g.ejeX.titulo = QStringLiteral("Edad");
    g.ejeX.anguloEtiquetas = 270;
    g.ejeY.titulo = QStringLiteral("Lana (Kilos)");
    g.ejeY.decimales = 0;
    return true;
}

Resultado Barras(db::Connection& c, qint64 idAnimal, const QString& nombre, bool lana, ContenidoGrafico& g)
{
    Resultado r;
    r.titulo = (lana ? QStringLiteral("Lana - Animal ") : QStringLiteral("Condición Corporal - Animal ")) + nombre;
    const QString proc = lana ? QStringLiteral("GraficaLana") : QStringLiteral("GraficaCondicionCorporal");
    QDate nacimiento;
    std::vector<Medicion> filas;
    if (!pasoGrafico(proc, 2, [&] { nacimiento = nacimientoDe(c, idAnimal); })
        || !pasoGrafico(proc, 4, [&] {
               filas = lana ? todasDe(c, idAnimal, QStringLiteral("Lana"), QStringLiteral("LanaKilos"))
                            : todasDe(c, idAnimal, QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"));
           })) {
        r.interrumpido = true;
        return r;
    }
    if (filas.empty()) {
        r.mensaje = kSinDatos;
        return r;
    }
    SerieGrafico& s = g.agregarSerie(lana ? QStringLiteral("Lana") : QStringLiteral("Condición Corporal"), EstiloSerie::Barra);
    s.etiquetasValor = false;
    if (!puntosPorFila(proc, 12, nacimiento, filas, s)) {
        r.interrumpido = true;
        return r;
    }
    g.titulos = {r.titulo};
    g.leyendaVisible = true;
    g.ejeX.titulo = QStringLiteral("Edad");
    g.ejeX.anguloEtiquetas = 270;
    g.ejeY.titulo = lana ? QStringLiteral("Lana (Kilos)") : QStringLiteral("Condición");
    g.ejeY.decimales = 0;
    r.dibujado = true;
    return r;
}

Resultado Persistencia(db::Connection& c, qint64 idAnimal, const QString& nombre, int parto, ContenidoGrafico& g,
                       const std::function<bool(const QString&)>& traerAbierta)
{
    Resultado r;
    r.titulo = QStringLiteral("Persistencia de la curva de lactancia - Animal %1 - Parto %2").arg(nombre).arg(parto);
    QDate fecha, hasta;
    std::vector<Control> controles;
    // An open chart of the caption is all a second click does: the
    // recordings are not read again.
    const auto abierta = [&](const QDate&) {
        r.alFrente = traerAbierta && traerAbierta(r.titulo);
        return !r.alFrente;
    };
    QDateTime momento;
    if (!leerLactancia(c, idAnimal, parto, QStringLiteral("GraficaHembra"), {3, 8, 21}, fecha, hasta, &controles, nullptr, abierta,
                       &momento)) {
        r.interrumpido = true;
        return r;
    }
    if (!fecha.isValid()) {
        r.mensaje = kPartoSinFecha;
        return r;
    }
    if (r.alFrente)
        return r;
    if (controles.empty()) {
        r.mensaje = kSinDatos;
        return r;
    }
    if (!controles.front().primero) {
        r.mensaje = QStringLiteral("El primer control lechero no está marcado como primer ordeño. Por favor verifique los datos.");
        return r;
    }
    static const int centros[10] = {30, 60, 90, 120, 150, 180, 210, 240, 270, 305};
    double suma[10] = {};
    int numero[10] = {};
    for (const Control& k : controles) {
        const double dia = diasEntre(momento, k.momento);
        for (int v = 0; v < 10; ++v) {
            if (dia > centros[v] - 15 && dia <= centros[v] + 15) {
                suma[v] += k.litros;
                ++numero[v];
            }
        }
    }
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Barra);
    s.color = ChartControl::colorOle(255);
    s.etiquetasValor = true;  // a fresh bar style shows each bar's value
    g.titulos = {r.titulo};
    g.leyendaVisible = false;
    double anterior = controles.front().litros;
    for (int v = 0; v < 10; ++v) {
        const double media = numero[v] > 0 ? suma[v] / numero[v] : 0.0;
        const double dias = centros[v] == 305 ? 35.0 : 30.0;
        if (anterior > 0)
            s.agregarPunto(double(centros[v]), (media - anterior) / dias * 30 * 100 / anterior);
        anterior = media;
    }
    g.ejeX.titulo = QStringLiteral("Días Lactancia");
    g.ejeX.rangoAutomatico = false;
    g.ejeX.minimo = 0;
    g.ejeX.maximo = 320;
    g.ejeX.espaciado = 30;
    g.ejeY.titulo = QStringLiteral("Porcentaje");
    g.ejeY.decimales = 2;
    r.dibujado = true;
    return r;
}

bool Salud(db::Connection& c, qint64 idAnimal, const QDate& nacimiento, ContenidoGrafico& g)
{
    g.leyendaVisible = true;
    struct Tipo {
        const char* serie;
        qint64 color;
        const char* sql;
        const char* procedimiento;  // as the error log names it
    };
    // Dated treatments whose diagnosis (treatment) is in its list, by the
    // list's description; the dates of one description in the rows' order.
    const Tipo tipos[] = {
        {"Curativa", 255,
         "SELECT l.Descripcion, e.Fecha FROM ListaDiagnosticos l JOIN Curativa e ON e.IDDiagnostico = l.IDDiagnostico "
         "WHERE e.Fecha IS NOT NULL AND e.IDAnimal = ? ORDER BY l.Descripcion, l.IDDiagnostico, e.rowid",
         "GraficaEventoSaludCurativa"},
        {"Preventiva", 0xFF0000,
         "SELECT l.DescripcionTratamiento, e.Fecha FROM ListaPreventiva l JOIN PreventivaAplicada e ON e.IDPreventiva = l.IDPreventiva "
         "WHERE e.Fecha IS NOT NULL AND e.IDAnimal = ? ORDER BY l.DescripcionTratamiento, l.IDPreventiva, e.rowid",
         "GraficaEventoSaludPreentiva"},
    };
    for (const Tipo& t : tipos) {
        SerieGrafico& s = g.agregarSerie(QString::fromLatin1(t.serie), EstiloSerie::Puntos);
        s.etiquetasValor = false;
        s.color = ChartControl::colorOle(t.color);
        // A kind that cannot be read is told; going on past it or leaving
        // its series still draws the other, its own series named as unread
        // rather than left empty.
        const ResultadoPaso r = AtraparErrores(QString::fromLatin1(t.procedimiento), QStringLiteral("frmAnimal"), [&] {
            s.puntos.clear();
            db::Statement st = c.prepare(QString::fromLatin1(t.sql));
            st.bindAll({idAnimal});
            while (st.next())
                s.agregarPunto(st.value(0).toString(),
                               diasEntre(QDateTime(nacimiento, QTime(0, 0)), db::toDateTime(st.value(1))) / 365.0);
        }, 0);
        if (r.fin != FinPaso::Hecho) {
            s.puntos.clear();
            s.nombre += kSerieIlegible;
        }
    }
    g.ejeX.titulo = QStringLiteral("Evento");
    g.ejeY.titulo = QStringLiteral("Años");
    g.ejeY.decimales = 1;
    return true;
}

Resultado Reproduccion(db::Connection& c, qint64 idAnimal, const QString& nombre, int parto, const QDate& nacimiento,
                       const QDate& esperada, const QDate& hoy, ContenidoGrafico& g,
                       const std::function<bool(const QString&)>& traerAbierta)
{
    Resultado r;
    r.titulo = QStringLiteral("Gráfico de Reproducción - Animal %1 - Parto %2").arg(nombre).arg(parto);
    // Each read is its own step of the chart's trap: going on passes it with
    // what it left, leaving ends the chart without a window.
    const auto paso = [](int numero, auto&& leer) {
        return AtraparErrores(QStringLiteral("GraficaReproduccion"), QStringLiteral("frmAnimal"), leer, numero).siguio();
    };
    QDate inicio;
    QDateTime momentoInicio;
    if (parto == 0) {
        int maxima = 0;
        if (!paso(3, [&] {
                bool ok = false;
                const int m = c.scalar(QStringLiteral("SELECT Maxima FROM Categorias WHERE Etiqueta = 'Hembra Crecimiento II'"))
                                  .toInt(&ok);
                maxima = ok ? m : 0;
            }))
            return r;
        inicio = nacimiento.addMonths(maxima);
        momentoInicio = QDateTime(inicio, QTime(0, 0));
    } else {
        if (!paso(4, [&] { momentoInicio = momentoParto(c, idAnimal, parto); }))
            return r;
        inicio = momentoInicio.date();
        if (!inicio.isValid()) {
            r.mensaje = kPartoSinFecha;
            return r;
        }
    }
    QDate fin;
    if (!paso(8, [&] { fin = fechaParto(c, idAnimal, parto + 1); }))
        return r;
    if (!fin.isValid())
        fin = hoy;
    int gestacion = 280;
    if (!paso(12, [&] {
            // 280 only for an empty setting; any other text that is no number is the step's failure.
            const auto dias = CParametrosVarios::DiasGestacion(c);
            if (!dias && !CParametrosVarios::Texto(c, ajustes::finca::DiasGestacion).isEmpty())
                throw db::Error(ControlErrores::Err::TiposNoCoinciden, QStringLiteral("No coinciden los tipos de datos"));
            // A whole number as the conversion gives it: a half to the even one.
            gestacion = int(db::redondeoPar(dias.value_or(280)));
        }))
        return r;
    if (traerAbierta && traerAbierta(r.titulo)) {
        r.alFrente = true;
        return r;
    }

    g.titulos = {r.titulo};
    g.leyendaVisible = true;
    const std::pair<const char*, qint64> series[] = {{"Calor", 255}, {"Servicio", 65280}, {"Concepción", 0xFF0000}, {"Palpación", 0}};
    for (const auto& [nombreSerie, color] : series) {
        SerieGrafico& s = g.agregarSerie(QString::fromUtf8(nombreSerie), EstiloSerie::Puntos);
        s.etiquetasValor = true;
        s.color = ChartControl::colorOle(color);
    }
    if (!paso(18, [&] {
            g.series[0].puntos.clear();
            g.series[1].puntos.clear();
            db::Statement st = c.prepare(QStringLiteral("SELECT Fecha, EsServicio FROM CaloresServicios WHERE IDAnimal = ? "
                                                        "AND date(Fecha) BETWEEN date(?) AND date(?) ORDER BY Fecha, rowid"));
            st.bindAll({idAnimal, inicio, fin});
            while (st.next()) {
                const bool servicio = !st.value(1).isNull() && st.value(1).toInt() != 0;
                g.series[servicio ? 1 : 0].agregarPunto(servicio ? QStringLiteral("Servicio") : QStringLiteral("Calor"),
                                                        diasEntre(momentoInicio, db::toDateTime(st.value(0))));
            }
        }))
        return r;
    if (esperada.isValid())
        g.series[2].agregarPunto(QStringLiteral("Concepción"),
                                 diasEntre(momentoInicio, QDateTime(esperada.addDays(-gestacion), QTime(0, 0))));
    if (!paso(20, [&] {
            g.series[3].puntos.clear();
            db::Statement st = c.prepare(QStringLiteral("SELECT Fecha FROM Palpaciones WHERE IDAnimal = ? "
                                                        "AND date(Fecha) BETWEEN date(?) AND date(?) ORDER BY Fecha, rowid"));
            st.bindAll({idAnimal, inicio, fin});
            while (st.next())
                g.series[3].agregarPunto(QStringLiteral("Palpación"), diasEntre(momentoInicio, db::toDateTime(st.value(0))));
        }))
        return r;
    g.ejeX.titulo = QStringLiteral("Evento");
    g.ejeY.titulo = QStringLiteral("Días Abiertos");
    g.ejeY.decimales = 0;
    r.dibujado = true;
    return r;
}

bool LecheVarias(db::Connection& c, qint64 idAnimal, int parto, ContenidoGrafico& g, QString* mensaje, FinPaso* fin)
{
    if (fin)
        *fin = FinPaso::Hecho;
    QDate fecha, hasta;
    std::vector<Control> controles;
    QDateTime momento;
    if (!leerLactancia(c, idAnimal, parto, QStringLiteral("GraficaLecheVarias"), {2, 6, 15}, fecha, hasta, &controles, fin, {},
                       &momento))
        return false;
    if (!fecha.isValid()) {
        if (mensaje)
            *mensaje = kPartoSinFecha;
        return false;
    }
    SerieGrafico& s = g.agregarSerie(QStringLiteral("Parto %1").arg(parto), EstiloSerie::Linea);
    s.marcadores = false;
    s.etiquetasValor = false;
    for (const Control& k : controles)
        s.agregarPunto(diasEntre(momento, k.momento), k.litros);
    g.leyendaVisible = true;
    g.ejeX.titulo = QStringLiteral("Días");
    g.ejeX.rangoAutomatico = false;
    g.ejeX.minimo = 0;
    g.ejeX.maximo = 500;
    g.ejeY.titulo = QStringLiteral("Litros");
    g.ejeY.decimales = 0;
    return true;
}

}  // namespace GraficosAnimal
