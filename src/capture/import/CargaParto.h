#pragma once

// The birth import: one birth per row, the dam by chip or name, up to five
// offspring made animals with their first records. Logic of frmCargaParto.

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/CargaElectronica.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace importacion {

// The fields of a row in the order SalvarPartos takes them: the dam's name
// and chip, the date, the birth type, then name, weight and sex of each
// offspring 1 to 5.
inline constexpr int kCamposParto = 4 + 3 * 5;
using ColumnasParto = std::array<int, kCamposParto>;
// A text line is read as 20 fields: singles written without the twins'
// trailing commas still load, their missing fields empty.
inline constexpr int kAnchoLineaParto = 20;

class CargaParto {
public:
    explicit CargaParto(std::shared_ptr<db::Connection> c);

    // Stores one row; true when it wrote no refusing line to the log.
    bool SalvarPartos(const QStringList& valores, Bitacora& log);

    // Columns from 1; 0 = not in the file.
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const ColumnasParto& columnas,
                          const Progreso& progreso = {});

    // The calving number a birth of the dam on `fecha` takes: 1 after no
    // calving, else the one after her latest dated on or before it (a row
    // without date counts only when no dated one does). Empty with the
    // refusing line's text (after "El animal con <sujeto> ") otherwise.
    struct Numero {
        int numero = 0;
        QString rechazo;
    };
    static Numero NumeroDeParto(db::Connection& c, qint64 madre, const QDate& fecha);

private:
    std::shared_ptr<db::Connection> m_c;
    BuscadorAnimales m_buscador;
};

// The offspring count a birth type gives: the number rounded half to even;
// nullopt when it is no number or outside 1 to 5.
std::optional<int> CriasDeTipo(const QString& tipo);
// Sex cell: "M" (any case, trailing blanks) is a male; anything else female.
bool EsHembra(const QString& sexo);
// The observation code of a birth with `crias` offspring.
int ObservacionDeCrias(int crias);

// The mapping check of the birth window: the message of the first rule the
// combos' shown texts break, empty when they pass. `textos` in the order
// of ColumnasParto.
QString ValidarOpcionesParto(const QStringList& textos);

}  // namespace importacion
