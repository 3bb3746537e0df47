#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The custom listing: the wizard's choices (columns, up to three grouping
// levels, an order, a name to save them under) and the builder that turns
// them, or a saved listing, into the work table Personalizado of listing 35.
// The window (frmListados) is a thin view over EleccionPersonalizado.
namespace basListados::inline personalizados {

inline const QString kSinListadosPersonalizados = QStringLiteral("(No hay listados personalizados)");
inline constexpr int kMaximoNiveles = 3;

struct EntradaMarcada {
    QString nombre;
    bool marcada = false;
    bool operator==(const EntradaMarcada&) const = default;
};

// The wizard's state. Names are compared exactly between the lists.
struct EleccionPersonalizado {
    int paso = 0;                      // 0 to 4
    QList<EntradaMarcada> columnas;    // lstColumnas, sorted; ticked = listed
    QStringList agrupables;            // lstAgrupables, sorted
    QStringList grupos;                // lstGrupos, in level order
    QList<EntradaMarcada> orden;       // lstOrden; ticked = an ordering field
    bool guardar = false;              // chkGuardar
    QString nombre;                    // txtNombre

    // Whether any column is ticked.
    bool hayColumnas() const;
    // ActualizaListas2y3: ticked columns join the candidates (sorted) and the
    // end of the order list (unticked) where missing; unticked ones leave the
    // candidates, the levels and the order list. Entries kept keep their
    // places and ticks.
    void ActualizaListas2y3();
    // ">": moves the chosen candidates, from the top, to the levels and out of
    // the order list. False when a fourth level was asked: that candidate and
    // those after it stay.
    bool Agregar(const QStringList& elegidos);
    // "<": the chosen levels go back among the candidates (sorted) and to the
    // end of the order list, unticked.
    void Quitar(const QStringList& elegidos);
    // Up (-1) or Down (+1) of the order entry at `fila`: swapped with its
    // neighbour, ticks kept. The new row of the entry; `fila` itself when
    // nothing moved (the first going up, the last going down, no entry).
    int Mover(int fila, int direccion);
};

// Inserts `nombre` into a list kept in the wizard's sort order.
void InsertarOrdenado(QStringList& lista, const QString& nombre);
void InsertarOrdenado(QList<EntradaMarcada>& lista, const EntradaMarcada& entrada);

// A new listing's columns after Animal in table order (the levels, then the
// whole order list), Personalizado's CREATE TABLE, and the stored text
// ("SELECT [Animal], ... FROM PersonalizadoTemp GROUP BY ... ORDER BY ...;",
// ORDER BY naming the ticked order entries only).
struct TextosListado {
    QStringList columnas;
    QString crear;
    QString guardado;
};
// Personalizado's CREATE TABLE for the given columns after Animal.
QString CrearPersonalizado(const QStringList& columnas);
TextosListado ComponerListado(const QStringList& grupos, const QList<EntradaMarcada>& orden);

// A stored text read back word by word (SELECT columns, GROUP BY levels,
// ORDER BY fields; keywords in capitals, CR and LF allowed between words;
// Animal left out).
struct ListadoLeido {
    QStringList columnas;
    QStringList grupos;
    QStringList orden;
};
ListadoLeido LeerListado(const QString& texto);

// The names of the saved listings for the wizard's first step, or the
// single entry kSinListadosPersonalizados (LLenarAnteriores).
QStringList ListadosAnteriores();

// The builder (GenerarListadoPersonalizado). Step 0 rebuilds the saved
// listing `nombreListado` (its name without "p_") and puts its levels and
// ordering fields, ticked, into the emptied lists; the other steps build
// from the choices and, on step 4 with the save box ticked, store them.
// The last build's Personalizado and PersonalizadoTemp go first, at every
// attempt. Then the name, the choice, the saved listing and every column it
// names are checked, and the work query, PersonalizadoTemp, Personalizado
// with its computed cells, and the stored listing are written in one
// transaction: a refusal or failure stores nothing and leaves the work
// query as it was, and no work table. Tells the user why it stopped; true
// when Personalizado was built.
bool GenerarListadoPersonalizado(EleccionPersonalizado& e, const QString& nombreListado);

// The builder alone, for the other wizard over the same catalogue (the
// ANOVA wizard): builds the work query, PersonalizadoTemp and
// Personalizado (Animal and the columns `columnas`), storing `textoGuardar`
// under `nombreGuardar` when that is not null, in one transaction. A column
// the catalogue gives no expression goes to the central handler under the
// window's `modulo`. Tells the user why it stopped; true when Personalizado
// was built.
bool ConstruirListadoPersonalizado(const QStringList& columnas, const QString& modulo, const QString& nombreGuardar,
                                   const QString& textoGuardar);

}  // namespace basListados::personalizados
