#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The measurement grid of a male's tabs: his weighings (with the daily gain
// between them), wool yields and scrotal perimeters, read and written one
// row at a time. Every row written is stamped and every row deleted leaves
// its tombstone; weighings and perimeters go through their owners, CPesaje
// and CPerimetroEscrotal.
namespace MedicionesAnimal {

enum class Tipo { Peso, Lana, Perimetro };

struct Fila {
    qint64 clave = 0;  // the row's key; 0 for a row not stored yet
    QDate fecha;
    double valor = 0;
    std::optional<double> ganancia;  // weighings: kg a day since the one before
};

// The tab's table, value column and caption ("Pesajes", "Peso", "Peso").
QString Tabla(Tipo t);
QString Columna(Tipo t);

// The animal's rows in date order.
std::vector<Fila> Leer(db::Connection& c, Tipo t, qint64 idAnimal);
// Writes one row (new when `clave` is 0); returns its key. Throws db::Error.
qint64 Guardar(db::Connection& c, Tipo t, qint64 idAnimal, qint64 clave, const QDate& fecha, double valor);
// Deletes one row, its tombstone first. Throws db::Error.
void Borrar(db::Connection& c, Tipo t, qint64 clave);

// The checks of a typed cell: empty when it passes.
QString ValidarFecha(const QString& texto);
QString ValidarNumero(const QString& texto);
// A number typed in a cell, read by the number reader ("3,5" or "3.5"); none
// when it is not one.
std::optional<double> Numero(const QString& texto);

// A cell typed in the grid: its refusal, or the value it stores.
struct Celda {
    QString error;  // empty when the cell passes
    QVariant valor;
};
// Column 1, the date (any day, a later one too), or 2, the measurement (a
// number); any other column passes as typed.
Celda ValidarCelda(int columna, const QVariant& tecleado);

}  // namespace MedicionesAnimal

// The grazing stays of the location tab: one row per stay in a paddock,
// written by their owner, CPastoreo.
namespace EstanciasAnimal {

struct Estancia {
    qint64 clave = 0;
    qint64 potrero = 0;
    QDate entrada, salida;  // salida invalid: still there
};
std::vector<Estancia> Leer(db::Connection& c, qint64 idAnimal);
// The paddocks by name: (number, name).
std::vector<std::pair<qint64, QString>> Potreros(db::Connection& c);
// The refusal of a stay (a paddock, an entry date, an exit not before it);
// empty when it passes.
QString Validar(const Estancia& e);
// Column 1, the entry date, or 2, the exit date: any day; an empty
// exit is none (the stay is still open). Any other column passes as typed.
MedicionesAnimal::Celda ValidarCelda(int columna, const QVariant& tecleado);
qint64 Guardar(db::Connection& c, qint64 idAnimal, const Estancia& e);
// The stored stay of that paddock and entry day open again: no exit, and
// stamped. Throws db::Error.
void Reabrir(db::Connection& c, qint64 idAnimal, const Estancia& e);
void Borrar(db::Connection& c, qint64 clave);

}  // namespace EstanciasAnimal
