#pragma once

#include <QDate>
#include <QString>

// One body-condition score of one animal on one day (CondicionCorporal), and
// the score in force on a date. Compartido() is the instance listings ask.
class CCondicionCorporal {
public:
    static CCondicionCorporal& Compartido();

    qint32 IDAnimal = 0;
    QString Fecha;
    double Condicion = 0;
    QString Modificado;
    QString Creado;
    QString GuidCondicionCorporal;
    QString Error;

    void Init(qint32 idAnimal);
    bool Guardar();
    // The latest score from the last calving (that day included) to the date; 0 when none.
    double ObtenerCondicionCorporalPorFecha(qint32 idAnimal, const QDate& fecha);
    bool ValidarDatos();
};
