#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The owner of Carbono: the carbon a drone photo showed captured, one row
// per save for a paddock and a date.
class CCarbono {
public:
    qint32 IDCarbono = 0;
    qint32 IDPotrero = 0;
    QDate Fecha;
    QTime Hora;  // invalid: the date alone
    double Carbono = 0;
    QString Modificado, Creado, GuidCarbono;

    // Loads the row; false when it is absent or the read failed (the
    // properties then stay as they were).
    bool Init(qint32 id);
    // Inserts (the key from the insert) or updates the row, in one
    // transaction; false when the write failed, nothing written then.
    bool Guardar();
    // The same, its failure reported under another operation's names.
    bool Guardar(const QString& procedimiento, const QString& modulo);

    // A new row, the carbon kept to two decimals ("###.##").
    bool CrearCarbono(const QDate& fecha, qint32 idPotrero, double carbono);
    bool CrearCarbono(const QDateTime& fecha, qint32 idPotrero, double carbono);

    // The rows the entry window's carbon tab deletes.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("Carbono")) {}
    };
};
