#pragma once

#include <optional>

// The exit import: one exit per row with the one reason chosen for the
// file, the destination found or added, the animal marked as gone, its open
// grazing closed and the exit weighed. Logic of frmCargaSalida.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QDate>

#include <memory>

namespace importacion {

class CargaSalida {
public:
    explicit CargaSalida(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no line to the log.
    bool SalvarSalida(const QString& nombre, const QString& chip, const QString& fecha, int motivo,
                      const QString& destino, const QString& peso, const QString& valor, Bitacora& log);

    // Columns from 1 (0 = not in the file); with no date column every row
    // takes `fechaFija`.
    struct Columnas {
        int nombre = 0, chip = 0, fecha = 0, destino = 0, peso = 0, valor = 0;
    };
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col, int motivo,
                          const QDate& fechaFija, const Progreso& progreso = {});

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

// A number as the exit reads it: its leading characters ("35,5" is 35),
// rounded half to even; nothing beyond `limite` either way.
std::optional<qint64> EnteroDeTexto(const QString& texto, qint64 limite);

}  // namespace importacion
