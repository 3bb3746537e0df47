#pragma once

// The weighing import: one weighing per row, the animal by chip or name.
// Logic of frmCargaPeso.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include "records/CPesaje.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaPeso {
public:
    explicit CargaPeso(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarPeso(const QString& nombre, const QString& chip, const QString& peso, const QString& fecha,
                    Bitacora& log);

    // The columns of name, chip, weight and date (from 1; 0 = not in the
    // file); with no date column every row takes `fechaFija`.
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip, int colPeso,
                          int colFecha, const QDate& fechaFija, const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
    // The run's writer, made inside its transaction at the first row.
    std::unique_ptr<CPesaje::AltasDelDia> m_altas;
    bool m_enCarga = false;
};

// The run over a file for the windows with a date field: the picker's date
// ("yyyy-MM-dd") when the date column is not chosen. `columnas` ends with
// the date's column.
ResultadoCarga EjecutarCargaConFecha(const std::shared_ptr<db::Connection>& c, const ArchivoLeido& a,
                                     int filaEncabezado, std::vector<int> columnas, const QDate& fechaFija,
                                     const SalvarFila& salvar, const Progreso& progreso);

}  // namespace importacion
