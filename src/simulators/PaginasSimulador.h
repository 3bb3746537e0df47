#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The simulator pages: one editable tree page per simulator, written whole
// into the report page file. A page reads no farm data; the milk and
// reproduction pages carry today and the same day a year later.
namespace PaginasSimulador {

// What each element of a page is.
enum class Clase {
    Rotulo,         // a bold caption without id
    RotuloEntrada,  // the caption of an input: id, name, hover hooks
    Valor,          // a computed figure: id, name, hover hooks
    Cabecera,       // the farm label and the dates: id, empty name
    Entrada,        // an editable text input
    Oculto,         // the hidden page kind
    RotuloFijo,     // a caption or a fixed figure with an id, no hover
    Boton,          // the save button
    Guardado,       // a hidden value kept for saving the page
};

struct Elemento {
    Clase clase;
    QString id;
    QString nombre;
    QString texto;  // a SPAN's text or an INPUT's initial value
    int tab = 0;    // the input's tab index; 0 for none
    QString marcado = {};  // a caption's text as the page writes it, where it keeps an entity; empty: `texto` escaped
};

// The elements of a page in the order they are written (the connector
// lines aside); `hoy` gives the dates.
std::vector<Elemento> ElementosLeche(const QDate& hoy);
std::vector<Elemento> ElementosCarne();
std::vector<Elemento> ElementosReproduccion(const QDate& hoy);

std::vector<Elemento> ElementosCapacidadCarga(bool leche);
std::vector<Elemento> ElementosCaptacionCO2(bool arboles);
std::vector<Elemento> ElementosCeba();
// The population diagram's boxes (every figure an input, the results
// disabled) and its kind.
std::vector<Elemento> ElementosPoblacion();

// The page's lines.
QStringList PaginaLeche(const QDate& hoy);
QStringList PaginaCarne();
QStringList PaginaReproduccion(const QDate& hoy);
QStringList PaginaCapacidadCarga(bool leche);
QStringList PaginaCaptacionCO2(bool arboles);
QStringList PaginaCeba();
// Beside the program folder's css/Reporte.css and img/ images.
QStringList PaginaPoblacion();

// The end of the period that starts today: the same day next year (29
// February ends on 28 February).
QDate FinDelPeriodo(const QDate& hoy);

// Writes the lines to `ruta` through a temporary file renamed over it;
// false with `error` set, the old file untouched, after a failure.
bool Escribir(const QString& ruta, const QStringList& lineas, QString* error);

// Writes the page file of the simulators; a failure goes to the central
// handler under the page's writer (module basSimuladores), whose retry
// writes it again. True once the file is written.
bool EscribirReporte(const QStringList& lineas, const QString& escritor);

}  // namespace PaginasSimulador
