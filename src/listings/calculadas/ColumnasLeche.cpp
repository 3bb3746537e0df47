#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Milk.

void Datos::leerLactancias()
{
    LecheRebano::PartosLactancia lactancia;
    QSet<qint32> conParto;
    // Every figure is of a row's own animal: a listing of part of the
    // flock reads only its rows' calvings, sexes, recordings and
    // drying-offs, unless the run holds every animal's already. A key
    // table made here goes once they are read, as the run found it.
    const bool propia = !limitado() && !tablaClavesFilas;
    const QString filas = clavesFilas();
    // ProduccionLechera's own steps (the lactations 2 are the caller's): the
    // sexes 1, the recordings 6; under another routine its step stands.
    const bool produccion = rutina == &kProduccionLechera;
    if (!limitado() && !filas.isEmpty() && !partosLeidos && !animalesLeidos) {
        QSet<qint32> hembrasFilas;
        {
            EnPaso sexos(*this, produccion ? 1 : paso);
            leerEntera(
                [&] {
                    hembrasFilas.clear();
                    db::Statement st = c.prepare(
                        u"SELECT IDAnimal, Sexo FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(filas));
                    while (st.next())
                        if (!st.isNull(1) && st.int32(1) != 0)
                            hembrasFilas.insert(st.int32(0));
                },
                [&] { hembrasFilas.clear(); }, [] {});
        }
        // In entry order: the lactations sort each female's by day keeping it.
        QHash<qint32, std::vector<std::pair<QDate, std::optional<qint64>>>> partosFilas;
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Fecha, IDParto FROM Partos WHERE IDAnimal IN (SELECT id FROM %1) ORDER BY rowid"_s.arg(filas));
        while (st.next())
            if (const QDate f = fechaIso(st, 1); f.isValid())
                partosFilas[st.int32(0)].emplace_back(f, entero(st, 2));
        for (auto it = partosFilas.begin(); it != partosFilas.end(); ++it) {
            conParto.insert(it.key());
            if (!hembrasFilas.contains(it.key()))
                continue;
            for (const auto& [fecha, numero] : *it)
                if (numero && *numero > 0)
                    lactancia[it.key()].emplace_back(fecha, *numero);
        }
    } else {
        // From the calvings and sexes the run already holds.
        leerPartos();
        {
            EnPaso sexos(*this, produccion ? 1 : paso);
            leerAnimales();
        }
        for (auto it = partos.cbegin(); it != partos.cend(); ++it) {
            conParto.insert(it.key());
            const auto sexo = hembras.constFind(it.key());
            if (sexo == hembras.cend() || !*sexo || !**sexo)
                continue;
            for (const Parto& x : *it)
                if (x.numero && *x.numero > 0)
                    lactancia[it.key()].emplace_back(x.fecha, *x.numero);
        }
    }
    // The recordings under ProduccionLechera's trap: gone on past, the
    // lactation in hand has none; left, it has no figures.
    LecheRebano::PasoLectura pasoControles;
    if (produccion)
        pasoControles = [this](const std::function<void()>& leer) {
            EnPaso controles(*this, 6);
            return pasoDeRutina(leer);
        };
    const std::vector<ControlLeido>* leidos = nullptr;
    if (limitado()) {
        // The limited run's own read of its recordings, asked the same way;
        // gone on past, the lactations take only their recordings' days.
        if (!pasoControles || pasoControles([this] { controlesLeche(); }))
            leidos = &controlesLeche();
        else
            pasoControles = [](const std::function<void()>&) { return false; };
    }
    rebano.emplace(c, std::move(lactancia), std::move(conParto), filas, leidos,
                   limitado() ? &eventos().Secados() : nullptr, pasoControles);
    if (propia && !filas.isEmpty()) {
        db::dropKeyTable(c, kTablaClavesFilas);
        tablaClavesFilas.reset();
    }
}

const LecheRebano& Datos::lactancias()
{
    if (!rebano) {
        Carga carga(*this);
        EnPaso lactaciones(*this, rutina == &kProduccionLechera ? 2 : paso);
        leerEntera([&] { leerLactancias(); },
                   [&] { rebano.emplace(c, LecheRebano::PartosLactancia{}, QSet<qint32>{}); },
                   [this] { rebano.reset(); });
    }
    return *rebano;
}

Leche Datos::figuras(qint32 id, const QDate& corte)
{
    // The lactation's figures: a read that fails is told there.
    EnRutina en(*this, kProduccionLechera);
    return lactancias().Figuras(id, corte).value_or(Leche{});
}

std::optional<QString> Datos::litrosUltimoControl(qint32 id)
{
    leerAnimales();
    const auto sexo = hembras.constFind(id);
    if (sexo == hembras.cend())
        return std::nullopt;
    if (*sexo && !**sexo)
        return u"&nbsp;"_s;
    const Parto* parto = partoAntes(id, periodo.proyeccion, true);
    if (!parto)
        return kGuion;
    // The latest day's recordings come in entry order: the latest of them is
    // the one of the latest time of day, of one moment the one a read latest
    // first returns first through the index by animal, date and litres (the
    // higher litres, then the last entered; one without litres last).
    const auto& controles = lactancias().Controles(id);
    const LecheRebano::Control* ultimo = nullptr;
    for (auto it = controles.rbegin(); it != controles.rend(); ++it) {
        if (it->fecha > periodo.proyeccion)
            continue;
        if (it->fecha < parto->fecha || (ultimo && it->fecha != ultimo->fecha))
            break;
        if (!ultimo || it->segundos > ultimo->segundos ||
            (it->segundos == ultimo->segundos && !it->sinLitros &&
             (ultimo->sinLitros || it->litros > ultimo->litros)))
            ultimo = &*it;
    }
    // A recording without litres gives no figure either.
    if (!ultimo || ultimo->sinLitros)
        return kGuion;
    return textosLitros.texto(ultimo->litros, [](double v) { return db::formatNumber(v, u"General Number"); });
}

std::optional<Leche> Datos::alSecado(qint32 id)
{
    const auto& secados = lactancias().Secados(id);
    for (auto it = secados.rbegin(); it != secados.rend(); ++it) {
        if (!it->isValid() || *it < periodo.inicial)
            break;
        if (*it <= periodo.proyeccion)
            return figuras(id, *it);
    }
    return std::nullopt;
}

namespace {

// Where a lactation of the average ends: the earlier of its drying-off and
// the next calving; an open one at the projection date.
QDate FinLactancia(const LecheRebano::Lactancia& l, const QDate& proyeccion)
{
    const QDate& secado = l.sinParto;
    const QDate& parto = l.conParto;
    const QDate fin = !secado.isValid() ? parto : !parto.isValid() ? secado : std::min(secado, parto);
    return fin.isValid() ? fin : proyeccion;
}

}  // namespace

std::optional<QDate> Datos::finUltimaLactanciaPromediada(qint32 id)
{
    std::optional<QDate> ultima;
    for (const LecheRebano::Lactancia& l : lactancias().Lactancias(id))
        if (l.parto >= periodo.inicial && l.parto <= periodo.final)
            ultima = FinLactancia(l, periodo.proyeccion);
    return ultima;
}

auto Datos::promedioLactancia(qint32 id) -> std::optional<Promedio>
{
    double suma = 0;
    QStringList lista;
    for (const LecheRebano::Lactancia& l : lactancias().Lactancias(id)) {
        if (l.parto < periodo.inicial || l.parto > periodo.final)
            continue;
        const QDate fin = FinLactancia(l, periodo.proyeccion);
        if (const std::optional<double> total = lactancias().Total(id, fin))
            suma += *total;  // a total that is no number counts the calving all the same
        lista << QString::number(l.numero);
    }
    if (lista.isEmpty())
        return std::nullopt;
    return Promedio{QString::number(qint64(std::nearbyint(suma / double(lista.size())))), lista.join(u", "_s)};
}

std::optional<QString> Datos::celdaLeche(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    // The average of a lactation cut before its first milking: over 0 days a
    // division by zero for the handler, no figure past it; earlier still the
    // average of no litres, 0.00.
    auto promedio = [&](const Leche& l) -> QString {
        if (l.promedio != kGuion || l.dias == kGuion)
            return l.promedio;
        if (l.dias == u"0"_s) {
            DivisionPorCero();
            return QString();
        }
        return u"0.00"_s;
    };
    switch (numero) {
    // Milk, at the projection date whatever stands to the left.
    case kLactanciaPromedio: case kLactanciaTotal: case kLeche305: case kDiasLactancia: case kAcumuladoLeche:
    case kAcumulado305: case kPromAcum: case kLecheLactancia: {
        // A row's milk columns share one working-out.
        if (lecheProyeccionDe != id) {
            lecheProyeccion = figuras(id, p);
            // Figures worked out without a read that failed are this cell's
            // alone: the next one reads again.
            lecheProyeccionDe = trasCelda.empty() ? std::optional(id) : std::nullopt;
        }
        const Leche& l = lecheProyeccion;
        switch (numero) {
        case kLactanciaPromedio: case kPromAcum:
            return promedio(l);
        case kLactanciaTotal: case kAcumuladoLeche:
            return l.total;
        case kLeche305: case kAcumulado305:
            return l.total305;
        case kDiasLactancia:
            return l.dias;
        default:
            return u"Dias= %1, Total= %2, Prom.= %3, En305= %4"_s.arg(l.dias, l.total, promedio(l), l.total305);
        }
    }
    case kAcumuladoLecheT: case kPromAcumT: case kAcumulado305T: {
        const std::optional<Leche> it = alSecado(id);
        if (!it)
            return kGuion;
        return numero == kAcumuladoLecheT ? it->total : numero == kPromAcumT ? promedio(*it) : it->total305;
    }
    case kPromedioLactancia: {
        const auto promedio = promedioLactancia(id);
        if (!promedio)
            return kGuion;
        // Held in 16 bits: a larger average overflows for the handler, and
        // going on the cell has no value while the list is written.
        std::optional<QString> valor = promedio->valor;
        if (const qint64 v = promedio->valor.toLongLong(); !reglas.promedioLactanciaSinLimite && (v > 32767 || v < -32768)) {
            Desbordamiento();
            valor.reset();
        }
        // The average is written before the list; a row without the list's
        // cell fails that write for the handler, and going on keeps the average.
        if (!fila.tieneColumna(u"NumLactEval"_s)) {
            ElementoNoEncontrado(u"NumLactEval"_s);
            return valor;
        }
        fila.escribir(u"NumLactEval"_s, promedio->lista);
        return valor;
    }
    case kLecheUltimoControl: {
        return litrosUltimoControl(id);
    }
    case kFechaSecar: {
        const QDate esperado = fechaCelda(u"PartoEsperado"_s);
        if (!esperado.isValid())
            return std::nullopt;
        return dma(esperado.addDays(-60));
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
