/*
 * Builds the grid descriptions of the weighing, body-condition and weaning windows. Small helpers
 * make the columns: bound ones are left-aligned and 1500 wide unless told otherwise, inserted ones
 * have a name for the rules in place of a field, and computed ones are locked besides. Each
 * builder then sets the role positions and the handling of dates, and overrides other defaults of
 * Diseno where its window differs. The results are built once, on first request, and handed out by
 * const reference.
 */
#include "capture/DisenosCapturaPeso.h"

namespace DisenosCaptura {

namespace {

const QString kFormatoFecha = QStringLiteral("dd-MMM-yyyy");

Columna col(int pos, const QString& campo, const QString& caption = {}, int ancho = 1500)
{
    Columna c;
    c.pos = pos;
    c.campo = campo;
    c.caption = caption;
    c.ancho = ancho;
    c.izquierda = true;
    return c;
}

// An inserted column the rules know by `nombre`.
Columna insertada(int pos, const QString& nombre, const QString& caption, int ancho = 0, bool visible = true)
{
    Columna c;
    c.pos = pos;
    c.nombre = nombre;
    c.caption = caption;
    c.ancho = ancho;
    c.visible = visible;
    return c;
}

// Works on its own copy, so it can wrap a temporary inside an initialiser list. Unlike calculada,
// it leaves the column unlocked and its heading centred.
Columna conPaso(Columna c, int paso)
{
    c.pasoCalculo = paso;
    return c;
}

Columna calculada(int pos, const QString& nombre, const QString& caption, int paso)
{
    Columna c = insertada(pos, nombre, caption);
    c.pasoCalculo = paso;
    c.bloqueada = true;
    c.encabezadoCentrado = false;  // the set-up centres only the bound columns' headings
    return c;
}

// The animal sits at position 0 in all three grids here; only the heading and the list it is
// picked from differ.
Columna animales(const QString& caption, Lista lista)
{
    Columna c = col(0, QStringLiteral("IDAnimal"), caption);
    c.lista = lista;
    c.orden = QStringLiteral("Nombre");
    return c;
}

Diseno pesajes()
{
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipPesajes");
    d.trampaFila = true;
    d.procAlistar = QStringLiteral("AlistarRejillaPeso");
    d.tab = QStringLiteral("Peso");
    d.tabla = QStringLiteral("Pesajes");
    d.sql = QStringLiteral("SELECT IDAnimal, Fecha, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = Pesajes.IDAnimal)"
                           " AS microchip, Peso FROM Pesajes WHERE IDAnimal IS NULL");
    Columna fecha = col(1, QStringLiteral("Fecha"));
    fecha.formato = kFormatoFecha;
    fecha.visible = false;
    // col() left-aligns what it makes; this puts the date back to the default.
    fecha.izquierda = false;
    d.columnas = {animales(QStringLiteral("ID Animal"), Lista::Animales),
                  fecha,
                  col(2, QStringLiteral("microchip"), QStringLiteral("Microchip")),
                  col(3, QStringLiteral("Peso"), QStringLiteral("Peso")),
                  // Both read the previous weighing, the fetch's second step.
                  calculada(4, QStringLiteral("DiasUltimoPesaje"), QStringLiteral("Días últ. pesaje"), 2),
                  calculada(5, QStringLiteral("Ganancia"), QStringLiteral("GDP (Kgs)"), 2)};
    d.colAnimal = 0;
    d.colFecha = 1;
    d.colChip = 2;
    // The chip's own column: after a chip has filled the row the grid stays there, whereas the
    // condition and weaning grids move on to column 3.
    d.colTrasChip = 2;
    d.refresco = RefrescoChip::ColumnaAnimal;
    // Leaving the grid rebinds it: the days and gain are read again.
    d.foco = AlPerderFoco::Reenlazar;
    d.fechaNueva = FechaNueva::Selector;
    d.sinFechaNueva = Diseno::SinFechaNueva::Nunca;
    // New rows take their date from the picker, so the date of an updated row must not become the
    // working date.
    d.fechaDeFilaEsActual = false;
    // An animal is picked from its list: a typed one is refused by the cell check.
    d.tecleadoEsEleccion = false;
    return d;
}

Diseno condicionCorporal()
{
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipCondicionCorporal");
    d.pasoBuscarMicrochip = 1;
    d.pasosGeneral = {1, 7, 14};
    d.pasoConsultaAnimales = 6;
    d.tab = QStringLiteral("CondicionCorporal");
    d.tabla = QStringLiteral("CondicionCorporal");
    d.sql = QStringLiteral("SELECT IDAnimal, Fecha, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = CondicionCorporal.IDAnimal)"
                           " AS microchip, Condicion FROM CondicionCorporal WHERE IDAnimal IS NULL");
    Columna fecha = col(1, QStringLiteral("Fecha"));
    fecha.formato = kFormatoFecha;
    d.columnas = {animales(QStringLiteral("ID Animal"), Lista::Animales), fecha,
                  col(2, QStringLiteral("microchip"), QStringLiteral("Microchip")),
                  col(3, QStringLiteral("Condicion"), QStringLiteral("Cond. Corporal"))};
    d.colAnimal = 0;
    d.colFecha = 1;
    d.colChip = 2;
    d.colTrasChip = 3;
    d.refresco = RefrescoChip::ColumnaAnimal;
    d.foco = AlPerderFoco::Nada;
    d.fechaNueva = FechaNueva::Selector;
    // A row begun in the date column with a key other than a space keeps its date empty for
    // typing; begun in another column, it takes the picker's date.
    d.sinFechaNueva = Diseno::SinFechaNueva::EnFecha;
    // Column 1 is the date in this grid: when a new row takes its defaults there, the cell's text
    // is selected and the next key replaces it.
    d.colSeleccionNueva = 1;
    d.fechaDeFilaEsActual = false;
    return d;
}

Diseno destetes()
{
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipDestetes");
    d.pasoBuscarMicrochip = 1;
    d.pasosGeneral = {1, 7, 14};
    d.pasoConsultaAnimales = 6;
    d.tab = QStringLiteral("Destetes");
    d.tabla = QStringLiteral("Destetes");
    // The alias is spelled "Microchip" here, as is the column's field below. Diseno::columna
    // ignores case, so a look-up of "microchip" still finds position 1.
    d.sql = QStringLiteral("SELECT IDAnimal, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = Destetes.IDAnimal) AS Microchip,"
                           " Fecha, idTipoDestete FROM Destetes WHERE IDAnimal IS NULL");
    Columna fecha = col(2, QStringLiteral("Fecha"));
    fecha.formato = kFormatoFecha;
    Columna tipo = col(3, QStringLiteral("idTipoDestete"), QStringLiteral("Tipo destete"));
    // campoValor and campoTexto stay at 0 and 1, so the table's first field is the value and its
    // second the text shown. `orden` names a field, which here is spelled like the table.
    tipo.lista = Lista::Tabla;
    tipo.tabla = QStringLiteral("TipoDestete");
    tipo.orden = QStringLiteral("TipoDestete");
    // Positions run from 0 to 9 in the order listed. The last two are hidden and keep step 0,
    // since they are not wrapped in conPaso.
    d.columnas = {animales(QStringLiteral("ID Animal"), Lista::AnimalesSinDestete),
                  col(1, QStringLiteral("Microchip"), QStringLiteral("Microchip")),
                  fecha,
                  tipo,
                  // The fetch reads each of these at a step of its own.
                  conPaso(insertada(4, QStringLiteral("PesoCria"), QStringLiteral("Peso cria"), 1000), 2),
                  conPaso(insertada(5, QStringLiteral("SecarMadre"), QStringLiteral("Secar Madre"), 1200), 3),
                  conPaso(insertada(6, QStringLiteral("CondicionMadre"), QStringLiteral("Cond. Corporal Madre"), 1800), 4),
                  conPaso(insertada(7, QStringLiteral("LitrosMadre"), QStringLiteral("Ultima producción Madre"), 2000), 5),
                  insertada(8, QStringLiteral("CriaMadre"), QStringLiteral("Cria/Madre"), 0, false),
                  insertada(9, QStringLiteral("IDMadre"), QStringLiteral("IDMadre"), 0, false)};
    d.colAnimal = 0;
    d.colChip = 1;
    d.colFecha = 2;
    d.colTrasChip = 3;
    d.refresco = RefrescoChip::Ninguno;
    // Leaving the grid rebinds it (the focus loss skips a recordset already
    // closed by the window's unloading).
    d.foco = AlPerderFoco::Reenlazar;
    d.fechaNueva = FechaNueva::Hoy;
    d.sinFechaNueva = Diseno::SinFechaNueva::EnFecha;
    // Column 1 is the chip here, as the date sits at 2.
    d.colSeleccionNueva = 1;
    // "Falta el nombre del animal.", before anything of the row is written.
    d.filaPideSuAnimal = true;
    // The lamb and the weaning type come from their lists: typed, the cell
    // check refuses them.
    d.tecleadoEsEleccion = false;
    return d;
}

} // namespace

const Diseno& Pesajes()
{
    static const Diseno d = pesajes();
    return d;
}

const Diseno& CondicionCorporal()
{
    static const Diseno d = condicionCorporal();
    return d;
}

const Diseno& Destetes()
{
    static const Diseno d = destetes();
    return d;
}

} // namespace DisenosCaptura
