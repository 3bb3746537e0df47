#pragma once

#include <QString>

#include <vector>

// The capture grids of the chute windows as data: per window, the query, the
// columns by position and what the shared grid frame does differently
// there. A capture row is an entry row under the entry tab's key ("Partos",
// "Palpaciones", "Peso", ...), so the entry rules run on it unchanged,
// addressing its cells by the names given here.
namespace DisenosCaptura {

// Where a column's drop-down comes from.
enum class Lista {
    Ninguna,
    Hembras,             // females without an exit date
    Animales,            // animals without an exit date, no straws
    AnimalesSinDestete,  // those not weaned yet
    Tabla,               // every row of `tabla` by `orden`, value and text by field position
    Hallazgos,           // ListaHallazgos of the body part `parte`
    EstimarPor,          // 0 "Servicio", -1 "Control"
};

struct Columna {
    int pos = 0;
    QString campo;          // bound field; empty: an inserted (unbound) column
    QString nombre;         // an inserted column's name for the rules
    QString caption;        // empty: the field's name
    int ancho = 0;          // twips; 0: the grid's default
    bool visible = true;
    bool izquierda = false; // text left-aligned
    bool bloqueada = false; // the user cannot type in it; the window fills it
    bool encabezadoCentrado = true;
    QString formato;        // NumberFormat
    Lista lista = Lista::Ninguna;
    QString tabla;          // Lista::Tabla
    int campoValor = 0;     // field positions (Tabla, Hallazgos)
    int campoTexto = 1;
    QString orden;
    int parte = 0;          // Lista::Hallazgos
    int pasoCalculo = 0;    // the step a failure of its computed value is told at

    // The name the rules address the column by.
    QString nombreCampo() const { return campo.isEmpty() ? nombre : campo; }
};

// What a refused or refreshed cell does, per window.
enum class RefrescoChip {
    Ninguno,        // births, milk, weaning, drying-off
    ColumnaAnimal,  // weighing: after a check of the animal column
    Siempre,        // pregnancy checks: after every cell update, refused or not
};
enum class AlPerderFoco {
    Nada,
    Reenlazar,               // rebind the grid
    ReenlazarSinDialogo,     // rebind unless a birth dialog is open
};
enum class FechaNueva {
    Ninguna,         // the window's OnAddNew fills it
    FechaActual,     // the working date (the last row's)
    Selector,        // the window's date picker
    Hoy,
};

// One window's grid and its row of the frame's per-window table.
struct Diseno {
    QString ventana;        // errors are reported under this name
    QString tab;            // the entry rules' key
    QString tabla;          // the table the grid writes
    QString sql;            // the grid's query; matches no row
    std::vector<Columna> columnas;

    int colAnimal = 0;
    int colChip = 1;
    int colFecha = 2;
    int colTrasChip = 2;    // the current column once a chip filled a row

    RefrescoChip refresco = RefrescoChip::Ninguno;
    AlPerderFoco foco = AlPerderFoco::Reenlazar;
    // A refused row leaves the refusal flag raised (the chip step clears it).
    bool filaRechazadaDejaCancelar = false;
    // The row update keeps the row's date as the working date.
    bool fechaDeFilaEsActual = true;
    // The window's row check asks for a missing animal in its own words.
    bool filaPideSuAnimal = false;
    // A name typed into a sorted list cell as the list spells it counts as
    // the pick it names (the births' and checks' animal rules live in the
    // pick); false sends it to the cell check like any typed value.
    bool tecleadoEsEleccion = true;
    // Columns whose edit never starts (milk: 4 and on; drying-off: 3).
    int edicionHastaColumna = -1;   // -1: no limit; else columns >= it refused
    std::vector<int> sinEdicion;
    // A new row's date, and the column in which a row begun with a key other
    // than a space keeps its date empty for the user to type.
    FechaNueva fechaNueva = FechaNueva::FechaActual;
    enum class SinFechaNueva { EnAnimal, EnFecha, Nunca };
    SinFechaNueva sinFechaNueva = SinFechaNueva::EnAnimal;
    // A new row that took its defaults in this column selects the cell's
    // text (the key that began it), so the next key replaces it; -1: none.
    int colSeleccionNueva = -1;

    // The step a failed chip refresh of the row reports (the production
    // windows number it; the first chute windows give none).
    int pasoBuscarMicrochip = 0;
    // The row checks of a row update run under the update's own trap, at
    // its step 4 (the first chute windows); the other windows' checks trap
    // their own reads.
    bool trampaFila = false;
    // The name the grid's set-up reports a failure under.
    QString procAlistar = QStringLiteral("AlistarRejilla");
    // The step each list fill reports a failure at: the column's set-up,
    // the query, the rows added. The general fill's query of "Animales"
    // has a step of its own in some windows.
    struct PasosLista {
        int columna = 1;
        int consulta = 2;
        int filas = 3;
    };
    PasosLista pasosHembras;
    PasosLista pasosGeneral;
    int pasoConsultaAnimales = 2;

    // The position of the named column; -1 when none.
    int columna(const QString& nombre) const;
    const Columna* columnaEn(int pos) const;
};

// "Registrar Partos": dam, chip, date, kind, five offspring, calving number.
const Diseno& Partos();
// "Chequeo Reproductivo": female, hidden date, chip, method, days, hidden
// findings, treatment, expected calving.
const Diseno& Palpaciones();

} // namespace DisenosCaptura
