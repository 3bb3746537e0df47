#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include <memory>
#include <optional>

namespace adodb {
class Recordset;
}

// A value band of a dashboard chart: a row of ColorRango. A band typed
// before its chart was applied has no chart yet (pending): "Aplicar" gives
// it the chart, choosing another indicator deletes it.
class CColorRango {
public:
    qint64 IDColorRango = 0;
    qint64 IDColor = 0;
    std::optional<qint64> IDConfiguracionChart;  // none: pending
    qint64 MinValor = 0;
    qint64 MaxValor = 0;
    qint64 Orden = 0;

    bool Init(qint64 id);
    // Updates the band, or inserts it (the key from the insert).
    bool Guardar();

    // Every pending band given the chart; false after a failure.
    static bool AsignarConfiguracionChartANulos(qint64 idConfiguracion);
    // Every pending band deleted, tombstones first.
    static bool EliminarNulos();

    // The band grid's rows: the bands of the chart (`idConfiguracion` 0: of
    // none yet), written through Filas.
    static std::shared_ptr<adodb::Recordset> AbrirRangos(qint64 idConfiguracion);

    // The grid's writes of ColorRango rows.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("ColorRango")) {}
    };
};
