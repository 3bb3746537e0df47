/*
 * Builds the milk-recording and drying-off grid descriptions. Both start from the same three
 * columns, female, chip and date at 0, 1 and 2; these are the default role positions of Diseno, so
 * neither builder sets colAnimal, colChip or colFecha. Bound columns follow, then inserted ones
 * that carry a name and the step their failure is told at. The two public functions build their
 * design on first use and share it from then on.
 */
#include "capture/DisenosCapturaLeche.h"

namespace DisenosCaptura {

namespace {

Columna col(int pos, const QString& campo, const QString& caption, int ancho = 0)
{
    Columna c;
    c.pos = pos;
    c.campo = campo;
    c.caption = caption;
    c.ancho = ancho;
    return c;
}

// The empty `campo` is what makes the column an inserted one: nombreCampo() then answers `nombre`,
// and Diseno::columna finds it by that. The column is not locked here; whether it can be edited is
// left to the design's own editing limits.
Columna calculada(int pos, const QString& nombre, const QString& caption, int paso, int ancho = 0)
{
    Columna c = col(pos, {}, caption, ancho);
    c.nombre = nombre;
    c.pasoCalculo = paso;
    return c;
}

// Female, chip and date: the first three columns of both grids.
std::vector<Columna> hembraChipFecha()
{
    Columna hembra = col(0, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra"), 1500);
    hembra.izquierda = true;
    hembra.lista = Lista::Hembras;
    hembra.orden = QStringLiteral("Nombre");
    Columna chip = col(1, QStringLiteral("microchip"), QStringLiteral("Microchip"), 1500);
    chip.izquierda = true;
    Columna fecha = col(2, QStringLiteral("Fecha"), {}, 1500);
    fecha.formato = QStringLiteral("dd-MMM-yyyy");
    return {hembra, chip, fecha};
}

Diseno controlLechero()
{
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipControlLechero");
    d.pasoBuscarMicrochip = 1;
    // In the order column set-up, query, rows: a failing query is told at step 7, save that of
    // "Animales", which has step 6 below.
    d.pasosGeneral = {1, 7, 14};
    d.pasoConsultaAnimales = 6;
    d.tab = QStringLiteral("Leche");
    d.tabla = QStringLiteral("ControlLechero");
    d.sql = QStringLiteral("SELECT IDAnimal, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = ControlLechero.IDAnimal) AS microchip,"
                           " Fecha, Litros, DiasLactancia FROM ControlLechero WHERE IDAnimal IS NULL");
    d.columnas = hembraChipFecha();
    d.columnas.push_back(col(3, QStringLiteral("Litros"), QStringLiteral("Litros"), 1000));
    d.columnas.push_back(col(4, QStringLiteral("DiasLactancia"), QStringLiteral("Días Lactancia"), 1500));
    // The three come of the fetch's third step, the previous recording.
    d.columnas.push_back(calculada(5, QStringLiteral("DiasUltimoControl"), QStringLiteral("Días desde ultimo control"), 3, 2000));
    d.columnas.push_back(calculada(6, QStringLiteral("FechaUltimoOrdeno"), QStringLiteral("Fecha Ult.Ordeño"), 3));
    d.columnas.push_back(calculada(7, QStringLiteral("LitrosUltimoOrdeno"), QStringLiteral("Litros Ult. Ordeño"), 3));
    // The milk layout leaves every heading where the grid puts it.
    for (Columna& c : d.columnas)
        c.encabezadoCentrado = false;
    d.colTrasChip = 3;
    // Litros at 3 is the last column that takes an edit; 4 to 7 are refused, which covers the days
    // in milk and the three computed columns.
    d.edicionHastaColumna = 4;
    d.foco = AlPerderFoco::Reenlazar;
    d.fechaNueva = FechaNueva::FechaActual;
    d.sinFechaNueva = Diseno::SinFechaNueva::EnFecha;
    d.colSeleccionNueva = 1;
    return d;
}

Diseno secado()
{
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipSecado");
    d.pasoBuscarMicrochip = 1;
    d.pasosGeneral = {1, 7, 14};
    d.pasoConsultaAnimales = 6;
    d.tab = QStringLiteral("Secado");
    d.tabla = QStringLiteral("Secado");
    d.sql = QStringLiteral("SELECT IDAnimal, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = Secado.IDAnimal) AS microchip,"
                           " Fecha, DiasLactancia FROM Secado WHERE IDAnimal IS NULL");
    d.columnas = hembraChipFecha();
    Columna dias = col(3, QStringLiteral("DiasLactancia"), QStringLiteral("Días Lactancia"), 1500);
    dias.visible = false;
    dias.izquierda = true;
    d.columnas.push_back(dias);
    d.columnas.push_back(calculada(4, QStringLiteral("UltimaProduccion"), QStringLiteral("Ultima Producción"), 3));
    d.columnas.push_back(calculada(5, QStringLiteral("CondicionCorporal"), QStringLiteral("Condición Corporal"), 4));
    d.colTrasChip = 2;
    // Only the hidden days in milk are closed to editing; 4 and 5 stay open, because the user
    // types the production and the score.
    d.sinEdicion = {3};
    d.foco = AlPerderFoco::Reenlazar;
    d.fechaNueva = FechaNueva::FechaActual;
    d.sinFechaNueva = Diseno::SinFechaNueva::Nunca;
    d.colSeleccionNueva = 0;
    // The female comes from her list: typed, the cell check refuses her.
    d.tecleadoEsEleccion = false;
    return d;
}

} // namespace

const Diseno& ControlLechero()
{
    static const Diseno d = controlLechero();
    return d;
}

const Diseno& Secado()
{
    static const Diseno d = secado();
    return d;
}

} // namespace DisenosCaptura
