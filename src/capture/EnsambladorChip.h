#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Turns what a tag reader sends into reads. The reader sends a 15-digit code
// (or 3 digits, a blank and 12) ended by CR LF, often split across several
// batches; a batch holding "Inac" means it was switched off.
//
// The text is assembled as the reader connection does it: only the pair
// CR LF ends a line, a lone CR or LF being text like any other; what came
// before the last line end is dropped; while the text, line ends aside, is
// longer than 16 characters its first 16 go; and the text is a code once
// basDatos::FormatearCodigoChip makes it 16 characters long (15 characters
// get their blank, 16 pass unchanged). Two things keep a read from being
// lost or doubled: each line of a batch is assembled on its own, so two
// tags in one batch are two reads; and a code is handed on once, not again
// when only its line end follows in a later batch.
class EnsambladorChip {
public:
    struct Suceso {
        enum Tipo { Codigo, Apagado };
        Tipo tipo;
        QString codigo; // Codigo: as FormatearCodigoChip gives it, "982 000123456789"
        bool operator==(const Suceso&) const = default;
    };

    // Takes one received batch; answers what it completed, in order. A batch
    // holding "Inac" (any case) is the reader switched off: the batch is
    // dropped and only Apagado is answered.
    std::vector<Suceso> Agregar(const QByteArray& datos);

    // Forgets the text held (a window that opens anew).
    void Reiniciar();

    // Where a window asks for it, a code's line end arriving on its own
    // hands the code on a second time (the window's own checks then refuse
    // the repeat with their message).
    void setRepetirAlFinDeLinea(bool repetir) { m_repetirAlFinDeLinea = repetir; }

private:
    void tomar(const QString& pieza, std::vector<Suceso>& sucesos);

    QString m_texto;
    QString m_ultimo;             // the code last handed on
    bool m_soloFinDeLinea = false; // nothing but CR and LF came since it was
    bool m_repetirAlFinDeLinea = false;
    bool m_ultimoSinFin = false;    // the code last handed on came without its line end
};
