#include "listings/calculadas/DatosCalculo.h"

namespace basListados {

// Groups.

std::optional<QString> ColumnasCalculadas::Datos::celdaGrupos(int numero, FilaCalculo&, qint32 id)
{
    switch (numero) {
    case kGruposFechas: case kGruposNombres: {
        if (!grupos) {
            Carga carga(*this);
            grupos.emplace();
            db::Statement st = c.prepare(
                u"SELECT g.IDAnimal, g.FechaEntrada, l.Descripcion, l.IDGrupo FROM Grupos g "
                "LEFT JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo WHERE g.FechaSalida IS NULL"_s +
                soloListados(u"g.IDAnimal"_s, false) + u" ORDER BY g.IDAnimal, g.FechaEntrada, g.rowid"_s);
            sqlite3_stmt* raw = st.raw();
            // A group's name is its list row's: each read once, shared by
            // its members' cells.
            QHash<qint64, std::optional<QString>> nombres;
            qint32 actual = 0;
            std::vector<Membresia>* lista = nullptr;
            while (st.next()) {
                Membresia m;
                m.entrada = fechaIso(raw, 1);
                m.grupoListado = sqlite3_column_type(raw, 3) != SQLITE_NULL;
                if (m.grupoListado) {
                    auto n = nombres.constFind(sqlite3_column_int64(raw, 3));
                    if (n == nombres.cend())
                        n = nombres.insert(sqlite3_column_int64(raw, 3),
                                           sqlite3_column_type(raw, 2) == SQLITE_NULL ? std::nullopt
                                                                                      : std::optional(texto(raw, 2)));
                    m.grupo = *n;
                }
                const qint32 id = sqlite3_column_int(raw, 0);
                if (!lista || id != actual) {
                    lista = &(*grupos)[id];
                    actual = id;
                }
                lista->push_back(std::move(m));
            }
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

}  // namespace basListados
