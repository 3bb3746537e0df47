#pragma once

#include <optional>

#include <QDate>
#include <QString>

// The sire or dam that the farm knows only by reference: not present, not
// alive, entered into the system and gone on the day it is created, so that
// an animal being entered can name it as a parent. Works on the open farm.
class AnimalReferencia {
public:
    struct Datos {
        qint64 numero = 0;      // the reserved number
        QString nombre;         // as typed
        QString numeroAsociacion;
        bool esHembra = false;  // a dam; a sire is recorded as a straw
        QDate nacimiento;
        QDate ingresoGranja;
    };

    // True when an animal has exactly this name (the farm's text comparison).
    static bool EncontrarNombreAnimal(const QString& nombre);
    // Highest number + 2000 for a sire, + 3000 for a dam (2000 / 3000 in an
    // empty farm); nullopt after a failed read (already reported).
    static std::optional<qint64> NumeroReservado(bool esHembra);
    // The error lines of the window, each ending in CR LF; "" when complete.
    static QString ValidarCampos(const QString& nombre, const QString& raza);

    // Writes the animal's row (step 3) and, when the pending breed
    // composition was composed for it, its breed row (step 4); one
    // transaction. False after a failure (already reported), with nothing
    // written, except past a failed breed row when told to go on.
    static bool Grabar(const Datos& d);

    // The window was cancelled: a composition pending for the reserved
    // number would otherwise land on whatever animal later gets it.
    static void Cancelar(qint64 numero, const QString& nombre);
};
