#include "reports/MotorReportes.h"

#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"

#include <QApplication>

bool MotorReportes::GenerarReporte(int tipo, int capitulo, bool continuar)
{
    EsperaInforme espera(QApplication::activeWindow());
    return basInformes::GenerarReporte(tipo, capitulo, continuar, espera.progreso());
}

void MotorReportes::Instalar()
{
    static MotorReportes motor;
    AsistenteReportes::instalarMotorReportes(&motor);
}
