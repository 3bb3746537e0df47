#pragma once

#include "multifarm/MultifincaAciento.h"

#include <QString>

#include <unordered_map>

// The rows of one multi-farm run, built in memory before anything is
// stored: one row per key (the name, "_" and the period number without a
// leading zero), in the order the families give them, each key once.
class ValoresMultifinca {
public:
    // The name's whole-range row: name + "_0" = "0".
    void Defecto(const QString& nombre) { Poner(nombre, 0, QStringLiteral("0")); }
    // A key given twice keeps one row with the later value.
    void Poner(const QString& nombre, int periodo, const QString& valor);
    void PonerFila(const QString& clave, const QString& valor);

    const MultifincaAciento::Filas& filas() const { return m_filas; }
    // The value of a key; a null string when there is none.
    QString valor(const QString& clave) const;

    // Value texts: whole numbers as digits; floating values with at most 15
    // significant digits; a pattern ("0", "0.0", "0.00") rounded half away
    // from zero; a conversion to a whole number rounded half to even.
    static QString Entero(qint64 v) { return QString::number(v); }
    static QString Numero(double v);
    static QString Formato(double v, int decimales);
    static qint64 RedondeoPar(double v);

private:
    MultifincaAciento::Filas m_filas;
    std::unordered_map<QString, size_t> m_indice;
};
