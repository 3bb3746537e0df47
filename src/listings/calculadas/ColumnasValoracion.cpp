#include "listings/calculadas/DatosCalculo.h"

namespace basListados {

// Valuation and margins.

void ColumnasCalculadas::Datos::leerPesosAjustados(bool mediana)
{
    if (mediana ? medianaPeso.has_value() : pesosCrias.has_value())
        return;
    Carga carga(*this);
    leerAnimales();
    // One pass gives both; a limited run reads the listed dams' offspring
    // for their mean and the whole flock only for the median.
    const bool conMediana = !limitado() || mediana, conCrias = !limitado() || !mediana;
    std::optional<QHash<qint32, std::vector<FilaPeso>>> crias;
    if (limitado() && !mediana)
        crias = pesadasCrias();
    const auto& series = crias ? *crias : pesadasTodas();
    // The births and dams of the animals weighed: the offspring read, or
    // every animal for the median.
    if (crias) {
        asegurarCriasDeListadas();
    } else {
        leerTodosAnimales();
    }
    struct Pesada {
        QDate fecha;
        double peso;
    };
    const auto edadAjuste = parametro(&CParametrosVarios::EdadAjustePeso);
    std::vector<double> v;
    if (conCrias)
        pesosCrias.emplace();
    std::vector<Pesada> w;
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        w.clear();
        for (const FilaPeso& x : *it)
            if (x.fecha.isValid() && x.peso)
                w.push_back({x.fecha, *x.peso});
        const QDate nacimiento = nacimientos.value(it.key());
        if (w.size() < 2 || !edadAjuste || !nacimiento.isValid())
            continue;
        const QDate t = nacimiento.addDays(qint64(std::trunc(*edadAjuste)));
        // The last weighing on or before the day (of several on a day, the
        // last entered) and the one before it; the first two after it.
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
        std::optional<double> peso;
        if (a1 && b1)
            peso = recta(*a1, *b1);
        else if (a1) {
            if (const Pesada* a0 = anterior(a1->fecha))
                peso = a1->peso + (a1->peso - a0->peso) * double(a1->fecha.daysTo(t)) / double(a0->fecha.daysTo(a1->fecha));
        } else if (b1) {
            if (const Pesada* b2 = siguiente(b1->fecha))
                peso = recta(*b1, *b2);
        }
        if (!peso)
            continue;
        const qint64 decimas = std::llround(*peso * 10.0);
        if (conMediana)
            v.push_back(double(decimas) / 10.0);
        if (const qint64 madre = madres.value(it.key()); conCrias && madre != 0) {
            auto& [suma, cuenta] = (*pesosCrias)[qint32(madre)];
            suma += decimas;
            ++cuenta;
        }
    }
    if (!conMediana)
        return;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    medianaPeso = n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::optional<QString> ColumnasCalculadas::Datos::celdaValoracion(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    switch (numero) {
    case kPartoVacaAnio: {
        leerPesosAjustados(false);
        {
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
            if (!g || !nacimiento.isValid())
                return std::nullopt;
            meses = std::nearbyint(double(nacimiento.daysTo(concep->addDays(*g))) / kDiasMes);
            ++partosContados;  // the pregnancy counts as a calving to come
        } else {
            if (!nacimiento.isValid())
                return std::nullopt;
            meses = std::nearbyint(double(nacimiento.daysTo(periodo.final)) / kDiasMes);
        }
        const auto apta = parametro(&CParametrosVarios::EdadAptaNovillas);
        if (!apta)
            return std::nullopt;
        if (*apta <= 0)
            return kGuion;
        const double anos = std::nearbyint((meses - *apta) / 12.0);
        if (!ultimo || !ultimo->numero || *ultimo->numero <= 0 || anos < 1)
            return kGuion;
        return db::formatNumber(double(partosContados) / anos, u"#0.00");
    }
    case kValorRelativo: {
        leerPesosAjustados(true);
        const auto celda = fila.celda(u"PesoAjustado"_s);
        if (!celda || !numeroDeTexto(*celda) || *medianaPeso == 0)
            return kGuion;  // no weight, or no median to divide by
        return db::formatNumber(numeroInicial(*celda) / *medianaPeso * 100.0, u"##0.#");
    }
    case kMargenLeche: case kMargenCarne: {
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
        return db::formatNumber(*r * *x * venta - *r * *x * costo, u"#,##0");
    }
    case kMargenVaca: {
        const auto carne = numeroCompleto(fila.celda(u"MargenCarne"_s).value_or(QString()));
        const auto leche = numeroCompleto(fila.celda(u"MargenLeche"_s).value_or(QString()));
        if (!carne || !leche)
            return std::nullopt;
        return db::formatNumber(*carne + *leche, u"##,##0");
    }
    case kValorRelativoVaca: {
        // Adds the female's margin to her age group; the cell is written by
        // the relative-value pass that follows the engine.
        // An age without "." belongs to no group: nothing is added for her.
        const QString edad = fila.celda(u"Edad"_s).value_or(QString());
        if (const int punto = edad.indexOf(u'.'); punto >= 0) {
            const double g = std::nearbyint(numeroInicial(edad.left(punto)));
            grupoEdad = g < 1 ? 0 : int(std::min(g, 1000.0));
        } else {
            grupoEdad = 1000;
        }
        const QString margen = fila.celda(u"MargenVaca"_s).value_or(QString());
        if (grupoEdad <= 25 && numeroInicial(margen) > 0)
            if (const auto m = numeroCompleto(margen)) {
                margenes()[size_t(grupoEdad)].suma += *m;
                ++margenes()[size_t(grupoEdad)].cuenta;
            }
        return std::nullopt;
    }
    case kValor: {
        const TablaValor& tabla = TablaValorListado();
        if (tabla.empty())
            return std::nullopt;  // no value table loaded for this run
        leerAnimales();
        const QDate nacimiento = nacimientos.value(id);
        if (!nacimiento.isValid())
            return std::nullopt;
        const auto sexo = hembras.value(id);
        return db::formatNumber(ValorPorEdad(nacimiento, p, sexo && *sexo, tabla), u"General Number");
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados
