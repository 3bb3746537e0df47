#pragma once

// The service import: one service per row, the sire by name; a female
// served while a birth is still expected from her is first recorded empty.
// Logic of frmCargaServicio.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaServicio {
public:
    explicit CargaServicio(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarServicio(const QString& nombre, const QString& chip, const QString& toro, const QString& fecha,
                        Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija`.
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip, int colToro,
                          int colFecha, const QDate& fechaFija, const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

}  // namespace importacion
