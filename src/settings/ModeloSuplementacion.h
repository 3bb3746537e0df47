#pragma once

#include <QString>

#include <array>

namespace db {
class Connection;
}

// The supplementation page (the one row of ParamSup) as fields, captions and
// enabled states, with its field rules and leave checks; the window only
// mirrors it. Three limits (days after calving) cut a lactation into four
// intervals, each with a ratio (litres per kilogram of concentrate); two
// production tables (feed and salt) hold up to five lines of a threshold and
// an amount. In each chain a value can be entered only once the one before it
// is filled, and emptying a value empties and disables what follows.
//
// The load writes its own caption literals ("Más de ", " a  "); while
// editing, each limit's rule rewrites only the captions it names, in the
// editing literals ("Mas de ", "  a ", "  días"), so the others keep what
// the load or an earlier rule wrote.
class ModeloSuplementacion {
public:
    enum Tipo { Limite, Ratio, UmbralAlimento, Alimento, UmbralSal, Sal };
    struct Campo {
        Tipo tipo;
        int indice;
    };

    ModeloSuplementacion();

    QString texto(Campo c) const { return const_cast<ModeloSuplementacion*>(this)->ref(c).texto; }
    bool habilitado(Campo c) const { return const_cast<ModeloSuplementacion*>(this)->ref(c).habilitado; }
    // Interval 0..3: its caption and whether its caption, ratio and unit are enabled.
    QString rotulo(int intervalo) const { return m_rotulos[intervalo]; }
    bool intervaloHabilitado(int intervalo) const { return m_intervalos[intervalo]; }

    // A new text in a field (typed or set): runs the field's rule, and the
    // rules of the fields it empties. Setting the text a field holds runs nothing.
    void cambiar(Campo c, const QString& texto);
    // The focus leaves the field: false keeps it there. Messages go to the
    // dialog service (title "Suplementación").
    bool salir(Campo c);

    // Reads the first row of ParamSup; without one the page keeps what it shows.
    void cargar(db::Connection& c);
    // Writes every field (numbers by their leading value, empty = 0; feeds as
    // typed, empty = NULL) into the first row, or a new one, with its stamps.
    // Throws db::Error.
    void guardar(db::Connection& c);

    // The number typed, as the number reader reads it; for a text that is
    // no number, its leading number ("." decimal point; empty or none = 0).
    static double valor(const QString& texto);
    // Whether the whole text reads as a number.
    static bool esNumero(const QString& texto);

private:
    struct Estado {
        QString texto;
        bool habilitado = true;
    };
    Estado& ref(Campo c);
    void poner(Campo c, const QString& texto);
    void vaciarYDeshabilitar(Campo c);
    void reglaLimite(int i);
    void reglaUmbral(Tipo umbral, Tipo cantidad, int i);
    void reglaCantidad(Tipo umbral, Tipo cantidad, int i);

    std::array<Estado, 3> m_limites;
    std::array<Estado, 4> m_ratios;
    std::array<Estado, 5> m_umbralAlimento, m_alimento, m_umbralSal, m_sal;
    std::array<QString, 4> m_rotulos;
    std::array<bool, 4> m_intervalos{true, true, true, true};
};
