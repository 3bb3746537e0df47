#pragma once

#include <QDate>
#include <QString>

// The parameters of the next report run, program-wide: the report dialogs
// write them and the report engine and its criteria dialog read them.
struct ParametrosInforme {
    QDate FechaProyeccionInforme;
    QDate FechaInicialInforme;
    qint16 NumeroColumnas = 0;
    qint16 LongitudIntervalo = 0;
    QString UnidadIntervalo;   // the date-add interval code ("m" months)
    qint16 IDRazaPrincipal = 0;
    QString CondicionRazaPrincipal;
    QString ListaRazasSecundarias;
    QString CondicionRazasSecundarias;
    bool bFiltroInforme = false;

    static ParametrosInforme& actual();
};
