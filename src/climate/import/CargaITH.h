#pragma once

// The import of air readings from a workbook or a comma-separated file:
// one reading per data row, stored by the readings' owner (one per device
// and moment, so loading a file again changes its rows instead of adding
// them). Logic of frmCargaITHExcel.

#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaITH {
public:
    static inline const QString kSinDispositivo =
        QStringLiteral("No se puede ingresar un registro sin el dispositivo. El valor no es válido.");

    explicit CargaITH(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

    // Stores one row; true when it wrote no line to the log. An empty
    // temperature or humidity stores no value and no index.
    bool SalvarITH(const QString& dispositivo, const QString& temperatura, const QString& humedad, const QString& fecha,
                   Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija` at midnight.
    struct Columnas {
        int dispositivo = 0, temperatura = 0, humedad = 0, fecha = 0;
    };
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col, const QDate& fechaFija,
                          const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
};

}  // namespace importacion
