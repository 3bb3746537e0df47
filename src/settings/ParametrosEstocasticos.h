#pragma once

#include <QList>
#include <QString>

// "Búsqueda de Patrones": one label and box per row of ParamEstocastico, by
// Nombre, two to a line, and their store.
class ParametrosEstocasticos {
public:
    struct Control {
        QString sigla;
        QString nombre;  // cut to its first 38 characters
        QString valor;
        int x = 0;  // twips: the label's left edge; the box stands at x + 2880
        int y = 0;
    };
    static constexpr int kAnchoEtiqueta = 3575;
    static constexpr int kAnchoCaja = 1000;
    static constexpr int kAlto = 240;
    static constexpr int kDesplazamientoCaja = 2880;

    // Rows by Nombre, alternately left (x 220) and right (x 4735); lines
    // from y 470, 310 apart.
    static QList<Control> Disposicion();
    // Stores every value by its Sigla, all or none: a value that is no
    // number is refused, naming its parameter, and nothing is written.
    static bool Guardar(const QList<std::pair<QString, QString>>& valores);
};
