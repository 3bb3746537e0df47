#include "capture/ListasCaptura.h"

#include "core/db/Connection.h"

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
    case Lista::AnimalesSinDestete:
        return ListasEntrada::General(c, QStringLiteral("Destetes"), QStringLiteral("Animales"), col.pos, col.campoValor,
                                      col.campoTexto, col.orden);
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
