#pragma once

#include "core/AtraparErrores.h"
#include "core/basFuncionesCarga.h"
#include "core/db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace db {
class Connection;
class Statement;
}

// What every record class shares: the property loader that mirrors the farm
// code's null rules, the date forms, the error trap and the write helper.
//
// Dates: properties hold dates as text in the short form (dd/MM/yyyy); the
// file holds ISO text. Every date goes into a statement as a bound QDate.
// "On day D" is written as [D, D+1) so that stored values with a time of day
// still match by calendar day and the (IDAnimal, Fecha) indexes are used.
namespace registro {

inline const QString kCrLf = QStringLiteral("\r\n");

// 30 December 1899: "no date" in every date answer.
QDate FechaCero();
bool EsFechaCero(const QDate& d);

// The date of a property text (short form, ISO and the other forms the
// program reads); nullopt when it is no date.
std::optional<QDate> LeerFecha(const QString& texto);
// The date, or the zero date when the text is none.
QDate FechaDe(const QString& texto);
// The short form of a date; "" for an invalid or zero date.
QString TextoFecha(const QDate& d);
// A bound value for a date property: the QDate, or null for empty/no date.
QVariant ParamFecha(const QString& texto);
QVariant ParamFecha(const QDate& d);
// The day after, as a bound value (upper bound of "on day D").
QVariant DiaSiguiente(const QDate& d);
// The moment that stamps Modificado and Creado.
QVariant Ahora();

// Halves to the even neighbour (12.5 -> 12, 37.5 -> 38).
qint64 RedondearPar(double v);
// "0.00"-style fixed decimals with "." as separator; a half as the figure
// reads goes away from zero.
QString FormatoDecimales(double v, int decimales);

// Null-safe loading of column `col` of a statement's current row into a
// property (basFunciones::CargarPropiedad: a null column leaves the
// property's default by its kind).
template <typename T>
inline void Cargar(const db::Statement& st, int col, T& destino)
{
    basFunciones::CargarPropiedad(st, col, destino);
}

// The open farm's connection; db::Error 91 when no farm is open.
std::shared_ptr<db::Connection> ConexionFinca();

// AtraparErrores under the records' own name (step 1 unless told): true
// when the step ran, false when the handler said to leave or to go on past
// the failed step.
template <typename F>
bool Atrapar(const QString& procedimiento, const QString& modulo, F&& paso, int numeroPaso = 1);

// The first column of the first row, null when there is none or the query
// failed (the failure goes to the handler).
QVariant Escalar(db::Connection& c, const QString& sql, const QVariantList& params, const QString& procedimiento,
                 const QString& modulo);

// The reads of an owner object, on the connection it is built on or, built
// without one, on the open farm's (taken at each use, so a reopened farm is
// read). Every read runs under AtraparErrores with the owner's procedure and
// module. A read that did not run answers false (a query) or null (a value)
// and marks the object, so a caller tells a failed read from "no row" before
// it writes anything on the strength of it.
class Lectura {
public:
    Lectura() = default;
    explicit Lectura(db::Connection& c);

    // Throws db::Error 91 when built without a connection and no farm is open.
    db::Connection& conexion() const;
    std::shared_ptr<db::Connection> compartida() const;

    // Hands the query's first row to `cargar`; true when the query ran,
    // with or without a row.
    bool Fila(const QString& procedimiento, const QString& modulo, const QString& sql, const QVariantList& params,
              const std::function<void(const db::Statement&)>& cargar, int numeroPaso = 1) const;
    // Hands every row to `cargar`, the same way.
    bool Filas(const QString& procedimiento, const QString& modulo, const QString& sql, const QVariantList& params,
               const std::function<void(const db::Statement&)>& cargar) const;
    // The first column of the first row; null when there is none or the read failed.
    QVariant Escalar(const QString& sql, const QVariantList& params, const QString& procedimiento,
                     const QString& modulo) const;
    // Any other read under the trap, given the connection.
    template <typename F>
    bool Leer(const QString& procedimiento, const QString& modulo, F&& paso, int numeroPaso = 1) const
    {
        const bool hecho = Atrapar(procedimiento, modulo, [&] { paso(conexion()); }, numeroPaso);
        if (!hecho)
            ++m_fallos;
        return hecho;
    }

    // True once a read of this object has failed; Fallos counts them, so a
    // method tells whether its own reads failed.
    bool Fallo() const { return m_fallos > 0; }
    int Fallos() const { return m_fallos; }
    // A read of an object it made failed.
    void MarcarFallo() const { ++m_fallos; }

private:
    std::shared_ptr<db::Connection> m_c;
    mutable int m_fallos = 0;
};

template <typename F>
bool Atrapar(const QString& procedimiento, const QString& modulo, F&& paso, int numeroPaso)
{
    return AtraparErrores(procedimiento, modulo, std::forward<F>(paso), numeroPaso);
}

}  // namespace registro
