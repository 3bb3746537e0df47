#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Turns what a scale sends into weights. A reading is a line: it is taken at
// its line end (CR, LF or both), so a reading split across batches stays
// whole. Commas are thousands separators and are dropped ("1,250.5" is
// 1250.5); the decimal separator is the point.
class EnsambladorPeso {
public:
    struct Lectura {
        enum Tipo {
            Peso,         // a plain number
            ConUnidad,    // a number followed by a unit ("30 kg"): not taken
            NoReconocida, // anything else, or a line too long
        };
        Tipo tipo;
        QString texto; // Peso: the number as the cell shows it ("1250.5", "31"); else the line
        double valor = 0;
        bool operator==(const Lectura&) const = default;
    };

    // Longest line kept while waiting for its end.
    static constexpr int kLargoMaximo = 64;

    // Takes one received batch; answers the readings it completed, in order.
    // Empty lines give nothing.
    std::vector<Lectura> Agregar(const QByteArray& datos);

    // Forgets the pending line (a closed or reopened port).
    void Reiniciar()
    {
        m_linea.clear();
        m_descartando = false;
    }

    // One line's reading, commas already dropped or not.
    static Lectura Interpretar(const QString& linea);

private:
    QString m_linea;
    bool m_descartando = false; // a line too long, until its end
};
