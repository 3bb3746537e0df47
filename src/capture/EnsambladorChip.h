#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Turns what a tag reader sends into reads. The reader sends an ISO
// 11784/11785 FDX-B number (15 digits, or 3 digits, a blank and 12) ended by
// CR LF, often split across several batches; a text holding "Inac" means it
// was switched off. A code is taken as soon as the text since the last line
// end is one, and only once: the line end that follows it adds nothing.
class EnsambladorChip {
public:
    struct Suceso {
        enum Tipo { Codigo, NoReconocida, Apagado };
        Tipo tipo;
        QString codigo; // Codigo: normalised, "982 000123456789"
        bool operator==(const Suceso&) const = default;
    };

    // Longest line kept while waiting for its end.
    static constexpr int kLargoMaximo = 64;

    // Takes one received batch; answers what it completed, in order. After an
    // Apagado the rest of the batch and the pending line are dropped.
    std::vector<Suceso> Agregar(const QByteArray& datos);

    // Forgets the pending line (a closed or reopened port).
    void Reiniciar();

    // 15 digits, or 3 digits, a blank and 12.
    static bool EsCodigo(const QString& texto);

private:
    Suceso::Tipo cerrarLinea(std::vector<Suceso>& sucesos);

    QString m_linea;
    bool m_tomado = false; // the pending line was handed on as a code
};
