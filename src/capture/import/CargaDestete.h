#pragma once

// The weaning import: one weaning per animal, its date on the record, the
// weaning weight, and the dam dried off when the row asks. Logic of
// frmCargaDestete.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaDestete {
public:
    explicit CargaDestete(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarDestete(const QString& nombre, const QString& chip, const QString& fecha, const QString& peso,
                       const QString& secarMadre, const QString& tipo, Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija`.
    struct Columnas {
        int nombre = 0, chip = 0, fecha = 0, peso = 0, secarMadre = 0, tipo = 0;
    };
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col, const QDate& fechaFija,
                          const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};


}  // namespace importacion
