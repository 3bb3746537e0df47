#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "animals/SaludAnimal.h"

#include <vector>

namespace db {
class Connection;
}

// The editor of an animal's past events: the rows of one event type (of the
// shown calving's period for services, pregnancy checks and milk
// recordings, all rows for the others), corrected or deleted one row at a
// time through the tables' owners. Every correction stamps its row; every
// deletion leaves its tombstone first; a milk recording keeps its calving's
// first-control date in step.
namespace EditorEventos {

// A calving period: its start (the calving's day) and its end (the next
// calving's day); invalid when absent.
struct Periodo {
    QDate inicio, fin;
};
Periodo PeriodoParto(db::Connection& c, qint64 idAnimal, int parto);

enum class Clase { Fecha, Numero, Texto, Casilla, Lista, Sello, Guid };

struct Columna {
    QString campo;   // the table's column
    QString titulo;  // the heading
    Clase clase = Clase::Texto;
    bool visible = true;
    int ancho = 0;  // twips; 0 leaves the editor's own
    SaludAnimal::Alineacion celda = SaludAnimal::Alineacion::Propia;
    SaludAnimal::Alineacion encabezado = SaludAnimal::Alineacion::Propia;
};

struct Diseno {
    QString tabla;
    std::vector<Columna> columnas;  // in the editor's order; the stamp and the GUID last
};
// The layout of an event type ("Servicios", "Palpaciones", "Abortos", "Peso",
// "Lana", "Condicion", "Leche", "Secado"); an empty table for any other.
Diseno DisenoDe(const QString& tipo);

// One row: its key (rowid) and the values of the layout's columns.
struct Fila {
    qint64 clave = 0;
    QVariantList valores;
};
// The animal's rows of the type, newest first, within the period where the
// type is bound to it.
std::vector<Fila> Leer(db::Connection& c, const QString& tipo, qint64 idAnimal, const Periodo& periodo);

// A value typed in a cell of column `col`, checked: a date (not after
// today), a number or a text; the stamp and the GUID cannot be typed.
// Answers the refusal's message, empty when it passes, and the value to
// store in `valor`.
QString Validar(const QString& tipo, int col, const QVariant& tecleado, QVariant& valor);

// Writes the corrected row (its Modificado stamped). Throws db::Error.
void Guardar(db::Connection& c, const QString& tipo, qint64 idAnimal, const Fila& anterior, const Fila& nueva);
// Deletes the row, its tombstone first; a first milk recording takes its
// calving's first-control date with it. Throws db::Error.
void Borrar(db::Connection& c, const QString& tipo, qint64 idAnimal, const Fila& fila);

// The sires a service can name: "Calor no servido" (0) first, then every
// uncastrated breeding male or straw by name, present or not.
std::vector<std::pair<qint64, QString>> Toros(db::Connection& c);
// The value list of a column that stores a code: (value, text) pairs.
std::vector<std::pair<QVariant, QString>> ListaDe(db::Connection& c, const QString& tipo, int col);
// Whether the list of that column comes from a list table (employees,
// findings): its drop-down offers it sorted by its text.
bool ListaDeTabla(const QString& tipo, int col);
// Whether column `col` of the editor of `tipo` lists the farm's sires.
bool ListaDeToros(const QString& tipo, int col);

}  // namespace EditorEventos
