#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The rows of the animal window's event grid on the ultrasound, fertility,
// preventive and curative tabs: read, checked, written and deleted one row at
// a time. Every row written is stamped and every row deleted leaves its
// tombstone first (the table writer); a deleted treatment gives its supplies
// back to the ledger in the same transaction.
namespace SaludAnimal {

enum class Tipo { Ultrasonido, Fertilidad, Preventiva, Curativa };

enum class Clase { Fecha, Numero, Texto, Lista };

// Propia leaves the grid's own alignment.
enum class Alineacion { Propia, Izquierda, Derecha, Centro };

struct Columna {
    QString campo;
    QString titulo;
    int ancho = 0;  // twips; 0 leaves the grid's own
    Clase clase = Clase::Texto;
    bool requerida = false;
    Alineacion celda = Alineacion::Propia;
    Alineacion encabezado = Alineacion::Propia;
};

// The tab's table and the grid key the window keeps in strTablaRejilla.
QString Tabla(Tipo t);
QString ClaveRejilla(Tipo t);
// The shown columns, left to right (the grid puts the hidden row key first).
const std::vector<Columna>& Columnas(Tipo t);

struct Fila {
    qint64 clave = 0;      // the row's key; 0 for a row not stored yet
    QVariantList valores;  // in Columnas order
};
// The animal's rows: treatments by date, measurements in table order.
std::vector<Fila> Leer(db::Connection& c, Tipo t, qint64 idAnimal);

using Lista = std::vector<std::pair<qint64, QString>>;
// Treatments by description (all, or the active ones only), diagnoses by
// description, supplies accounts in table order.
Lista Tratamientos(db::Connection& c, bool soloActivos);
Lista Diagnosticos(db::Connection& c);
Lista Cuentas(db::Connection& c);

// The check of a typed cell: the value to keep, or the refusal's text; only
// the fertility date refuses a day after `hoy`.
struct Celda {
    QVariant valor;
    QString error;
};
Celda ValidarCelda(Tipo t, int columna, const QVariant& valor, const QDate& hoy);
// The first required column left empty, -1 when the row is complete.
int ColumnaFaltante(Tipo t, const QVariantList& valores);

// Writes one row (new when `clave` is 0) for the animal; returns its key.
// Throws db::Error.
qint64 Guardar(db::Connection& c, Tipo t, qint64 idAnimal, qint64 clave, const QVariantList& valores);

// The supplies ledger's removal of a treatment's exit (treatment, day, exit
// reason, quantity, account); false when the exit could not be removed.
using QuitarSalida = std::function<bool(qint64 tratamiento, const QDate& fecha, int motivo, double cantidad, qint64 cuenta)>;
// Deletes one row in one transaction: a treatment's supplies exit first
// (reason 3 preventive, 2 curative; skipped when `quitarSalida` is empty),
// then the tombstone and the row. A refused exit or a failed tombstone
// deletes nothing. Throws db::Error.
void Borrar(db::Connection& c, Tipo t, qint64 clave, const QuitarSalida& quitarSalida);

}  // namespace SaludAnimal
