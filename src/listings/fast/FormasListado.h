#pragma once

namespace basListados::inline rapidos {

// What has a fast form beside its plain one: the listings' builders, then
// the work beside them.
enum class ConForma : unsigned {
    Salidas,           // 6 and 7: the moves' rows in memory, or their view with the cells worked out
    HistorialPesajes,  // 20: the rows in memory, or the history's own temporary view
    Traslados,         // 39 and 40: the stays' rows in memory, or the template view
    InventarioPyNP,    // 41: the rows worked out here, or the template view
    PreventivaEjecutada,  // 22: the rows sorted in memory, or the template view
    // And the work beside a listing's own: a long history's batches on
    // threads (LotesEnOrden), the totals' columns summed on threads, and the
    // larger page cache over a whole-flock run.
    Hilos,
    TotalesEnHilos,
    CacheMayor,
};

// Which form a builder takes: the one its own condition picks, or one
// asked for. Only a benchmark asks, to measure both forms of a listing in
// one run; the program never does, so each builder stays on its choice.
enum class Forma { Elegida, Sencilla, Rapida };
void PedirForma(ConForma listado, Forma forma);
Forma FormaPedida(ConForma listado);

// The builder's choice, unless a form was asked for.
inline bool UsarRapida(ConForma listado, bool elegida)
{
    const Forma f = FormaPedida(listado);
    return f == Forma::Elegida ? elegida : f == Forma::Rapida;
}

}  // namespace basListados::rapidos
