#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Statement;
}  // namespace db

// Reading the columns of one report read without a QVariant per cell.
namespace LecturaInforme {

// The calendar day of a date column (a stored time of day is ignored); an
// invalid QDate for null or unreadable text.
QDate Fecha(const db::Statement& st, int columna);
// The seconds into its day of a date column: 0 for a bare date or null.
int SegundosDelDia(const db::Statement& st, int columna);
// The time of day of the calvings that carry one, by animal and julian day
// (of two on one day the later, as MAX(Fecha) takes it).
using HorasPartos = std::map<std::pair<qint32, qint64>, int>;
HorasPartos HorasDePartos(db::Connection& c);
// The days from a calving to a recording, a fraction when either carries a
// time of day.
double DiasDesdeParto(const HorasPartos& horas, qint32 id, const QDate& parto, const QDate& dia, int segundos);
// A yes/no or sex column: -1 null, 0 false, 1 true.
int SiNo(const db::Statement& st, int columna);
// The day of a stored text of `n` bytes, and of a stored number (a day
// serial), as Fecha reads them.
QDate FechaDeTexto(const char* texto, int n);
QDate FechaDeNumero(double serie);

// "date(columna) BETWEEN desde AND hasta" over three ranges of the column's
// index instead of a scan of the whole table. The day range holds the ISO
// texts that can fall in the period (a time zone, hour 24 or an overflowing
// day moves a text a day or two); the two outer ranges hold every value that
// is no text starting with a digit (numbers, blobs, "now"), which date()
// still judges. The texts starting with a digit outside the day range are
// other days (a date column's affinity stores a number written as text as a
// number), except times alone ("10:00" is 2000-01-01): a period near that
// day takes every text. The parameters are ?primero to ?primero + 3.
struct DiasEntre {
    QString sql;
    QVariantList valores;
};
DiasEntre DiaEntre(const QString& columna, const QDate& desde, const QDate& hasta, int primero = 1);

// The rows of "SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes ..." (its
// filter in `desde`, bound to `valores`) in the order of "ORDER BY IDAnimal,
// Fecha, Peso, rowid", put in memory when every key is of the plain kinds
// (integer animal, date text, null or numeric weight, a UTF-8 file): there
// the engine's order is known, and its sort of a large read costs as much
// as the read. Nullopt when some key is of another kind: the caller then
// asks the engine to sort.
struct PesajeLeido {
    qint64 animal;
    QDate dia;  // LecturaInforme::Fecha of the stored text
    std::optional<double> peso;
};
std::optional<std::vector<PesajeLeido>> PesajesEnOrden(db::Connection& c, const QString& desde,
                                                       const QVariantList& valores);

// The day of date(fecha, '-' || dias || ' days') over a row's two columns.
// A plain day ("2024-03-10", or with a valid time of day) less a whole
// number of days is worked out here; any other value (a real count, a
// number for a date, an overflowing day, a year out of 1 to 9999) goes to
// the engine as it is, so the day is always the engine's.
class DiasAntes {
public:
    explicit DiasAntes(db::Connection& c);
    ~DiasAntes();
    QDate operator()(const db::Statement& st, int fecha, int dias);

private:
    db::Connection& m_c;
    std::unique_ptr<db::Statement> m_motor;
};

}  // namespace LecturaInforme
