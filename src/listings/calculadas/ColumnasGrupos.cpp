#include "listings/calculadas/DatosCalculo.h"
#include "listings/population/OrdenGuardado.h"

namespace basListados::calculadas {

// Groups.

void Datos::leerGrupos()
{
    grupos.emplace();
    // A group's name is its list row's, each read once and shared by
    // its members' cells: the handful of list rows read apart, where
    // each membership looked its list row up. A membership names a
    // list row only by a whole number, as the join on the list's
    // own key matched it.
    QHash<qint64, std::optional<QString>> nombres;
    {
        db::Statement st = c.prepare(u"SELECT IDGrupo, Descripcion FROM ListaGrupo"_s);
        while (st.next())
            nombres.insert(st.int64(0), st.isNull(1) ? std::nullopt : std::optional(texto(st, 1)));
    }
    // In the covering index's order (animal, entry, group, entry
    // order): a day's memberships go back to their entry order as
    // each animal closes, which costs less than the statement's sort
    // of every animal's rows.
    db::Statement st = c.prepare(u"SELECT g.IDAnimal, g.FechaEntrada, g.IDGrupo, g.rowid FROM Grupos g "
                                 "WHERE g.FechaSalida IS NULL"_s +
                                 soloListados(u"g.IDAnimal"_s, false) +
                                 u" ORDER BY g.IDAnimal, g.FechaEntrada"_s);
    qint32 actual = 0;
    std::vector<Membresia>* lista = nullptr;
    // The rows of one stored animal number, from `desde` in its
    // list: each one's run of entries alike in the engine's order
    // and its entry order.
    poblacion::ValorGuardado animal, entrada;
    size_t desde = 0;
    std::vector<std::pair<qint64, qint64>> orden;
    bool empates = false;
    auto cerrar = [&] {
        if (!lista || !empates)
            return;
        std::vector<size_t> lugar(orden.size());
        for (size_t i = 0; i < lugar.size(); ++i)
            lugar[i] = i;
        std::sort(lugar.begin(), lugar.end(), [&](size_t a, size_t b) { return orden[a] < orden[b]; });
        std::vector<Membresia> ordenadas;
        ordenadas.reserve(lugar.size());
        for (const size_t i : lugar)
            ordenadas.push_back(std::move((*lista)[desde + i]));
        std::move(ordenadas.begin(), ordenadas.end(), lista->begin() + qsizetype(desde));
    };
    while (st.next()) {
        const qint32 id = st.int32(0);
        // The kinds before the date's reading converts its value.
        const poblacion::ValorVisto a = poblacion::VistoDeColumna(st, 0);
        const poblacion::ValorVisto e = poblacion::VistoDeColumna(st, 1);
        const qint64 fila = st.int64(3);
        if (!lista || poblacion::CompararGuardados(animal.visto(), a) != 0) {
            cerrar();
            if (!lista || id != actual) {
                lista = &(*grupos)[id];
                actual = id;
            }
            animal.tomar(a);
            desde = lista->size();
            orden.clear();
            empates = false;
            entrada.tomar(e);
            orden.emplace_back(0, fila);
        } else if (poblacion::CompararGuardados(entrada.visto(), e) == 0) {
            empates = true;
            orden.emplace_back(orden.back().first, fila);
        } else {
            entrada.tomar(e);
            orden.emplace_back(orden.back().first + 1, fila);
        }
        Membresia m;
        m.entrada = fechaIso(st, 1);
        if (st.cellType(2) == db::CellType::Integer) {
            const auto n = nombres.constFind(st.int64(2));
            m.grupoListado = n != nombres.cend();
            if (m.grupoListado)
                m.grupo = *n;
        }
        lista->push_back(std::move(m));
    }
    cerrar();
}

std::optional<QString> Datos::celdaGrupos(int numero, FilaCalculo&, qint32 id)
{
    switch (numero) {
    case kGruposFechas: case kGruposNombres: {
        if (!grupos) {
            Carga carga(*this);
            leerEntera([&] { leerGrupos(); }, [&] { grupos.emplace(); }, [this] { grupos.reset(); });
        }
        // Written straight into one text: most animals are in one group.
        // The rows come in key order: each animal's entry is the one after
        // the last found, where a hash of the flock was sought per cell.
        static const std::vector<Membresia> ninguna;
        const auto it = grupos->constFind(id);
        const std::vector<Membresia>& ms = it == grupos->cend() ? ninguna : *it;
        QString r;
        bool alguna = false;
        for (const Membresia& m : ms) {
            if (numero == kGruposFechas) {
                if (!m.entrada.isValid())
                    return kGuion;  // an undated membership sorts first
                if (alguna)
                    r += u", "_s;
                r += dmaRapido(m.entrada);
                alguna = true;
            } else if (m.grupoListado) {
                if (!alguna && !m.grupo)
                    return kGuion;
                if (alguna)
                    r += u", "_s;
                if (m.grupo)
                    r += *m.grupo;
                alguna = true;
            }
        }
        return alguna ? r : kGuion;
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
