#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Weight gains.

auto Datos::pesos() -> const EnOrden<Pesos>&
{
    if (pesajes)
        return *pesajes;
    Carga carga(*this);
    pesajes.emplace();
    const int sinFilas = lecturasSinFilas;
    const auto& series = pesadasRebano();
    if (lecturasSinFilas != sinFilas)
        trasCelda.push_back([this] { pesajes.reset(); });
    // Each animal's entry made once, in key order, not looked up again for
    // each of its weighings. The first is the first the weighings index
    // gives, of one moment the lighter, as the first-weight look-up returns
    // it; the last is the last weighing sb_UltimoPesaje gives: of the last
    // moment the heavier, the last in the index's order.
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        const FilaPeso* primera = nullptr;
        const FilaPeso* ultima = nullptr;
        for (const FilaPeso& x : *it)
            if (x.fecha.isValid()) {
                if (!primera || x.leida < primera->leida)
                    primera = &x;
                if (!ultima || x.leida > ultima->leida)
                    ultima = &x;
            }
        if (primera)
            (*pesajes)[it.key()] = {primera->fecha, ultima->fecha, primera->peso, ultima->peso};
    }
    return *pesajes;
}

std::optional<QString> Datos::celdaPesos(int numero, FilaCalculo& fila, qint32 id)
{
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    case kGananciaDiaria:
        if (!ganancias) {
            EnRutina en(*this, kGananciaDiariaPeso);
            // GananciasDiarias over the one read of the weighings.
            Carga carga(*this);
            ganancias.emplace();
            const int sinFilas = lecturasSinFilas;
            const auto& series = pesadasRebano();
            if (lecturasSinFilas != sinFilas)
                trasCelda.push_back([this] {
                    ganancias.reset();
                    gananciasSinDias.clear();
                });
            TextosDeCifras textos;
            for (auto it = series.cbegin(); it != series.cend(); ++it) {
                if (filasPeso < 2) {
                    ganancias->insert(it.key(), u"0"_s);
                    continue;
                }
                // The last two rows of sb_GanDiariaPeso: the last two in the
                // index's order, of one moment the lighter first.
                const std::vector<FilaPeso>& w = *it;
                const FilaPeso* ultima = &w.front();
                const FilaPeso* penultima = nullptr;
                for (const FilaPeso& x : w)
                    if (x.leida > ultima->leida) {
                        penultima = ultima;
                        ultima = &x;
                    } else if (&x != ultima && (!penultima || x.leida > penultima->leida)) {
                        penultima = &x;
                    }
                const FilaPeso& u = *ultima;
                std::optional<std::pair<QDate, double>> previo;
                if (penultima)
                    previo = std::pair{penultima->fecha, penultima->peso.value_or(0)};
                if (previo && previo->first == u.fecha)
                    gananciasSinDias.insert(it.key());
                ganancias->insert(it.key(), GananciaDiaria(previo, {u.fecha, u.peso.value_or(0)}, textos));
            }
        }
        // Fewer than two weighings in the whole farm: "0" for every animal,
        // weighed or not.
        if (filasPeso < 2)
            return u"0"_s;
        // Going on past the division leaves the gain without text.
        if (gananciasSinDias.contains(id)) {
            DivisionPorCero();
            return QString();
        }
        return ganancias->value(id, kGuion);
    case kGanPesoAcum: case kGananciaAcumulada: {
        const auto w = pesos().constFind(id);
        if (w == pesos().cend())
            return kGuion;
        const QDate nacimiento = nacimientoDe(id);
        if (!nacimiento.isValid()) {
            UsoNoValidoDeNull();  // no birth to count the days from
            return std::nullopt;
        }
        // The first weighing stands for the birth weight when it came early
        // enough; a missing setting lets it stand too.
        const auto diasPrimerPeso = parametro(&CParametrosVarios::DiasPrimerPeso);
        const bool primeraPesada =
            !diasPrimerPeso || double(nacimiento.daysTo(w->primera)) < std::nearbyint(*diasPrimerPeso);
        auto pesoNacer = [&]() -> std::optional<double> {
            if (primeraPesada)
                return w->pesoPrimera;
            const auto sexo = hembraDe(id);
            return parametro(sexo && *sexo ? &CParametrosVarios::PDefectoHembras : &CParametrosVarios::PDefectoMachos);
        };
        // A division by no days is the handler's; going on leaves no figure.
        auto tresDecimales = [this](double kg, qint64 dias) -> std::optional<QString> {
            if (dias == 0) {
                DivisionPorCero();
                return std::nullopt;
            }
            return textosGanancia.texto(kg / double(dias), [](double v) {
                return db::formatNumber(v, u"0.000");
            });
        };
        if (numero == kGanPesoAcum) {
            const QString columnaPeso = primeraPesada ? u"Peso"_s : u"UltimoPeso"_s;
            const QString columnaFecha = primeraPesada ? u"Fecha"_s : u"FechaUltimoPesaje"_s;
            const auto b = pesoNacer();
            if (!b)
                return std::nullopt;
            // A listing without the weighing's cells fails their reads, each
            // the handler's; gone on past the date's test, it counts as passed.
            if (primeraPesada) {
                if (!fila.tieneColumna(columnaFecha)) {
                    ElementoNoEncontrado(columnaFecha);
                    return kGuion;
                }
                const QDate fecha = fechaCelda(columnaFecha);
                if (!fecha.isValid())
                    return std::nullopt;
                const qint64 dias = nacimiento.daysTo(fecha);
                if (dias == 0)
                    return kGuion;
                if (!fila.tieneColumna(columnaPeso)) {
                    ElementoNoEncontrado(columnaPeso);
                    return std::nullopt;
                }
                const auto peso = numeroDeTexto(fila.celda(columnaPeso).value_or(QString()));
                if (!peso)
                    return std::nullopt;
                return QString::number(redondeoPatron((*peso - *b) / double(dias)));
            }
            for (const QString& columna : {columnaPeso, columnaFecha})
                if (!fila.tieneColumna(columna)) {
                    ElementoNoEncontrado(columna);
                    return std::nullopt;
                }
            const auto peso = numeroDeTexto(fila.celda(columnaPeso).value_or(QString()));
            const QDate fecha = fechaCelda(columnaFecha);
            if (!peso || !fecha.isValid())
                return std::nullopt;
            const qint64 dias = nacimiento.daysTo(fecha);
            return dias == 0 && reglas.gananciaNulaAlNacer ? std::optional(kGuion) : tresDecimales(*peso - *b, dias);
        }
        if (!w->pesoUltima)
            return kGuion;
        const double kilos = std::nearbyint(*w->pesoUltima);  // whole kilograms, halves to even
        if (w->ultima == nacimiento && primeraPesada)
            return u"0"_s;  // weighed only on the day it was born: no gain yet
        const auto b = pesoNacer();
        // The user-defined listings read the default weight first, then
        // look at the day.
        if (w->ultima == nacimiento && reglas.gananciaNulaAlNacer)
            return b ? std::optional(u"0"_s) : std::nullopt;
        if (!b)
            return std::nullopt;
        return tresDecimales(kilos - *b, nacimiento.daysTo(w->ultima) + (primeraPesada ? 1 : 0));
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
