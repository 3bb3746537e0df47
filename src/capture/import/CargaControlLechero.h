#pragma once

// The milk-recording import: one recording per row, placed in the female's
// lactation (the stretch from her last calving before the date) and marked
// when it opens it. Logic of frmCargaControlLechero.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaControlLechero {
public:
    explicit CargaControlLechero(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarControlLechero(const QString& nombre, const QString& chip, const QString& litros, const QString& fecha,
                              Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija`.
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip, int colLitros,
                          int colFecha, const QDate& fechaFija, const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

}  // namespace importacion
