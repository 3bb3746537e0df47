#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the four analysis selection windows list: per kind its table, its
// options (the sub-kinds by `Tipo`) with their columns, and its messages.
namespace SelectorAnalisis {

struct Columna {
    QString titulo;
    QString clave;    // the column key of the list
    QString campo;    // the table's column; empty for Id, Potrero, Fecha
    int ancho;        // twips
};

struct Opcion {
    QString titulo;
    QString tipo;
    std::vector<Columna> columnas;  // all of them, "Id" first
};

struct Miembro {
    QString ventana;
    QString tabla;
    QString clave;
    std::vector<Opcion> opciones;
    QString pregunta;
    QString fallo;
};

enum Tipo { Mineral, HuellaCO2, Nutricional, CapacidadCarga };
const Miembro& De(Tipo tipo);

struct Fila {
    qint32 id;
    QString clave;          // "k" and the number in ten digits
    QStringList celdas;     // the texts, "Id" first
};

// The analyses of one option, highest number first; the paddock by name.
std::vector<Fila> Filas(const Miembro& m, int opcion);

// Deletes through the kind's record class; false when it was not deleted.
bool Eliminar(Tipo tipo, qint32 id);

// What a double-click on a listed analysis does: the simulators, above
// this layer, install the opening of its page. Unset, nothing opens.
using Abridor = std::function<void(Tipo tipo, qint32 id)>;
Abridor& AbrirAnalisis();

}  // namespace SelectorAnalisis
