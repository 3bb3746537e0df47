#pragma once

// The pregnancy-check import: one check per row, the days of gestation
// found and the birth they expect by the farm's gestation length. Logic of
// frmCargaPalpacion.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>
#include <optional>

namespace importacion {

class CargaPalpacion {
public:
    // Reads the farm's gestation length once for the run.
    explicit CargaPalpacion(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarPalpacion(const QString& nombre, const QString& chip, const QString& dias, const QString& fecha,
                         Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija`.
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip, int colDias,
                          int colFecha, const QDate& fechaFija, const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

}  // namespace importacion
