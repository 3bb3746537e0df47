#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The layouts of the event-entry grid as data: per tab key, the query and
// the columns as they stand once the layout has run. frmDatos applies them;
// the entry rules address columns by the names given here, and tests compare
// the grid with the same tables.
namespace DisenosEntrada {

// Where a column's drop-down comes from.
enum class TipoLista {
    Ninguna,
    EstimarPor,     // fixed list 0 "Servicio", -1 "Ctrl.Repr."
    General,        // list table by field positions (frmDatos::CargarComboGeneral;
                    // ListaHallazgos takes its part from the column position)
    ColumnaGrilla,  // table, value and text fields, condition (basFunciones::CargarComboColumnaGrilla)
    Preventivas,    // active preventive treatments
    Meses,          // 1..12 "Enero".."Diciembre"
    Fija,           // items listed here, in their order
    SoloDesplegable,  // shown as a drop-down; the items come from the entry handling
};

struct ItemFijo {
    int valor;
    QString texto;
};

struct ListaDiseno {
    TipoLista tipo = TipoLista::Ninguna;
    QString tabla;
    QString campoValor;  // ColumnaGrilla
    QString campoTexto;
    int columna1 = 0;    // General: field positions
    int columna2 = 1;
    QString condicion;   // ColumnaGrilla: fixed text of the code, never user input
    QString orden;
    QString textoInicial;
    int valorInicial = 0;
    int presentacion = 3;  // 2 item order, 3 sorted
    int ancho = 0;         // ColumnaGrilla sets the width again
    std::vector<ItemFijo> items;  // Fija
};

struct ColumnaDiseno {
    int pos = 0;
    QString campo;       // bound field; empty: an inserted (unbound) column
    QString nombre;      // an inserted column's name for the entry rules
    QString caption;     // empty: none set (a bound column shows its field's name)
    int ancho = 0;       // twips; 0: the grid's default
    bool visible = true;
    int alineacion = -1;  // ColumnAlignment; -1 the grid's default
    bool encabezadoCentrado = false;
    QString formato;     // NumberFormat
    bool bloqueada = false;
    int maxLargo = 0;    // DataWidth
    bool ayudaLista = false;  // the list opens as typing starts
    bool casilla = false;     // shown and edited as a check box
    ListaDiseno lista;
    // The step a failure of this column's settings reports, and that of
    // its list's items; -1: the layout's pasoColumnas, the column's own.
    int paso = -1;
    int pasoLista = -1;

    // The name the entry rules address the column by: the bound field, else
    // the inserted column's own name.
    QString nombreCampo() const;
};

enum class Cursor { Cliente, Servidor };

struct Diseno {
    QString clave;           // tab key
    QString procedimiento;   // name reported to the error handler
    QString tabla;           // the table the rows come from
    QString sql;             // the query; '?' parameters as `parametros` says
    bool clon = false;        // keeps m_rsClon for the unbound fetch
    bool releer = false;      // HoldFields + ReBind at the end
    bool tablaOpcional = false;  // a farm file may lack the table: no report
    bool porAnimal = false;   // the query takes the window's animal number
    // The query also shows looked-up or computed columns: the recordset is
    // opened naming `tabla`, whose columns alone its rows write.
    bool tablaNombrada = false;
    bool permiteAgregar = true;  // the grid offers its empty line for new rows
    bool permiteEditar = true;   // stored rows may be changed
    bool permiteBorrar = true;
    Cursor cursor = Cursor::Cliente;
    std::vector<ColumnaDiseno> columnas;
    // The steps a failure reports to the error handler: while the query is
    // opened and bound, while the columns are set (each column may name
    // its own), and while the grid takes the layout as its own.
    int pasoConsulta = 1;
    int pasoColumnas = 2;
    int pasoReleer = 3;

    int contarVisibles() const;
    QStringList captionsVisibles() const;  // bound columns without caption give their field
};

// Every layout the window runs itself, one per key.
const std::vector<Diseno>& todos();
// The layout of a key; nullptr for keys with none. Of the behaviour keys only
// "Transferencia" has one: its columns, read-only, while no behaviour is attached.
const Diseno* porClave(const QString& clave);

// The position of the named column in the key's layout; -1 when the key has
// no layout or the layout no such column.
int columna(const QString& clave, const QString& nombre);
// The name of the column at `pos` in the key's layout; empty when none.
QString nombreColumna(const QString& clave, int pos);

// The birth row's offspring slots: slot n (1..kMaxCrias) holds the typed
// name, the newborn's number, its state and its weight, in that order.
inline constexpr int kMaxCrias = 5;
enum class CampoCria { Nombre = -1, ID = 0, Sexo = 1, Peso = 2 };
QString campoCria(CampoCria campo, int n);

// Keys whose grid belongs to a behaviour attached by the opener.
bool esClaveComportamiento(const QString& clave);

// The 32 keys of the tab dispatch, in its order.
const QStringList& clavesDespacho();

// The window's openers: the ribbon command, the handler's name, the tab and
// the behaviour to attach (0 none).
struct Apertura {
    int idComando;
    const char* accion;
    const char* clave;
    const char* caption;
    const char* tooltip;
    int comportamiento;
    bool limpiaDesdeFicha;  // clears the "opened from the animal record" flag
    bool mostrarRecomendacion;
    // A new entry window, made the shared one; the one open stays as it is.
    bool ventanaNueva = false;
};
const std::vector<Apertura>& aperturas();
const Apertura* aperturaPorComando(int idComando);

// The multiple-heat query: the heats and services on one day (its one '?')
// of the animals whose numbers fill the key table `tablaAnimales`
// (db::fillKeyTable), however many they are.
QString consultaCaloresMultiple(const QString& tablaAnimales);

// The key table the multiple-heat window fills with its animals.
inline constexpr const char* kTablaCaloresMultiple = "SeleccionCaloresMultiple";

}  // namespace DisenosEntrada
