#pragma once

// The drying-off import: one drying-off per row, with the last yield and
// the body condition of the day when the file gives them. Logic of
// frmCargaSecado.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaSecado {
public:
    explicit CargaSecado(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarSecado(const QString& nombre, const QString& chip, const QString& fecha, const QString& litros,
                      const QString& condicion, Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija`.
    struct Columnas {
        int nombre = 0, chip = 0, fecha = 0, litros = 0, condicion = 0;
    };
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col, const QDate& fechaFija,
                          const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

}  // namespace importacion
