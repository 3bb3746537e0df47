#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The animal value dialog without its widgets: the three money values of an
// animal, the origin of its entry and the destination of its exit.
//
// Amounts are shown and read in one fixed format, whatever the machine's
// regional settings: "$1,500.00" ("," groups, "." decimals); a plain number
// ("1500", "1500.5") reads too. Works on the open farm.
class ValorAnimal {
public:
    struct Datos {
        std::array<QVariant, 3> valores;  // ValorIngreso, ValorActual, ValorSalida (Null when empty)
        QString origen;
        QString destino;
    };

    static QString FormatoMoneda(double valor);
    // The amount of a text; nullopt for an empty text or one that is no amount.
    static std::optional<double> LeerMoneda(const QString& texto);
    // Leaving the purchase box copies it into the current value when that
    // reads as 0 (empty and no amount included).
    static bool CopiarCompraAActual(const QString& textoActual);

    // (key, text) of every row of a list table, by column positions.
    static QList<QPair<qint64, QString>> CargarCombo(const QString& tabla, int columnaDato, int columnaTexto,
                                                     bool ordenarPorClave = false);

    // The animal's values, recorded origin and exit destination; nullopt
    // when the animal has no row.
    static std::optional<Datos> Cargar(qint64 idAnimal);

    // Adds an origin as typed; its key.
    static std::optional<qint64> CrearOrigen(const QString& descripcion);

    // "Aceptar". An empty number writes nothing. An empty box is written as
    // 0; a box that is no amount is refused with a message
    // (false, nothing written). The origin, when one is chosen, goes to the
    // entry rows dated `ingresoGranja`. One transaction of two steps: going
    // on past a failed step writes the other (true); leaving writes nothing
    // (false).
    static bool Aceptar(const QString& numeroAnimal, const QDate& ingresoGranja, const std::array<QString, 3>& textos,
                        const std::optional<QString>& origen, int* cajaInvalida = nullptr);
};
