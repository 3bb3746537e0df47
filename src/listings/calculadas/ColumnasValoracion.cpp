#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Valuation and margins.

namespace {

struct Pesada {
    QDate fecha;
    double peso;
};

// The weight at day `t` from an animal's dated weighings in date and entry
// order: between the last on or before it (of several on a day, the last
// entered) and the first after it, else along the last two before it or
// the first two after it.
std::optional<double> pesoAlDia(const std::vector<Pesada>& w, const QDate& t)
{
    const Pesada* a1 = nullptr;
    const Pesada* b1 = nullptr;
    for (const Pesada& x : w) {
        if (x.fecha <= t)
            a1 = &x;
        else if (!b1)
            b1 = &x;
    }
    auto anterior = [&](const QDate& d) {
        const Pesada* r = nullptr;
        for (const Pesada& x : w)
            if (x.fecha < d)
                r = &x;
        return r;
    };
    auto siguiente = [&](const QDate& d) -> const Pesada* {
        for (const Pesada& x : w)
            if (x.fecha > d)
                return &x;
        return nullptr;
    };
    auto recta = [&](const Pesada& p, const Pesada& q) {
        return p.peso + (q.peso - p.peso) * double(p.fecha.daysTo(t)) / double(p.fecha.daysTo(q.fecha));
    };
    if (a1 && b1)
        return recta(*a1, *b1);
    if (a1) {
        if (const Pesada* a0 = anterior(a1->fecha))
            return a1->peso + (a1->peso - a0->peso) * double(a1->fecha.daysTo(t)) / double(a0->fecha.daysTo(a1->fecha));
    } else if (b1) {
        if (const Pesada* b2 = siguiente(b1->fecha))
            return recta(*b1, *b2);
    }
    return std::nullopt;
}

// The key table of the listed dams' offspring.
const QString kTablaCrias = QStringLiteral("CriasFilasCalculo");

// One run's adjusted weights: each offspring's from her weighings, added
// to her dam's sum.
class AjustePesos {
public:
    explicit AjustePesos(Datos& d)
        : d_(d), edadAjuste_(d.parametro(&CParametrosVarios::EdadAjustePeso))
    {
    }

    // One offspring's adjusted weight in tenths of a kilo, from her dated
    // weighings with a weight, in date and entry order.
    std::optional<qint64> decimas(const std::vector<Pesada>& w, const QDate& nacimiento) const
    {
        if (w.size() < 2 || !edadAjuste_ || !nacimiento.isValid())
            return std::nullopt;
        const std::optional<double> peso = pesoAlDia(w, nacimiento.addDays(qint64(std::trunc(*edadAjuste_))));
        if (!peso)
            return std::nullopt;
        // To the tenth as the view rounds it: a half to the even one (21.25 is 21.2).
        return std::llround(db::redondeoPar(*peso, 1) * 10.0);
    }

    void sumar(qint64 madre, qint64 decimas)
    {
        auto& [suma, cuenta] = (*d_.pesosCrias)[qint32(madre)];
        suma += decimas;
        ++cuenta;
    }

    // A series' dated weighings with a weight, in the buffer shared by all.
    const std::vector<Pesada>& pesadas(const std::vector<Datos::FilaPeso>& serie)
    {
        w_.clear();
        for (const Datos::FilaPeso& x : serie)
            if (x.fecha.isValid() && x.peso)
                w_.push_back({x.fecha, *x.peso});
        return w_;
    }

    std::vector<Pesada>& buffer() { return w_; }

private:
    Datos& d_;
    const std::optional<double> edadAjuste_;
    std::vector<Pesada> w_;
};

// Whether `id` is one of the run's animals (in key order).
bool EsListado(const std::vector<AnimalListado>& listados, qint64 id)
{
    const auto it = std::lower_bound(listados.begin(), listados.end(), id,
                                     [](const AnimalListado& a, qint64 v) { return a.id < v; });
    return it != listados.end() && it->id == id;
}

// One weighing of an offspring of a listed dam.
struct FilaCria {
    qint32 cria;
    qint64 madre;
    QDate nacimiento, fecha;
    double peso;
    qint64 entrada;
};

// The listed offspring of listed dams, from the run's reads.
void SumarListadasDeListadas(Datos& d, AjustePesos& ajuste, const std::vector<AnimalListado>& listados)
{
    const auto& series = d.pesadasRebano();
    for (const AnimalListado& a : listados) {
        // IDMadre IN the key table: a whole number only.
        if (!a.existe || a.madre.tipo != kTipoEntero || a.madre.valor == 0 || !EsListado(listados, a.madre.valor))
            continue;
        const auto it = series.constFind(a.id);
        if (it == series.cend())
            continue;
        if (const auto dec = ajuste.decimas(ajuste.pesadas(*it), d.nacimientos.value(a.id)))
            if (const qint64 madre = d.madres.value(a.id); madre != 0)
                ajuste.sumar(madre, *dec);
    }
}

// What the statement of FilasCriasLeidas gives, from the shared read: its
// rows with a weight and a day read as it reads them, each with its
// offspring as the read placed her.
std::vector<FilaCria> FilasCriasCompartidas(const Datos& d)
{
    std::vector<FilaCria> filas;
    for (const auto& [k, x] : d.pesadasCrias) {
        const QDate f = db::diaIso(x.fecha.data(), int(x.fecha.size())).value_or(QDate());
        if (x.pesoNulo || !f.isValid())
            continue;
        const Datos::CriaLeida& cria = d.criasConPesadas[size_t(k)];
        filas.push_back({qint32(cria.id), cria.madre, cria.nacimiento, f, x.peso, x.fila});
    }
    return filas;
}

// The offspring by number (the list the dams' index gives, sorted), so
// their rows and weighings are met in the files' order.
std::vector<FilaCria> FilasCriasLeidas(Datos& d, bool conListadas)
{
    std::vector<FilaCria> filas;
    const QString t = d.claves();
    db::Statement st = d.c.prepare(
        u"SELECT a.IDAnimal, a.IDMadre, a.Nacimiento, p.Fecha, p.Peso, p.rowid FROM Animales a "
        "JOIN Pesajes p ON p.IDAnimal = a.IDAnimal WHERE a.IDAnimal IN (SELECT IDAnimal FROM Animales "
        "WHERE IDMadre IN (SELECT id FROM %1)%2) AND p.Fecha IS NOT NULL AND p.Peso IS NOT NULL"_s.arg(
            t, conListadas ? u" AND IDAnimal NOT IN (SELECT id FROM %1)"_s.arg(t) : QString()));
    qint32 previa = 0;
    QDate nacimiento;
    while (st.next()) {
        const QDate f = fechaIso(st, 3);
        if (!f.isValid())
            continue;  // a date that cannot be read weighs nothing
        const qint32 cria = st.int32(0);
        if (filas.empty() || cria != previa) {
            previa = cria;
            nacimiento = fechaIso(st, 2);
        }
        filas.push_back({cria, st.int64(1), nacimiento, f, st.real(4), st.int64(5)});
    }
    return filas;
}

// Each offspring's weighings in date and entry order, added to her dam's
// sum; a listed one's birth and dam as the run read her row unless the
// run's reads counted her already.
void SumarFilasCrias(Datos& d, AjustePesos& ajuste, std::vector<FilaCria>& filas,
                     const std::vector<AnimalListado>& listados, bool conListadas)
{
    std::sort(filas.begin(), filas.end(), [](const FilaCria& a, const FilaCria& b) {
        if (a.cria != b.cria)
            return a.cria < b.cria;
        return a.fecha != b.fecha ? a.fecha < b.fecha : a.entrada < b.entrada;
    });
    std::vector<Pesada>& w = ajuste.buffer();
    for (size_t i = 0; i < filas.size();) {
        size_t fin = i;
        w.clear();
        for (; fin < filas.size() && filas[fin].cria == filas[i].cria; ++fin)
            w.push_back({filas[fin].fecha, filas[fin].peso});
        const FilaCria& x = filas[i];
        const bool propia = !conListadas && EsListado(listados, x.cria);
        const QDate nacimiento = propia ? d.nacimientos.value(x.cria) : x.nacimiento;
        const qint64 madre = propia ? d.madres.value(x.cria) : x.madre;
        if (const auto dec = ajuste.decimas(w, nacimiento); dec && madre != 0)
            ajuste.sumar(madre, *dec);
        i = fin;
    }
}

// The listed dams' offspring: the listed ones from the run's reads, the
// others' births and weighings in one read through the dams' index. Whole
// tenths add exactly, so the order the offspring are met in does not
// matter.
void SumarCriasDeListadas(Datos& d, AjustePesos& ajuste)
{
    d.pesosCrias.emplace();
    const std::vector<AnimalListado>& listados = d.eventos().Animales();  // in key order
    if (d.pesadasConCrias)
        d.pesadasListadas();  // the offspring's weighings come with them
    const bool conListadas = d.pesadasLeidas.has_value();
    if (conListadas)
        SumarListadasDeListadas(d, ajuste, listados);
    std::vector<FilaCria> filas = d.pesadasConCrias ? FilasCriasCompartidas(d) : FilasCriasLeidas(d, conListadas);
    SumarFilasCrias(d, ajuste, filas, listados, conListadas);
}

// Rows of a small part of the flock (a listing of adult females) look up
// their own sums alone: the weighings of their offspring are read, where
// the whole flock's were. Each offspring's series is read as the
// whole-flock read gives it, so its weight is the same; the median is left
// to its own read.
void SumarCriasDeFilas(Datos& d, AjustePesos& ajuste)
{
    d.leerTodosAnimales();
    QSet<qint32> filas;
    for (const qint64 id : d.animalesFilas())
        filas.insert(qint32(id));
    QList<qint64> crias;
    for (auto it = d.madres.cbegin(); it != d.madres.cend(); ++it)
        if (*it != 0 && filas.contains(qint32(*it)))
            crias << it.key();
    std::sort(crias.begin(), crias.end());
    qint64 leidas = 0;
    const QString tabla = db::fillKeyTable(d.c, kTablaCrias, crias);
    const EnOrden<std::vector<Datos::FilaPeso>> series =
        d.leerPesadas(u" AND IDAnimal IN (SELECT id FROM %1)"_s.arg(tabla), leidas);
    db::dropKeyTable(d.c, kTablaCrias);
    d.pesosCrias.emplace();
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        if (const auto decimas = ajuste.decimas(ajuste.pesadas(*it), d.nacimientos.value(it.key())))
            if (const qint64 madre = d.madres.value(it.key()); madre != 0)
                ajuste.sumar(madre, *decimas);
    }
}

// The middle values alone, as a sort would place them: no whole sort.
double Mediana(std::vector<double>& v)
{
    const size_t n = v.size();
    if (n == 0)
        return 0.0;
    const auto medio = v.begin() + qsizetype(n / 2);
    std::nth_element(v.begin(), medio, v.end());
    return n % 2 ? *medio : (*std::max_element(v.begin(), medio) + *medio) / 2.0;
}

// Unlimited, or the median a limited run takes over the whole flock.
void SumarRebano(Datos& d, AjustePesos& ajuste, bool mediana)
{
    const bool conMediana = !d.limitado() || mediana, conCrias = !d.limitado();
    const auto& series = d.pesadasTodas();
    if (!d.ofrecidos())
        d.leerTodosAnimales();
    std::vector<double> v;
    if (conCrias)
        d.pesosCrias.emplace();
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        const std::optional<qint64> decimas = ajuste.decimas(ajuste.pesadas(*it), d.nacimientoDe(it.key()));
        if (!decimas)
            continue;
        if (conMediana)
            v.push_back(double(*decimas) / 10.0);
        if (const qint64 madre = d.madreDe(it.key()); conCrias && madre != 0)
            ajuste.sumar(madre, *decimas);
    }
    if (conMediana)
        d.medianaPeso = Mediana(v);
}

}  // namespace

void Datos::leerPesadasConCrias()
{
    // The offspring as the adjusted weights' statement picks them when the
    // listed animals' weighings are read: a listed dam's, not listed.
    const QString t = claves();
    criasConPesadas.clear();
    {
        // In the dams' index order; sorted by key here, where the statement
        // sorted every row it fetched (the key is unique: one order).
        db::Statement st = c.prepare(u"SELECT IDAnimal, IDMadre, Nacimiento FROM Animales WHERE IDMadre IN "
                                     "(SELECT id FROM %1) AND IDAnimal NOT IN (SELECT id FROM %1)"_s.arg(t));
        while (st.next())
            criasConPesadas.push_back({st.int64(0), st.int64(1), fechaIso(st, 2)});
        std::sort(criasConPesadas.begin(), criasConPesadas.end(),
                  [](const CriaLeida& a, const CriaLeida& b) { return a.id < b.id; });
    }
    QList<qint64> ids;  // in order
    ids.reserve(qsizetype(criasConPesadas.size()));
    for (const CriaLeida& x : criasConPesadas)
        ids << x.id;
    const QString otras = db::fillKeyTable(c, kTablaCrias, ids);
    pesadasLeidas = LeerPesadasListadas(c, t, otras, ids, pesadasCrias);
    db::dropKeyTable(c, kTablaCrias);
}

void Datos::leerPesosAjustados(bool mediana)
{
    if (mediana ? medianaPeso.has_value() : pesosCrias.has_value())
        return;
    Carga carga(*this);
    // The median is CalculoMediana's, which tells its own failures.
    EnRutina en(*this, mediana ? kCalculoMediana : *rutina);
    const bool conMediana = medianaPeso.has_value(), conCrias = pesosCrias.has_value();
    const auto vaciar = [this, conMediana, conCrias] {
        if (!conMediana)
            medianaPeso = 0.0;
        if (!conCrias)
            pesosCrias.emplace();
    };
    leerEntera(
        [&] {
            if (!ofrecidos())
                leerAnimales();
            AjustePesos ajuste(*this);
            if (limitado() && !mediana)
                SumarCriasDeListadas(*this, ajuste);
            else if (!limitado() && !mediana && animalesFilas && !clavesFilas().isEmpty())
                SumarCriasDeFilas(*this, ajuste);
            else
                SumarRebano(*this, ajuste, mediana);
        },
        vaciar,
        [this, conMediana, conCrias] {
            if (!conMediana)
                medianaPeso.reset();
            if (!conCrias)
                pesosCrias.reset();
        });
}

std::optional<QString> Datos::celdaValoracion(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    switch (numero) {
    case kPartoVacaAnio: {
        leerPesosAjustados(false);
        // A row without the offspring's cell fails that write for the handler;
        // going on, the rate is still worked out.
        if (!fila.tieneColumna(u"PesoAjustadoCrias"_s)) {
            ElementoNoEncontrado(u"PesoAjustadoCrias"_s);
        } else {
            const auto it = pesosCrias->constFind(id);
            fila.escribir(u"PesoAjustadoCrias"_s, it == pesosCrias->cend()
                                                      ? kGuion
                                                      : QString::number(qint64(std::nearbyint(
                                                          double(it->first) / (10.0 * it->second)))));
        }
        leerAnimales();
        const QDate nacimiento = nacimientos.value(id);
        const auto concep = concepcion().constFind(id);
        const Parto* ultimo = ultimoParto(id);
        double meses = 0;
        qint64 partosContados = ultimo && ultimo->numero ? *ultimo->numero : 0;
        if (concep != concepcion().cend()) {
            const auto g = diasGestacion();
            if (!g)
                return std::nullopt;
            if (!nacimiento.isValid()) {
                UsoNoValidoDeNull();  // no birth date to count the months from
                return std::nullopt;
            }
            meses = std::nearbyint(double(nacimiento.daysTo(concep->addDays(*g))) / kDiasMes);
            ++partosContados;  // the pregnancy counts as a calving to come
        } else {
            if (!nacimiento.isValid()) {
                UsoNoValidoDeNull();
                return std::nullopt;
            }
            meses = std::nearbyint(double(nacimiento.daysTo(periodo.final)) / kDiasMes);
        }
        const auto apta = parametroInicial(ajustes::finca::EdadAptaNovillas);
        if (!apta)
            return std::nullopt;
        if (*apta <= 0)
            return kGuion;
        const double anos = std::nearbyint((meses - *apta) / 12.0);
        if (!ultimo || !ultimo->numero || *ultimo->numero <= 0 || anos < 1)
            return kGuion;
        return textosPartoVaca.texto(double(partosContados) / anos, [](double v) { return db::formatNumber(v, u"#0.00"); });
    }
    case kValorRelativo: {
        leerPesosAjustados(true);
        // Without the weight's cell its test fails for the handler; gone on
        // past it, the test counts as passed: no weight.
        if (!fila.tieneColumna(u"PesoAjustado"_s)) {
            ElementoNoEncontrado(u"PesoAjustado"_s);
            return kGuion;
        }
        const auto celda = fila.celda(u"PesoAjustado"_s);
        if (!celda || !numeroDeTexto(*celda))
            return kGuion;  // no weight
        if (*medianaPeso == 0) {
            DivisionPorCero();  // no median to divide by: going on leaves no figure
            return std::nullopt;
        }
        return textosRelativo.texto(numeroInicial(*celda) / *medianaPeso * 100.0,
                                    [](double v) { return db::formatNumber(v, u"##0.#"); });
    }
    case kMargenLeche: case kMargenCarne: {
        // The "-" test reads both cells: the first the row lacks fails it for
        // the handler, and gone on past it, it counts as passed (a user
        // listing's margin then fails its computation too: no value).
        for (const QString& columna : {u"PartoVacaAño"_s, numero == kMargenLeche ? u"PromedioLactancia"_s : u"PesoAjustadoCrias"_s})
            if (!fila.tieneColumna(columna)) {
                ElementoNoEncontrado(columna);
                return reglas.margenSinColumnaSinValor ? std::nullopt : std::optional(u"0"_s);
            }
        const QString tasa = fila.celda(u"PartoVacaAño"_s).value_or(QString());
        const QString entrada = fila.celda(numero == kMargenLeche ? u"PromedioLactancia"_s : u"PesoAjustadoCrias"_s).value_or(QString());
        if (tasa == kGuion || entrada == kGuion)
            return u"0"_s;
        // A price counts in whole units when it is above 0.
        auto precio = [&](Ajuste ajuste) -> double {
            const auto p = parametro(ajuste);
            return p && *p > 0 ? std::nearbyint(*p) : 0;
        };
        const double venta = precio(numero == kMargenLeche ? &CParametrosVarios::PrecioVentaLitro : &CParametrosVarios::PrecioVentaKgCarne);
        const double costo = precio(numero == kMargenLeche ? &CParametrosVarios::CostoProdLitro : &CParametrosVarios::CostoProdKgCarne);
        const auto r = numeroCompleto(tasa), x = numeroCompleto(entrada);
        if (!r || !x)
            return std::nullopt;
        return textosMargen.texto(*r * *x * venta - *r * *x * costo, [](double v) { return db::formatNumber(v, u"#,##0"); });
    }
    case kMargenVaca: {
        for (const QString& columna : {u"MargenCarne"_s, u"MargenLeche"_s})
            if (!fila.tieneColumna(columna)) {
                ElementoNoEncontrado(columna);
                return std::nullopt;
            }
        const auto carne = numeroCompleto(fila.celda(u"MargenCarne"_s).value_or(QString()));
        const auto leche = numeroCompleto(fila.celda(u"MargenLeche"_s).value_or(QString()));
        if (!carne || !leche)
            return std::nullopt;
        return textosMargenVaca.texto(*carne + *leche, [](double v) { return db::formatNumber(v, u"##,##0"); });
    }
    case kValorRelativoVaca: {
        // Adds the female's margin to her age group; the cell is written by
        // the relative-value pass that follows the engine.
        // An age without "." belongs to no group: nothing is added for her.
        // A row without the age or the margin tells the handler of each read
        // that fails; without an age there is no group, without a margin
        // nothing was read to add.
        if (!fila.tieneColumna(u"Edad"_s))
            ElementoNoEncontrado(u"Edad"_s);
        if (!fila.tieneColumna(u"MargenVaca"_s)) {
            ElementoNoEncontrado(u"MargenVaca"_s);
            return std::nullopt;
        }
        const QString edad = fila.celda(u"Edad"_s).value_or(QString());
        if (const int punto = edad.indexOf(u'.'); punto >= 0) {
            const double g = std::nearbyint(numeroInicial(edad.left(punto)));
            grupoEdad = g < 1 ? 0 : int(std::min(g, 1000.0));
        } else {
            grupoEdad = 1000;
        }
        const QString margen = fila.celda(u"MargenVaca"_s).value_or(QString());
        // 26 whole years or more fall outside the age groups: the handler
        // is told, and nothing is added whatever it answers.
        if (edad.contains(u'.') && grupoEdad > 25 && numeroInicial(margen) > 0)
            SubindiceFueraDeRango();
        else if (grupoEdad <= 25 && numeroInicial(margen) > 0)
            if (const auto m = numeroCompleto(margen)) {
                margenes()[size_t(grupoEdad)].suma += *m;
                ++margenes()[size_t(grupoEdad)].cuenta;
            }
        return std::nullopt;
    }
    case kValor: {
        const TablaValor& tabla = TablaValorListado();
        if (!TablaValorListadoCargada())
            return std::nullopt;  // no value table loaded since the program started
        leerAnimales();
        const QDate nacimiento = nacimientos.value(id);
        if (!nacimiento.isValid()) {
            // A listed animal without a birth date has no age to value.
            if (hembras.contains(id))
                UsoNoValidoDeNull();
            return std::nullopt;
        }
        const auto sexo = hembras.value(id);
        return db::formatNumber(ValorPorEdad(nacimiento, p, sexo && *sexo, tabla), u"General Number");
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
