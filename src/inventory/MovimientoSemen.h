#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the three semen windows (counts, entries, exits) share, without a
// screen: each mode's table and texts, the rows a date shows, the row check,
// the straw sires of the item list, a straw sire made from a typed name and
// the straws available on a day. The item of every row is the straw sire's
// IDAnimal, as the rest of the semen ledger reads it.
namespace MovimientoSemen {

enum class Modo { Inventario, Entradas, Salidas };

struct Definicion {
    QString ventana;        // the window's class and object name
    QString modulo;         // the module its failures are logged under
    QString caption;        // window caption
    QString pestana;        // tab caption
    QString clave;          // tab key
    QString tabla;          // the ledger table
    QString tercerCampo;    // the third field
    QString tercerCaption;  // its heading
    bool creaElementos;     // a new name may become a straw sire
    bool disponible;        // shows the straws available
};
const Definicion& De(Modo modo);

// The grid's four fields in order: Fecha, Elemento (the sire), the third
// field, Cantidad.
QStringList Campos(Modo modo);

struct Consulta {
    QString sql;
    QVariantList params;
};
// The rows shown for the date `d`: in counts, every row of the latest count
// day on or before it; in entries and exits, those from one calendar month
// before it through it. `orden` is one of Campos(modo) (any other text, or
// none, gives the database's order).
Consulta Periodo(Modo modo, const QDate& d, const QString& orden = {});

struct Pajilla {
    qint64 id = 0;
    QString nombre;
};
// The straw sires, by name. Throws db::Error.
std::vector<Pajilla> Pajillas(db::Connection& c);

// The first fault of a row as typed, with the column to go to; none when it
// may be written. An empty or impossible date, no sire, a quantity that is
// empty, not a whole number or below zero; zero passes.
struct Fallo {
    int columna = 0;
    QString mensaje;
};
std::optional<Fallo> RevisarFila(const QString& fecha, const QString& elemento, const QString& cantidad);
// The date as typed, read by the program's date reader.
std::optional<QDate> LeerFecha(const QString& texto);
// The whole, non-negative quantity typed.
std::optional<qint64> LeerCantidad(const QString& texto);

inline const QString kTituloFila = QStringLiteral("Semen");
inline const QString kSinFecha = QStringLiteral("Debe relacionar la transacción con una fecha válida.");
inline const QString kSinElemento = QStringLiteral("Debe relacionar algún elemento en la transacción.");
inline const QString kCantidadMala = QStringLiteral("Cantidad no válida.");
inline const QString kFechaFutura = QStringLiteral("La fecha no debe ser mayor a la fecha actual");
inline const QString kPreguntaCrear = QStringLiteral("El registro no existe. Desea crearlo?.");
inline const QString kNoExisteSalida =
    QStringLiteral("El registro no existe. Si desea registrarlo debe hacerlo con una entrada a Inventario.");
inline const QString kDisponible = QStringLiteral("Cantidad Disponible: ");

// The sire's own straws on `dia` (its latest count on or before it, plus
// entries and minus exits since), as a whole number, halves to even.
// Throws db::Error.
qint64 Disponible(db::Connection& c, qint64 toro, const QDate& dia);
// The day of the sire's latest count on or before `dia`, none without one.
// Throws db::Error.
std::optional<QDate> DiaInventario(db::Connection& c, qint64 toro, const QDate& dia);

// A straw sire named `nombre` (male, a straw, a sire, not present, dates
// today) with the semen item the supplies side makes its item from, in one
// transaction; its IDAnimal, none after a failure (told by the handler
// under the caller's procedure and module).
std::optional<qint64> CrearPajilla(db::Connection& c, const QString& nombre, const QString& procedimiento,
                                   const QString& modulo);

}  // namespace MovimientoSemen
