#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// The one reader of the dates a farmer types into a box or a grid's cell,
// and of dates stored or imported as text: day, month, year,
// in that order, whatever separates them.
//
//   - "10/01/2023", "10-01-2023", "10.01.2023", "10 01 2023" and "10/1/23"
//     are 10 January 2023; with no separator, "10012023" and "100123";
//   - the month may be its number or its Spanish name, whole or cut to three
//     letters ("10/ene/2023", "10 enero 2023", "5/Sept./2024"); English
//     names too, as files and sheets write them ("15-Aug-2024");
//   - a two-digit year is the nearest one not more than 20 years ahead of
//     today ("23" is 2023, "85" is 1985 when today is in 2026), or, where
//     the caller fixes a hundred-year window, the one inside it;
//   - a four-digit first part reads year-month-day ("2023-01-10");
//   - a date that does not exist (31/02/2023, month 13) is refused, never
//     moved to a neighbouring day; so is one outside the box's range.
namespace LectorFecha {

enum class Motivo { Ninguno, Vacio, NoEsFecha, MesInexistente, DiaInexistente, FueraDeRango };

struct Opciones {
    QDate minimo{1900, 1, 1};
    QDate maximo{9999, 12, 31};
    QDate hoy;  // for two-digit years; invalid: the program's clock
    // The first year of a fixed window for two-digit years (1930: "30" is
    // 1930 and "29" is 2029); 0 reads them from `hoy`.
    int primerAnioDosCifras = 0;
};

struct Lectura {
    Motivo motivo = Motivo::Vacio;
    QDate fecha;
    // What was understood, for the message: the day, month and year read.
    int dia = 0, mes = 0, anio = 0;

    bool valida() const { return motivo == Motivo::Ninguno; }
    bool vacia() const { return motivo == Motivo::Vacio; }
    explicit operator bool() const { return valida(); }
};

Lectura Leer(QStringView texto, const Opciones& o = {});

// The date; invalid when the text is empty or refused.
QDate Fecha(QStringView texto, const Opciones& o = {});

// A date as the program stores or a file writes it: the same forms, then
// optionally a time of day H:mm[:ss[.zzz]] after a blank or a "T"
// ("2024-03-15T08:05:09", "15/03/2024 17:45"). Midnight when no time is
// given; nullopt when the text is empty or either part is refused. A stored
// day is read whatever its year: the box's limits are for typing.
inline Opciones Guardada()
{
    Opciones o;
    o.minimo = QDate();
    o.maximo = QDate();
    return o;
}
std::optional<QDateTime> Momento(QStringView texto, const Opciones& o = Guardada());

// Why the text of the box `campo` was refused, in words for the farmer
// ("La fecha «31/02/2023» de Nacimiento no existe: febrero de 2023 tiene 28
// días."). Empty for a date.
QString Mensaje(const Lectura& l, QStringView texto, const QString& campo, const Opciones& o = {});

// "dd/MM/yyyy": how every date box shows its date.
QString Texto(const QDate& fecha);

// The Spanish name of month 1..12 ("enero").
QString NombreMes(int mes);

}  // namespace LectorFecha
