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
                u"SELECT g.IDAnimal, g.FechaEntrada, l.Descripcion, l.IDGrupo IS NOT NULL FROM Grupos g "
                "LEFT JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo WHERE g.FechaSalida IS NULL"_s +
                soloListados(u"g.IDAnimal"_s, false) + u" ORDER BY g.IDAnimal, g.FechaEntrada, g.rowid"_s);
            sqlite3_stmt* raw = st.raw();
            while (st.next()) {
                Membresia m;
                m.entrada = fechaIso(raw, 1);
                if (sqlite3_column_type(raw, 2) != SQLITE_NULL)
                    m.grupo = texto(raw, 2);
                m.grupoListado = sqlite3_column_int(raw, 3) != 0;
                (*grupos)[sqlite3_column_int(raw, 0)].push_back(std::move(m));
            }
        }
        const std::vector<Membresia>& ms = de(*grupos, id);
        QStringList partes;
        for (const Membresia& m : ms) {
            if (numero == kGruposFechas) {
                if (!m.entrada.isValid())
                    return kGuion;  // an undated membership sorts first
                partes << dmaRapido(m.entrada);
            } else if (m.grupoListado) {
                if (partes.isEmpty() && !m.grupo)
                    return kGuion;
                partes << m.grupo.value_or(QString());
            }
        }
        return partes.isEmpty() ? kGuion : partes.join(u", "_s);
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados
