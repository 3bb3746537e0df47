#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The rules of the paddock sheet's two grids: its field work (Labores) and
// its forage measurements (Aforos). Filas owns the rows the grids save;
// these rules check each typed cell and each row before it is written, grow
// the list of kinds of work, and take a labour's supply out of the supplies
// register in the row's own transaction.
namespace RejillasPotrero {

enum class Pestana { Labores, Aforos };

// Columns of each grid, in the order of its select list.
namespace ColLabores {
constexpr int IDPotrero = 0, Fecha = 1, Labor = 2, Elemento = 3, Cantidad = 4, Unidades = 5, Valor = 6, Cuenta = 7,
              Modificado = 8;
}
namespace ColAforos {
constexpr int IDPotrero = 0, Fecha = 1, Aforo = 2, Modificado = 3;
}

// The select of each grid, the paddock's number bound to its one parameter.
QString Consulta(Pestana p);

// A number as typed, read by the number reader: "12", "2.5", "2,5", "1.234,5".
std::optional<double> Numero(const QVariant& v);

// The check of one typed cell. `valor` is what the cell is to hold (a date
// as a QDate, a blank unit as 0) when the cell passes.
struct Celda {
    enum Resultado { Aceptada, NoEsFecha, NoEsNumero, NuevaLabor } resultado = Aceptada;
    QVariant valor;
};
Celda ComprobarCelda(Pestana p, int col, const QVariant& valor);
// "No es fecha", "No es numérico"; "" for the others.
QString Mensaje(Celda::Resultado r);

// The captions of the columns a row still lacks, in column order: Fecha,
// Labor and Cantidad of a labour, Fecha and Aforos(Kilos) of a measurement.
// The supply is optional; the stamps are the writer's.
QStringList Faltantes(Pestana p, const std::function<QVariant(int)>& celda);

// A labour using a supply takes it out of the stock by any quantity of 0
// or more: the reader's message for a negative one or no number, "" otherwise.
QString ComprobarCantidad(const std::function<QVariant(int)>& celda);

// The owner of one paddock's Labores or Aforos rows: a row is always that
// paddock's, and is refused while it lacks a column Faltantes names ("Falta
// información columna Fecha.") or, for a labour, a quantity for its supply.
// A labour changed in its supply, day, quantity or account has the supply
// exit it made replaced by one of the new values (same user), and a labour
// deleted gives its exit back, both in the row's transaction; an exit in a
// closed month or past the stock refuses the row.
class Filas : public PropietarioFilas {
public:
    Filas(Pestana p, qint32 idPotrero);
    qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    void Eliminar(db::Connection& c, qint64 fila) override;

protected:
    void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

private:
    Pestana m_pestana;
    qint32 m_idPotrero;
};

// Adds a kind of work by its name, as typed (the list's owner). Its number
// comes from the insert; db::Error when it does not fit 32 bits.
qint32 AgregarLabor(db::Connection& c, const QString& descripcion);

// The supply exit of a new labour row (reason 8), on the caller's
// connection so that the row's transaction covers it. Nothing is due when
// the row uses no supply or the register does not record movements.
struct Salida {
    qint64 elemento = 0;
    QDate fecha;
    double cantidad = 0;
    qint64 cuenta = 0;
    QString usuario;
};
bool SalidaDebida(db::Connection& c, const Salida& s);
// True when recorded; false with the register's refusal in `error` (empty
// when the register told it itself, as for a closed month).
bool RegistrarSalida(db::Connection& c, const Salida& s, QString* error);
inline constexpr int kMotivoLabor = 8;

}  // namespace RejillasPotrero
