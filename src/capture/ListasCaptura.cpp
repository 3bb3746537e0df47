#include "capture/ListasCaptura.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QDate>

namespace ListasCaptura {

using DisenosCaptura::Lista;

ListasEntrada::Items Items(db::Connection& c, const DisenosCaptura::Columna& col)
{
    switch (col.lista) {
    case Lista::Ninguna:
        return {};
    case Lista::Hembras:
        // Any tab key but the entry's own lists: every female without an exit.
        return ListasEntrada::Hembras(c, QString(), col.campoValor, col.campoTexto, col.orden, QDate());
    case Lista::Animales:
        return ListasEntrada::General(c, QString(), QStringLiteral("Animales"), col.pos, col.campoValor, col.campoTexto,
                                      col.orden);
    case Lista::AnimalesSinDestete: {
        // Not weaned is no row in Destetes, whatever the animal's own weaning
        // date says; either sex, straws too.
        const QStringList campos = ListasEntrada::camposLista(c, QStringLiteral("Animales"));
        QStringList sel;
        for (const QString& campo : campos)
            sel << db::quoteIdentifier(campo);
        db::Statement st = c.prepare(
            QStringLiteral("SELECT ") + sel.join(QStringLiteral(", "))
            + QStringLiteral(" FROM Animales WHERE (FechaDeSalida IS NULL OR FechaDeSalida = '')"
                             " AND NOT EXISTS (SELECT 1 FROM Destetes d WHERE d.IDAnimal = Animales.IDAnimal) ORDER BY ")
            + db::quoteIdentifier(col.orden));
        ListasEntrada::Items items;
        while (st.next())
            items.push_back({st.value(col.campoValor), st.value(col.campoTexto).toString()});
        return items;
    }
    case Lista::Tabla:
        return ListasEntrada::General(c, QString(), col.tabla, col.pos, col.campoValor, col.campoTexto, col.orden);
    case Lista::Hallazgos:
        // The entry's list takes the body part from its own column positions:
        // 4 the ovaries, 6 the uterus, 7 the secretion.
        return ListasEntrada::General(c, QString(), QStringLiteral("ListaHallazgos"), col.parte == 0 ? 4 : col.parte + 5,
                                      col.campoValor, col.campoTexto, col.orden);
    case Lista::EstimarPor:
        return {{0, QStringLiteral("Servicio")}, {-1, QStringLiteral("Control")}};
    }
    return {};
}

} // namespace ListasCaptura
