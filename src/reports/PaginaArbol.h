#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <span>
#include <vector>

namespace db {
class Connection;
}

// The frame of the analysis-tree pages: a fixed diagram of bold captions,
// rules and value boxes at absolute positions inside one container, with the
// farm and the period at its upper left. Positions are written exactly as
// the page tables give them (px and cm mixed).
namespace PaginaArbol {

// A bold caption. `fuente` (such as "10pt") is written in front of the
// weight when given.
struct Rotulo {
    const char* texto;
    const char* izquierda;
    const char* arriba;
    const char* ancho;
    const char* alto = "15px";
    const char* fuente = nullptr;
    bool blancoAlCerrar = false;  // a blank between the style's quote and ">"
};

// A segment of a connector.
struct Regla {
    const char* alto;
    const char* izquierda;
    const char* arriba;
    const char* ancho;
};

// A value box (centred, brown under the pointer).
struct Caja {
    const char* id;
    const char* izquierda;
    const char* arriba;
    const char* ancho;
};

// The three pages that share the skeleton.
enum class Pagina { Reproduccion, Leche, Carne };

// What a page writer reads: the farm name, the period and column 1 of the
// rows it shows, by row number (a row missing from the table is absent, so
// no later value moves into its box).
struct Datos {
    QString finca;
    QDate inicial;
    QDate final_;
    std::map<int, QVariant> filas;

    QVariant fila(int numero) const;
};

// Reads them; throws db::Error.
Datos Leer(db::Connection& c, const std::vector<int>& filas);

// Head, heading and the opening of the container (skeleton lines 1 to 20).
QStringList Cabeza(Pagina pagina);
QString LineaRotulo(const Rotulo& r);
QString LineaRegla(const Regla& r);
// `texto` is written as given (value texts carry no markup).
QString LineaCaja(const Caja& c, const QString& texto);
// The head, the captions and the tree's connectors: the page before its
// first value.
QStringList CabezaYDibujo(Pagina pagina, const QStringList& rotulos);
// The farm box at `finca` (`textoFinca` written as given) and the period's
// two date boxes at the tree's places.
QStringList Encabezado(Pagina pagina, const Caja& finca, const QString& textoFinca, const QDate& inicial,
                       const QDate& final_);
// A page's frame: the head, the captions, the tree's connectors, the farm
// box at `finca` (`textoFinca` written as given) and the period's two date
// boxes at the tree's places. The farm's trees and the group's draw on it.
QStringList Marco(Pagina pagina, const QStringList& rotulos, const Caja& finca, const QString& textoFinca,
                  const QDate& inicial, const QDate& final_);
// The farm's own: its captions, its name escaped, the period it read.
QStringList Marco(Pagina pagina, std::span<const Rotulo> rotulos, const Caja& finca, const Datos& d);
// "</BODY>", "</HTML>" (the container stays open, as drawn).
QStringList Cierre();

// A row the writer converts to a number (to add, subtract or divide it).
// An empty value is the invalid use of Null, told under the writer's name:
// going on counts it 0, leaving sets `salir` (the page ends where it
// stopped). A row the table lacks counts 0 without a word.
double NumeroDeFila(const Datos& d, int fila, const QString& escritor, bool& salir);

// Texts of values. A null value gives "".
QString TextoPlano(const QVariant& v);
QString TextoParteEntera(const QVariant& v);
// "1-ene-2023".
QString TextoFecha(const QDate& fecha);

// The lines, each ended by CR LF, in UTF-8 through a temporary file renamed
// over `ruta`. False with `error` set after a failure (the old page stays).
bool Escribir(const QString& ruta, const QStringList& lineas, QString* error = nullptr);

}  // namespace PaginaArbol
