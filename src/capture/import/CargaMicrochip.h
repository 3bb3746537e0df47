#pragma once

// The chip import: existing animals, found by name, take the chip of their
// row. Logic of frmCargaMicrochip.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <memory>

namespace importacion {

class CargaMicrochip {
public:
    explicit CargaMicrochip(std::shared_ptr<db::Connection> c);

    // Both combos required, and not the same text.
    static bool ValidarOpciones(const QString& nombreMostrado, const QString& chipMostrado);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarMicrochip(const QString& nombre, const QString& chip, Bitacora& log);

    // The whole run; the columns of name and chip (from 1).
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip,
                          const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

}  // namespace importacion
