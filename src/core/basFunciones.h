#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <iterator>
#include <optional>
#include <vector>

// Shared helpers of the basFunciones module that need neither the database nor
// a window. Failures go to the central handler under the procedure's own name
// and "basFunciones".
namespace basFunciones {

// The program's short date form.
inline const QString kFormatoFechaCorta = QStringLiteral("dd/MM/yyyy");

// "" for a date not after today, "El valor capturado no es una fecha." for a
// text that is no date (the empty text included), "La fecha no puede ser mayor
// a hoy." for a later date. Today comes from Reloj.
QString ValidarFechaCompleta(const QString& texto);

// "Enero" .. "Diciembre" for 1..12, "" otherwise.
QString DevolverMes(int mes);

// The runtime's RTrim and Trim: blanks only go; a tab, a line end or a
// no-break space is part of the text (QString::trimmed takes them all).
QString RTrim(const QString& t);
QString Trim(const QString& t);

inline double Minimo(double a, double b) { return a >= b ? b : a; }
inline double Maximo(double a, double b) { return a > b ? a : b; }

// The middle value of the sorted numbers, or the mean of the two middle ones;
// 0 for none.
double fncMedianaCollection(std::vector<double> valores);

// The number of elements (0 for an empty array).
template <class Arreglo>
int ContarElementosArreglo(const Arreglo& a)
{
    return int(std::size(a));
}

// True when an element equals the text exactly, case counting.
bool ArregloTieneElementos(const QStringList& arreglo, const QString& texto);

// A number in the form "###0.0#" with "." as the decimal separator: no
// grouping, one or two decimals, halves rounded away from zero. Null gives
// "0.0"; a value that is no number goes to the handler and gives "".
QString ObtenerValorVisual(const QVariant& valor);

// Creates the folder (and its parents) when missing; false after a failure,
// which goes to the handler at step 1.
bool CrearFolderSiNoExiste(const QString& ruta);

// The path up to and including its last "/"; "" when it has none.
QString ObtenerNivelAnteriorRuta(const QString& ruta);

// Opens the animal record window on the animal (its number as text): the
// request is left in basDatos::bAbrirFichaAnimal / lIDAnimalFicha and the
// window, which starts afresh, takes it. The window registers how it is
// opened; before that, nothing opens.
void CargarFichaAnimal(const QString& numeroAnimal);
void setAbridorFichaAnimal(std::function<void()> abridor);

}  // namespace basFunciones
