#pragma once

#include "inventory/ISalidaKardex.h"

// The supplies exits of the entry window's treatment rows, over CKardexSalida
// on the open farm's connection (the grid's, so the row's transaction covers
// the exit). Installed at start-up beside the entry events.
class SalidaKardexEntrada : public ISalidaKardex {
public:
    bool CrearSalidaKardexDesdePreventiva(long tratamiento, const QDate& fecha, int motivo, double cantidad,
                                          long cuenta, long animal, const QString& usuario, QString& error) override;
    bool EliminarSalidaKardexDesdePreventiva(long tratamiento, const QDate& fecha, int motivo, double cantidad,
                                             long cuenta) override;
    QStringList ValidarSalidasDesdePreventiva(const std::vector<Linea>& lineas, const std::vector<Linea>& previas,
                                              const QDate& fecha, MesCerrado cierre) override;

    // Installs one program-wide instance (ServiciosEntrada::instalarSalidaKardex).
    static void Instalar();
};
