#include "entry/DisenosEntrada.h"

#include "core/PresentacionColumna.h"

#include <algorithm>

namespace DisenosEntrada {

namespace {

const QString kFormatoFecha = QStringLiteral("dd-MMM-yyyy");
const QString kMoneda = QStringLiteral("Currency");

// The date column every event grid opens with: no caption of its own.
ColumnaDiseno fecha(int pos, int alineacion = -1)
{
    ColumnaDiseno c;
    c.pos = pos;
    c.campo = QStringLiteral("Fecha");
    c.ancho = 1500;
    c.alineacion = alineacion;
    c.encabezadoCentrado = true;
    c.formato = kFormatoFecha;
    return c;
}

// A column bound to a field of the query. pos is the field's place once the inserted columns are
// counted: in Partos, IDParto is number 18 in the SELECT, counted from 0, and sits at 23 behind
// five inserted columns.
ColumnaDiseno col(int pos, const QString& campo, const QString& caption, int ancho, int alineacion = -1)
{
    ColumnaDiseno c;
    c.pos = pos;
    c.campo = campo;
    c.caption = caption;
    c.ancho = ancho;
    c.alineacion = alineacion;
    c.encabezadoCentrado = true;
    return c;
}

// Hidden, but it can still carry a caption and a width. Unlike col, it leaves the heading
// uncentred; a caller that wants it centred sets that afterwards, as Palpaciones does.
ColumnaDiseno oculta(int pos, const QString& campo, const QString& caption = {}, int ancho = 0)
{
    ColumnaDiseno c;
    c.pos = pos;
    c.campo = campo;
    c.caption = caption;
    c.ancho = ancho;
    c.visible = false;
    return c;
}

// A column with no field behind it: nombre is filled and campo stays empty, which makes
// nombreCampo fall back to nombre. The query does not supply its value. The heading is not centred
// here.
ColumnaDiseno insertada(int pos, const QString& nombre, const QString& caption, int ancho = 0, bool visible = true,
                        bool bloqueada = false)
{
    ColumnaDiseno c;
    c.pos = pos;
    c.nombre = nombre;
    c.caption = caption;
    c.ancho = ancho;
    c.visible = visible;
    c.bloqueada = bloqueada;
    return c;
}

// The column comes in by value and the changed copy goes out, so these wrappers nest. Their order
// matters where two of them write the same member, as conEdicion and bloqueada do.
ColumnaDiseno conLista(ColumnaDiseno c, ListaDiseno l)
{
    c.lista = std::move(l);
    return c;
}

// c1 and c2 identify columns by number, not by name: 0 and 1 for ListaObsParto, 0 and 4 for
// ListaHallazgos. A change in the column order of such a table has to be carried over here.
ListaDiseno general(const QString& tabla, int c1, int c2, const QString& orden)
{
    ListaDiseno l;
    l.tipo = TipoLista::General;
    l.tabla = tabla;
    l.columna1 = c1;
    l.columna2 = c2;
    l.orden = orden;
    return l;
}

// condicion is SQL that filters the table; "1" is true for every row and stands for no filter. The
// lists without an orden use the sorted presentation. textoInicial and valorInicial go together as
// one extra choice, for example "-Todas-" with 0 in Capitalizacion.
ListaDiseno columnaGrilla(const QString& tabla, const QString& valor, const QString& texto, int ancho,
                          const QString& condicion, const QString& orden, int presentacion = dbgSortedComboBox,
                          const QString& textoInicial = {}, int valorInicial = 0)
{
    ListaDiseno l;
    l.tipo = TipoLista::ColumnaGrilla;
    l.tabla = tabla;
    l.campoValor = valor;
    l.campoTexto = texto;
    l.ancho = ancho;
    l.condicion = condicion;
    l.orden = orden;
    l.presentacion = presentacion;
    l.textoInicial = textoInicial;
    l.valorInicial = valorInicial;
    return l;
}

// For lists that need no table, fields or condition from the layout, such as Meses or EstimarPor;
// those members keep their defaults.
ListaDiseno tipoSimple(TipoLista tipo, int presentacion = dbgSortedComboBox)
{
    ListaDiseno l;
    l.tipo = tipo;
    l.presentacion = presentacion;
    return l;
}

// bloqueada is written even when the argument is left out, so wrapping an already locked column in
// conEdicion unlocks it. A column that needs both passes true as the fourth argument, as the two
// amounts of Valorizacion do, or puts bloqueada(...) outermost.
ColumnaDiseno conEdicion(ColumnaDiseno c, int maxLargo, bool ayudaLista, bool bloqueada = false)
{
    c.maxLargo = maxLargo;
    c.ayudaLista = ayudaLista;
    c.bloqueada = bloqueada;
    return c;
}

ColumnaDiseno conFormato(ColumnaDiseno c, const QString& formato)
{
    c.formato = formato;
    return c;
}

ColumnaDiseno bloqueada(ColumnaDiseno c)
{
    c.bloqueada = true;
    return c;
}

// The drone-history rows kept as "all zero" besides those of their own kind.
const QString kDronTodoCero = QStringLiteral(
    "(IFNULL(Proteina, 0) = 0 AND IFNULL(Energia, 0) = 0 AND IFNULL(FDN, 0) = 0 AND IFNULL(FDA, 0) = 0"
    " AND IFNULL(Aforo, 0) = 0 AND IFNULL(Potasio, 0) = 0 AND IFNULL(Fosforo, 0) = 0"
    " AND IFNULL(Magnesio, 0) = 0 AND IFNULL(Calcio, 0) = 0 AND IFNULL(Cobre, 0) = 0"
    " AND IFNULL(Hierro, 0) = 0 AND IFNULL(Zinc, 0) = 0 AND IFNULL(Manganeso, 0) = 0"
    " AND IFNULL(Boro, 0) = 0 AND IFNULL(Azufre, 0) = 0)");

// No filter and no order in the query, so the sorted presentation is what puts the names in order.
ListaDiseno potreros()
{
    return columnaGrilla(QStringLiteral("Potreros"), QStringLiteral("IDPotrero"), QStringLiteral("Nombre"), 1500,
                         QStringLiteral("1"), QString());
}

// A drone history: what the maps saved is only ever deleted here.
void soloBorrar(Diseno& d)
{
    // The three permissions are set outright, so the result does not depend on the defaults of
    // Diseno.
    d.permiteAgregar = false;
    d.permiteEditar = false;
    d.permiteBorrar = true;
}

// Fills the four texts that identify a layout and leaves the rest at the defaults of Diseno. clave
// must be unique, because porClave returns the first match. tabla may repeat: Leche and Ordeno
// both use ControlLechero.
Diseno nuevo(const QString& clave, const QString& procedimiento, const QString& tabla, const QString& sql)
{
    Diseno d;
    d.clave = clave;
    d.procedimiento = procedimiento;
    d.tabla = tabla;
    d.sql = sql;
    return d;
}

// Builds the layouts in one pass. Later steps that write x.columnas[i] mean the column whose pos
// is i, which holds while columns are listed in pos order from 0; a column put in between has to
// shift the pos of those after it. Each Diseno is moved into the result, so nothing may touch x
// after its push_back.
std::vector<Diseno> construir()
{
    std::vector<Diseno> d;
    const auto L = dbgLeft;
    const auto R = dbgRight;
    const auto C = dbgCenter;

    // ---- reproduction -------------------------------------------------------
    {
        // The condition IDAnimal IS NULL keeps out stored rows that have an animal, so the grid
        // opens as a sheet for new entries with the right fields. Other event grids below use the
        // same condition; the grids of lists, such as Proveedores, load their rows instead.
        Diseno x = nuevo(QStringLiteral("Palpaciones"), QStringLiteral("AlistarRejillaPalpaciones"),
                 QStringLiteral("Palpaciones"),
                 QStringLiteral("SELECT Fecha, IDAnimal, EstimarPorPalpacion, DiasGestacion, IDHallazgoOvarico,"
                                " IDHallazgoUtero, IDHallazgoCervix, IDHallazgoSecrecion, Tratamiento,"
                                " FechaPartoEsperado FROM Palpaciones WHERE IDAnimal IS NULL"));
        const auto hallazgos = general(QStringLiteral("ListaHallazgos"), 0, 4, QStringLiteral("Descripcion"));
        // The finding captions are the ones the animal window's palpation
        // editor shows for the same columns.
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra"), 1500),
            conLista(col(2, QStringLiteral("EstimarPorPalpacion"), QStringLiteral("Estimar por"), 1500),
                     tipoSimple(TipoLista::EstimarPor)),
            col(3, QStringLiteral("DiasGestacion"), QStringLiteral("Días Gestación"), 2000),
            conLista(oculta(4, QStringLiteral("IDHallazgoOvarico"), QStringLiteral("Ov. Derecho"), 1500), hallazgos),
            conLista(oculta(5, QStringLiteral("IDHallazgoUtero"), QStringLiteral("Ov. Izquierdo"), 1500), hallazgos),
            conLista(oculta(6, QStringLiteral("IDHallazgoCervix"), QStringLiteral("Utero"), 1500), hallazgos),
            conLista(oculta(7, QStringLiteral("IDHallazgoSecrecion"), QStringLiteral("Secreción"), 1500), hallazgos),
            oculta(8, QStringLiteral("Tratamiento"), QStringLiteral("Tratamiento"), 2000),
            conFormato(col(9, QStringLiteral("FechaPartoEsperado"), QStringLiteral("Fecha esperada parto"), 1500),
                       kFormatoFecha),
        };
        // oculta leaves headings uncentred, so the hidden columns are done here. Index and pos
        // agree: 4 to 8 runs from IDHallazgoOvarico to Tratamiento.
        for (int i = 4; i <= 8; ++i)
            x.columnas[i].encabezadoCentrado = true;
        d.push_back(std::move(x));
    }
    {
        // The query returns five groups of calf fields, and an inserted name column goes ahead of
        // each group, which moves the bound fields along. IDCria is number 3 in the SELECT,
        // counted from 0, and ends at position 4 behind Cria1.
        Diseno x = nuevo(QStringLiteral("Partos"), QStringLiteral("AlistarRejillaPartos"), QStringLiteral("Partos"),
                 QStringLiteral("SELECT Fecha, IDAnimal, IDObservacion, IDCria, Sexo, Peso, IDCria2, SexoCria2,"
                                " PesoCria2, IDCria3, SexoCria3, PesoCria3, IDCria4, SexoCria4, PesoCria4, IDCria5,"
                                " SexoCria5, PesoCria5, IDParto FROM Partos WHERE IDAnimal IS NULL"));
        x.clon = true;
        x.releer = true;
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Madre"), 1500, L),
            conLista(col(2, QStringLiteral("IDObservacion"), QStringLiteral("Tipo Parto"), 1500, L),
                     general(QStringLiteral("ListaObsParto"), 0, 1, QStringLiteral("IDObservacion"))),
        };
        for (int n = 1; n <= kMaxCrias; ++n) {
            // First position of calf n: 3 for n = 1, 7 for n = 2, 19 for n = 5. Each calf takes
            // four places, the inserted name and three hidden fields.
            const int p = 4 * (n - 1) + 3;
            x.columnas.push_back(insertada(p, campoCria(CampoCria::Nombre, n), QStringLiteral("Cria%1").arg(n)));
            // int(k) is the offset behind the name column, so the numeric values of ID, Sexo and
            // Peso in CampoCria have to follow the order of the fields in the SELECT. Reordering
            // that enum would attach names to the wrong positions.
            for (const CampoCria k : {CampoCria::ID, CampoCria::Sexo, CampoCria::Peso})
                x.columnas.push_back(oculta(p + 1 + int(k), campoCria(k, n)));
        }
        // Fixed for five calves: 3 + 5 * 4 = 23. A change of kMaxCrias has to move this number and
        // extend the SELECT as well.
        x.columnas.push_back(oculta(23, QStringLiteral("IDParto")));
        d.push_back(std::move(x));
    }
    {
        // A work list over the males themselves: no rows are added or
        // deleted here (a new row would be a new animal, a deletion would
        // remove one).
        Diseno x = nuevo(QStringLiteral("Castraciones"), QStringLiteral("AlistarRejillaCastraciones"),
                 QStringLiteral("Animales"),
                 QStringLiteral("SELECT IDAnimal, Nombre, FechaCastracion FROM Animales WHERE Sexo = 0"
                                " AND (FechaCastracion IS NULL OR FechaCastracion = '')"
                                " AND IFNULL(EsPajilla, 0) = 0 ORDER BY Nombre"));
        x.permiteAgregar = false;
        x.permiteBorrar = false;
        // A male qualifies while its FechaCastracion is null or an empty text, so storing a date
        // takes it off the list the next time the query runs. A null EsPajilla counts as 0.
        x.columnas = {
            oculta(0, QStringLiteral("IDAnimal")),
            col(1, QStringLiteral("Nombre"), QStringLiteral("ID Macho"), 1500),
            conFormato(col(2, QStringLiteral("FechaCastracion"), QStringLiteral("Fecha Castración"), 1500),
                       kFormatoFecha),
        };
        d.push_back(std::move(x));
    }

    // ---- milk, first milking, weighing, suppliers ------------------------------
    {
        // Figures of the previous milking stand next to the new one. Those three columns are
        // inserted between DiasLactancia and the hidden EsPrimero, whose position moves from 4 to
        // 7.
        Diseno x = nuevo(QStringLiteral("Leche"), QStringLiteral("AlistarRejillaLeche"), QStringLiteral("ControlLechero"),
                 QStringLiteral("SELECT Fecha, IDAnimal, Litros, DiasLactancia, EsPrimero FROM ControlLechero"
                                " WHERE IDAnimal IS NULL"));
        x.clon = true;
        x.releer = true;
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra"), 1500, L),
            col(2, QStringLiteral("Litros"), QStringLiteral("Litros"), 1500, L),
            col(3, QStringLiteral("DiasLactancia"), QStringLiteral("Días Lactancia"), 1500, L),
            insertada(4, QStringLiteral("DiasUltimoControl"), QStringLiteral("Días desde ultimo control"), 2000),
            insertada(5, QStringLiteral("FechaUltimoOrdeno"), QStringLiteral("Fecha Ult.Ordeño")),
            insertada(6, QStringLiteral("LitrosUltimoOrdeno"), QStringLiteral("Litros Ult. Ordeño")),
            oculta(7, QStringLiteral("EsPrimero")),
        };
        d.push_back(std::move(x));
    }
    {
        // Shares ControlLechero with Leche, so the table name cannot tell the two grids apart;
        // clave does. EsPrimero is part of the row but hidden, so the user does not see the mark.
        Diseno x = nuevo(QStringLiteral("Ordeno"), QStringLiteral("AlistarRejillaOrdeño"), QStringLiteral("ControlLechero"),
                 QStringLiteral("SELECT Fecha, IDAnimal, Litros, EsPrimero FROM ControlLechero WHERE IDAnimal IS NULL"));
        x.columnas = {
            fecha(0, L),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra Receptora"), 1500, L),
            col(2, QStringLiteral("Litros"), QStringLiteral("Litros 1er Ordeño"), 1500, L),
            oculta(3, QStringLiteral("EsPrimero")),
        };
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Peso"), QStringLiteral("AlistarRejillaPeso"), QStringLiteral("Pesajes"),
                 QStringLiteral("SELECT Fecha, IDAnimal, Peso FROM Pesajes WHERE IDAnimal IS NULL"));
        x.clon = true;
        x.releer = true;
        // The two inserted columns are locked: no field of the query is behind them, so typed text
        // would have nowhere to go. The 0 for the width is spelled out because visible and
        // bloqueada follow it in the argument list.
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            col(2, QStringLiteral("Peso"), QStringLiteral("Peso"), 1500, L),
            insertada(3, QStringLiteral("DiasUltimoPesaje"), QStringLiteral("Días últ. pesaje"), 0, true, true),
            insertada(4, QStringLiteral("Ganancia"), QStringLiteral("GDP (Kgs)"), 0, true, true),
        };
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Proveedores"), QStringLiteral("AlistarRejillaProveedores"),
                 QStringLiteral("Proveedores"),
                 QStringLiteral("SELECT IDProveedores, Nombre, Telefono, Direccion, Mail, Contacto, Modificado,"
                                " GuidProveedores FROM Proveedores"));
        // The key, Modificado and the GUID are described as hidden columns instead of being left
        // out, so positions keep matching the SELECT.
        x.columnas = {
            oculta(0, QStringLiteral("IDProveedores")),
            col(1, QStringLiteral("Nombre"), QStringLiteral("Proveedor"), 2000),
            col(2, QStringLiteral("Telefono"), QStringLiteral("Teléfono"), 1500),
            col(3, QStringLiteral("Direccion"), QStringLiteral("Dirección"), 1500),
            col(4, QStringLiteral("Mail"), QStringLiteral("Mail"), 1500),
            col(5, QStringLiteral("Contacto"), QStringLiteral("Contacto"), 1500),
            oculta(6, QStringLiteral("Modificado")),
            oculta(7, QStringLiteral("GuidProveedores")),
        };
        d.push_back(std::move(x));
    }

    // ---- embryo transfers: shown read-only while no behaviour is attached ------
    {
        Diseno x = nuevo(QStringLiteral("Transferencia"), QStringLiteral("AlistarRejillaTransferencia"),
                 QStringLiteral("TransferenciaEmbriones"),
                 QStringLiteral("SELECT Fecha, IDAnimal, IDPadre, IDMadreGenetica, IDCria, EdadEmbrion FROM TransferenciaEmbriones "
                                "WHERE IDAnimal IS NULL"));
        // Rows can be neither added nor deleted, and the loop below locks the columns, so the
        // cells take no typing either.
        x.permiteAgregar = false;
        x.permiteBorrar = false;
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra Receptora"), 0),
            col(2, QStringLiteral("IDPadre"), QStringLiteral("ID Macho"), 0),
            col(3, QStringLiteral("IDMadreGenetica"), QStringLiteral("ID Madre Genética"), 0),
            col(4, QStringLiteral("IDCria"), QStringLiteral("ID Cría"), 0),
            col(5, QStringLiteral("EdadEmbrion"), QStringLiteral("Edad Embrión (Días)"), 0),
        };
        // Runs over the finished list, so a column added to it later is locked too.
        for (ColumnaDiseno& c : x.columnas)
            c.bloqueada = true;
        d.push_back(std::move(x));
    }

    // ---- wool, body condition, weaning, drying-off ------------------------------
    {
        Diseno x = nuevo(QStringLiteral("Lana"), QStringLiteral("AlistarRejillaLana"), QStringLiteral("Lana"),
                 QStringLiteral("SELECT Fecha, IDAnimal, LanaKilos FROM Lana WHERE IDAnimal IS NULL"));
        x.releer = true;
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            col(2, QStringLiteral("LanaKilos"), QStringLiteral("Lana (Kgs)"), 1500, L),
        };
        // An error in the query, the columns or the re-reading is reported with step 0, so the
        // number does not tell the three apart. Several grids below do the same.
        x.pasoConsulta = x.pasoColumnas = x.pasoReleer = 0;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("CondicionCorporal"), QStringLiteral("AlistarRejillaCondicionCorporal"),
                 QStringLiteral("CondicionCorporal"),
                 QStringLiteral("SELECT Fecha, IDAnimal, Condicion FROM CondicionCorporal WHERE IDAnimal IS NULL"));
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            col(2, QStringLiteral("Condicion"), QStringLiteral("Cond. Corporal"), 1500, L),
        };
        x.pasoConsulta = x.pasoColumnas = x.pasoReleer = 0;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Destetes"), QStringLiteral("AlistarRejillaDestetes"), QStringLiteral("Destetes"),
                 QStringLiteral("SELECT Fecha, IDAnimal, idTipoDestete FROM Destetes WHERE IDAnimal IS NULL"));
        x.clon = true;
        x.releer = true;
        // The choices are written here instead of being read from a table, and "Sí" has the value
        // 1. Conditions elsewhere in this file write a yes as -1, as in Presente = -1, so the two
        // must not be compared directly.
        ListaDiseno secar;
        secar.tipo = TipoLista::Fija;
        secar.presentacion = dbgComboBox;
        secar.items = {{0, QStringLiteral("No")}, {1, QStringLiteral("Sí")}};
        // The first three columns come from Destetes. The six after them are inserted, so whatever
        // is entered there has to be saved by other code, not through the bound row. CriaMadre and
        // IDMadre are hidden.
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            conLista(col(2, QStringLiteral("idTipoDestete"), QStringLiteral("Tipo Destete"), 1500, L),
                     tipoSimple(TipoLista::SoloDesplegable)),
            insertada(3, QStringLiteral("PesoCria"), QStringLiteral("Peso cria"), 1000),
            conLista(insertada(4, QStringLiteral("SecarMadre"), QStringLiteral("Secar Madre"), 1200), secar),
            insertada(5, QStringLiteral("CondicionMadre"), QStringLiteral("Cond. Corporal Madre"), 1800, true, true),
            insertada(6, QStringLiteral("LitrosMadre"), QStringLiteral("Ultima producción Madre"), 2000, true, true),
            insertada(7, QStringLiteral("CriaMadre"), QStringLiteral("Cria/Madre"), 0, false),
            insertada(8, QStringLiteral("IDMadre"), QStringLiteral("IDMadre"), 0, false),
        };
        // Step 0, and 14 from the "Secar Madre" list on.
        x.pasoConsulta = x.pasoColumnas = 0;
        x.pasoReleer = 14;
        // Index 4 is SecarMadre. Its list is reported as step 14 while the column itself keeps its
        // earlier step, which is why the loop below tests for a position above 4 and not from 4
        // on.
        x.columnas[4].pasoLista = 14;
        for (ColumnaDiseno& c : x.columnas)
            if (c.pos > 4)
                c.paso = 14;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Secado"), QStringLiteral("AlistarRejillaSecado"), QStringLiteral("Secado"),
                 QStringLiteral("SELECT Fecha, IDAnimal, DiasLactancia FROM Secado WHERE IDAnimal IS NULL"));
        x.clon = true;
        x.releer = true;
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra"), 1500, L),
            col(2, QStringLiteral("DiasLactancia"), QStringLiteral("Días Lactancia"), 1500, L),
            insertada(3, QStringLiteral("UltimaProduccion"), QStringLiteral("Ultima Producción")),
            insertada(4, QStringLiteral("CondicionCorporal"), QStringLiteral("Condición Corporal")),
        };
        // 1 for the query, 2 the bound columns, 3 the first inserted one,
        // 4 from the second inserted one to the end.
        x.pasoConsulta = 1;
        x.pasoColumnas = 2;
        x.pasoReleer = 4;
        // Indexes 3 and 4 are the two inserted columns, each with a step of its own; the bound
        // ones before them stay with pasoColumnas.
        x.columnas[3].paso = 3;
        x.columnas[4].paso = 4;
        d.push_back(std::move(x));
    }

    // ---- health -------------------------------------------------------------------
    const auto cuentas = columnaGrilla(QStringLiteral("ListaCuentasKardex"), QStringLiteral("IDListaCuentasKardex"),
                                       QStringLiteral("Descripcion"), 2000, QStringLiteral("1"), QString());
    {
        Diseno x = nuevo(QStringLiteral("Preventiva"), QStringLiteral("AlistarRejillaPreventiva"),
                 QStringLiteral("PreventivaAplicada"),
                 QStringLiteral("SELECT Fecha, IDAnimal, IDPreventiva, Valor, IDListaCuentasKardex FROM"
                                " PreventivaAplicada WHERE IDAnimal IS NULL"));
        // Valor is money here and gets the currency format. The treatment is a number whose text
        // comes from ListaPreventiva, the same table that the Eventos grid opens, so changes there
        // reach the source of this list.
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            conLista(col(2, QStringLiteral("IDPreventiva"), QStringLiteral("Tratamiento"), 1500, L),
                     general(QStringLiteral("ListaPreventiva"), 0, 1, QStringLiteral("DescripcionTratamiento"))),
            conFormato(col(3, QStringLiteral("Valor"), QStringLiteral("Valor"), 1500, L), kMoneda),
            conLista(col(4, QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Cuenta kardex"), 2000, L),
                     cuentas),
        };
        x.pasoConsulta = x.pasoColumnas = x.pasoReleer = 0;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Curativa"), QStringLiteral("AlistarRejillaCurativa"), QStringLiteral("Curativa"),
                 QStringLiteral("SELECT Fecha, IDAnimal, IDDiagnostico, IDTratamiento, Valor, IDListaCuentasKardex,"
                                " Tratamiento FROM Curativa WHERE IDAnimal IS NULL"));
        // Two columns deal with treatment: IDTratamiento, headed "Tratamiento", takes a choice
        // from a list, while the field Tratamiento is headed "Detalle" and has none. Valor is
        // headed "Cantidad" and has no currency format, unlike the same field name in Preventiva.
        // Look columns up by field name, not by heading.
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            conLista(conEdicion(col(2, QStringLiteral("IDDiagnostico"), QStringLiteral("Diagnóstico"), 1500, L), 50,
                                true),
                     general(QStringLiteral("ListaDiagnosticos"), 0, 1, QStringLiteral("Descripcion"))),
            conLista(conEdicion(col(3, QStringLiteral("IDTratamiento"), QStringLiteral("Tratamiento"), 1500, L), 100,
                                true),
                     tipoSimple(TipoLista::Preventivas)),
            col(4, QStringLiteral("Valor"), QStringLiteral("Cantidad"), 1500, L),
            conLista(conEdicion(col(5, QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Cuenta kardex"), 2000,
                                    L),
                                0, true),
                     cuentas),
            col(6, QStringLiteral("Tratamiento"), QStringLiteral("Detalle"), 1500, L),
        };
        x.pasoConsulta = x.pasoColumnas = x.pasoReleer = 0;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Mastitis"), QStringLiteral("AlistarRejillaMastitis"),
                 QStringLiteral("ControlMastitis"),
                 QStringLiteral("SELECT Fecha, IDAnimal, Izquierdo, Derecho FROM ControlMastitis"
                                " WHERE IDAnimal IS NULL"));
        x.clon = true;
        x.releer = true;
        // Built apart from the list because insertada does not centre headings. Total is not in
        // the SELECT, so its value has to be worked out for each row.
        auto total = insertada(4, QStringLiteral("Total"), QStringLiteral("Total"), 1500);
        total.encabezadoCentrado = true;
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            col(2, QStringLiteral("Izquierdo"), QStringLiteral("Izquierdo "), 1500, L),
            col(3, QStringLiteral("Derecho"), QStringLiteral("Derecho "), 1500, L),
            total,
        };
        x.pasoConsulta = x.pasoColumnas = x.pasoReleer = 0;
        d.push_back(std::move(x));
    }

    // ---- ultrasound -------------------------------------------------------------------
    {
        Diseno x = nuevo(QStringLiteral("MedicionUltrasonido"), QStringLiteral("AlistarRejillaMedicionUltrasonido"),
                 QStringLiteral("MedicionUltrasonido"),
                 QStringLiteral("SELECT Fecha, IDAnimal, AreaLomo, Profundidad, Peso, CodigoTecnicoMuestra,"
                                " CodigoTecnicoInterpreta FROM MedicionUltrasonido WHERE IDAnimal IS NULL"));
        x.releer = true;
        // The three measurements are right-aligned so that their digits line up; the two
        // technician codes are left-aligned like text.
        x.columnas = {
            fecha(0),
            col(1, QStringLiteral("IDAnimal"), QStringLiteral("ID Animal"), 1500, L),
            col(2, QStringLiteral("AreaLomo"), QStringLiteral("Area Lomo"), 1500, R),
            col(3, QStringLiteral("Profundidad"), QStringLiteral("Profundidad"), 1500, R),
            col(4, QStringLiteral("Peso"), QStringLiteral("Peso"), 1500, R),
            col(5, QStringLiteral("CodigoTecnicoMuestra"), QStringLiteral("Cód. Técn. Muestreador"), 2500, L),
            col(6, QStringLiteral("CodigoTecnicoInterpreta"), QStringLiteral("Cód. Técn. Interpretador"), 2500, L),
        };
        x.pasoConsulta = x.pasoColumnas = x.pasoReleer = 0;
        d.push_back(std::move(x));
    }

    // ---- economy and supplies -------------------------------------------------------------
    {
        Diseno x = nuevo(QStringLiteral("Capitalizacion"), QStringLiteral("AlistarRejillaCapitalizacion"),
                 QStringLiteral("Capitalizacion"),
                 QStringLiteral("SELECT IDCapitalizacion, IDCategoria, Anio, Mes, Valor, Modificado,"
                                " GuidCapitalizacion FROM Capitalizacion ORDER BY Anio, Mes, IDCategoria"));
        // Both lists use dbgComboBox instead of the default sorted presentation. Sorting by text
        // would put the months in alphabetical order, Abril before Enero, and would break the
        // category order given by IDCategoria. The extra choice "-Todas-" has the value 0, a
        // number outside the categories 1 to 10.
        x.columnas = {
            oculta(0, QStringLiteral("IDCapitalizacion")),
            conLista(col(1, QStringLiteral("IDCategoria"), QStringLiteral("Categoria"), 2000),
                     columnaGrilla(QStringLiteral("Categorias"), QStringLiteral("IDCategoria"), QStringLiteral("Nombre"),
                                   2000, QStringLiteral("1"), QStringLiteral("IDCategoria"), dbgComboBox,
                                   QStringLiteral("-Todas-"), 0)),
            col(2, QStringLiteral("Anio"), QStringLiteral("Año"), 1500),
            conLista(col(3, QStringLiteral("Mes"), QStringLiteral("Mes"), 1500),
                     tipoSimple(TipoLista::Meses, dbgComboBox)),
            conFormato(col(4, QStringLiteral("Valor"), QStringLiteral("Valor"), 1500), kMoneda),
            oculta(5, QStringLiteral("Modificado")),
            oculta(6, QStringLiteral("GuidCapitalizacion")),
        };
        // 1 until the grid has its data; 3 once the layout lets go of it.
        x.pasoColumnas = x.pasoReleer = 3;
        d.push_back(std::move(x));
    }
    {
        // The two amounts and the name are computed by the query and cannot
        // be stored back: they are read-only.
        Diseno x = nuevo(QStringLiteral("Valorizacion"), QStringLiteral("AlistarRejillaValorizacion"),
                 QStringLiteral("AnimalValorizacion"),
                 QStringLiteral("SELECT IDAnimalValorizacion, (SELECT a.Nombre FROM Animales a WHERE a.IDAnimal ="
                                " AnimalValorizacion.IDAnimal) AS Nombre, Edad, IDCategoria, Anio, Mes,"
                                " Format(ValorAnterior, '#0.00') AS ValorAnterior, Format(Valor, '#0.00') AS Valor,"
                                " Proceso, Modificado FROM AnimalValorizacion WHERE IDAnimal = ?"));
        // The ? in the query takes the animal's number, so this grid needs a given animal before
        // it can be filled.
        x.porAnimal = true;
        x.tablaNombrada = true;
        // Three columns are locked in two ways: Nombre through bloqueada, the two amounts through
        // the fourth argument of conEdicion, because conEdicion overwrites the lock. Headings and
        // field names differ: ValorAnterior reads "Valor", and Valor reads "Valor Actualizado".
        x.columnas = {
            oculta(0, QStringLiteral("IDAnimalValorizacion"), {}, 1500),
            bloqueada(col(1, QStringLiteral("Nombre"), QStringLiteral("ID Animal"), 1500)),
            col(2, QStringLiteral("Edad"), QStringLiteral("Edad"), 1500, L),
            conLista(col(3, QStringLiteral("IDCategoria"), QStringLiteral("Categoría"), 1500, L),
                     columnaGrilla(QStringLiteral("Categorias"), QStringLiteral("IDCategoria"), QStringLiteral("Nombre"),
                                   1500, QStringLiteral("1"), QStringLiteral("Nombre"))),
            col(4, QStringLiteral("Anio"), QStringLiteral("Año"), 1500),
            col(5, QStringLiteral("Mes"), QStringLiteral("Mes"), 1500),
            conEdicion(conFormato(col(6, QStringLiteral("ValorAnterior"), QStringLiteral("Valor"), 1500), kMoneda), 50,
                       false, true),
            conEdicion(conFormato(col(7, QStringLiteral("Valor"), QStringLiteral("Valor Actualizado"), 1500), kMoneda),
                       50, false, true),
            conEdicion(col(8, QStringLiteral("Proceso"), QStringLiteral("Proceso"), 1500), 50, false),
            oculta(9, QStringLiteral("Modificado")),
        };
        // 1 until the grid has its data; 3 once the layout lets go of it.
        x.pasoColumnas = x.pasoReleer = 3;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Insumos"), QStringLiteral("AlistarRejillaInsumos"), QStringLiteral("ListaElementos"),
                 QStringLiteral("SELECT IDElemento, Descripcion, GuidListaElementoKardex, Modificado FROM"
                                " ListaElementos ORDER BY Descripcion"));
        // The key keeps a caption and a width although it is hidden, so captionsVisibles gives the
        // single entry "Elemento" for this grid.
        x.columnas = {
            oculta(0, QStringLiteral("IDElemento"), QStringLiteral("ID Elemento"), 4500),
            col(1, QStringLiteral("Descripcion"), QStringLiteral("Elemento"), 5500, L),
            oculta(2, QStringLiteral("GuidListaElementoKardex")),
            oculta(3, QStringLiteral("Modificado")),
        };
        x.pasoReleer = 2;
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("Eventos"), QStringLiteral("AlistarRejillaEventos"), QStringLiteral("ListaPreventiva"),
                 QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento, Activo, GuidListaTratamientoPreventivo,"
                                " Modificado FROM ListaPreventiva ORDER BY DescripcionTratamiento"));
        // Built apart because no helper sets casilla, which marks the column as a check box.
        auto activo = col(2, QStringLiteral("Activo"), QStringLiteral("Activo"), 1200, C);
        activo.casilla = true;
        x.columnas = {
            oculta(0, QStringLiteral("IDPreventiva"), QStringLiteral("ID Evento"), 4500),
            col(1, QStringLiteral("DescripcionTratamiento"), QStringLiteral("Evento"), 5500, L),
            activo,
            oculta(3, QStringLiteral("GuidListaTratamientoPreventivo")),
            oculta(4, QStringLiteral("Modificado")),
        };
        x.pasoReleer = 2;
        d.push_back(std::move(x));
    }

    // ---- devices and sire programming -------------------------------------------------------
    const auto tipos = [](const QString& condicion) {
        // condicion becomes the list's filter as it stands: "1" offers every device type,
        // "IDTipoDispositivo in (6)" a single one.
        return columnaGrilla(QStringLiteral("TipoDispositivo"), QStringLiteral("IDTipoDispositivo"),
                             QStringLiteral("Descripcion"), 1500, condicion, QStringLiteral("Descripcion"));
    };
    // Shows animals by name, with IDAnimal as the value. The condition picks the group, for
    // example Sexo = -1 and Presente = -1 for the females present.
    const auto animales = [](const QString& condicion, int ancho) {
        return columnaGrilla(QStringLiteral("Animales"), QStringLiteral("IDAnimal"), QStringLiteral("Nombre"), ancho,
                             condicion, QStringLiteral("Nombre"));
    };
    {
        Diseno x = nuevo(QStringLiteral("DispositivoGravilo"), QStringLiteral("AlistarRejillaDispositivoGravilo"),
                 QStringLiteral("GraviloImei"),
                 QStringLiteral("SELECT IDGraviloImei, TipoDispositivo, Imei, NombreAnimalGravilo, IDAnimal, Modificado,"
                                " GuidGraviloImei FROM GraviloImei"));
        x.cursor = Cursor::Servidor;
        x.tablaOpcional = true;
        // Built with col instead of oculta, then locked and hidden: that way it has a caption, a
        // width and a centred heading, and it stays locked if it is ever made visible.
        auto modificado = bloqueada(col(5, QStringLiteral("Modificado"), QStringLiteral("Modificado"), 1200, L));
        modificado.visible = false;
        x.columnas = {
            oculta(0, QStringLiteral("IDGraviloImei")),
            conLista(col(1, QStringLiteral("TipoDispositivo"), QStringLiteral("Tipo Dispositivo"), 1500, C),
                     tipos(QStringLiteral("1"))),
            col(2, QStringLiteral("Imei"), QStringLiteral("Imei"), 2000, L),
            col(3, QStringLiteral("NombreAnimalGravilo"), QStringLiteral("Id. Animal Gravilo"), 2000, L),
            conLista(col(4, QStringLiteral("IDAnimal"), QStringLiteral("Id. Animal Veskarol"), 2000, L),
                     animales(QStringLiteral("Presente = -1"), 2000)),
            modificado,
            oculta(6, QStringLiteral("GuidGraviloImei")),
        };
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("RegistroDispositivo"), QStringLiteral("AlistarRejillaDispositivo"),
                 QStringLiteral("GraviloDispositivo"),
                 QStringLiteral("SELECT IDGraviloDispositivo, Imei, TipoDispositivo, Modificado, GuidGraviloDispositivo"
                                " FROM GraviloDispositivo"));
        x.tablaOpcional = true;
        auto modificado = bloqueada(col(3, QStringLiteral("Modificado"), QStringLiteral("Modificado"), 1200, L));
        modificado.visible = false;
        // Here Imei is 1 and TipoDispositivo is 2, the reverse of DispositivoGravilo, so positions
        // must not be carried over between the two grids. The type list is narrower as well.
        x.columnas = {
            oculta(0, QStringLiteral("IDGraviloDispositivo")),
            col(1, QStringLiteral("Imei"), QStringLiteral("Imei"), 2000, L),
            conLista(col(2, QStringLiteral("TipoDispositivo"), QStringLiteral("Tipo Dispositivo"), 1500, C),
                     tipos(QStringLiteral("IDTipoDispositivo in (6)"))),
            modificado,
            oculta(4, QStringLiteral("GuidGraviloDispositivo")),
        };
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("ProgramarToros"), QStringLiteral("AlistarRejillaProgramarToros"),
                 QStringLiteral("ProgramacionToros"),
                 QStringLiteral("SELECT IDProgramacionToros, IDHembra, IDToro1, IDToro2, Modificado,"
                                " GuidProgramacionToros FROM ProgramacionToros"));
        x.cursor = Cursor::Servidor;
        x.tablaOpcional = true;
        // One list serves both sire columns. In these conditions Sexo is 0 for males and -1 for
        // females.
        const auto toros = animales(QStringLiteral("Sexo = 0 and Presente = -1 and Rep = -1"), 1500);
        auto modificado = bloqueada(col(4, QStringLiteral("Modificado"), QStringLiteral("Modificado"), 1200, L));
        modificado.visible = false;
        auto guid = bloqueada(
            col(5, QStringLiteral("GuidProgramacionToros"), QStringLiteral("GuidProgramacionToros"), 2000, L));
        guid.visible = false;
        x.columnas = {
            oculta(0, QStringLiteral("IDProgramacionToros")),
            conLista(col(1, QStringLiteral("IDHembra"), QStringLiteral("Hembra"), 1500, C),
                     animales(QStringLiteral("Sexo = -1 and Presente = -1"), 1500)),
            // 2000 first; the sire list then sets the 1500 the user sees.
            conLista(col(2, QStringLiteral("IDToro1"), QStringLiteral("Toro 1"), 2000, L), toros),
            conLista(col(3, QStringLiteral("IDToro2"), QStringLiteral("Toro 2"), 2000, L), toros),
            modificado,
            guid,
        };
        d.push_back(std::move(x));
    }

    // ---- drone history ----------------------------------------------------------------------------
    // Every shown column 1500 wide, left-aligned, in the grid's own form.
    const auto dron = [L](int pos, const QString& campo, const QString& caption) {
        return col(pos, campo, caption, 1500, L);
    };
    // Captures by reference, like potrero: both are called while construir runs and dron is still
    // alive. fecha() is not used, so here the date has a caption, left alignment and no date
    // format.
    const auto fechaDron = [&] { return dron(0, QStringLiteral("Fecha"), QStringLiteral("Fecha")); };
    const auto potrero = [&] { return conLista(dron(1, QStringLiteral("IDPotrero"), QStringLiteral("Potrero")), potreros()); };
    {
        // Three grids read HistoricoDron and each shows its own kind of row. Proteina decides
        // here: a row with Proteina 12 is listed, one that has only Aforo 3 is not. A row in which
        // the fifteen measures are zero or null is listed in all three, so it can be deleted from
        // any of them. The parentheses in kDronTodoCero keep its ANDs together after the OR.
        Diseno x = nuevo(QStringLiteral("DatosDronBromatologico"), QStringLiteral("AlistarRejillaHistoricoDronBromatologico"),
                 QStringLiteral("HistoricoDron"),
                 QStringLiteral("SELECT Fecha, IDPotrero, Proteina, Energia, FDN, FDA, Modificado, GuidHistoricoDron"
                                " FROM HistoricoDron WHERE IFNULL(Proteina, 0) <> 0 OR ")
                     + kDronTodoCero);
        x.columnas = {
            fechaDron(),
            potrero(),
            dron(2, QStringLiteral("Proteina"), QStringLiteral("Proteina")),
            dron(3, QStringLiteral("Energia"), QStringLiteral("Energía")),
            dron(4, QStringLiteral("FDN"), QStringLiteral("FDN")),
            dron(5, QStringLiteral("FDA"), QStringLiteral("FDA")),
            oculta(6, QStringLiteral("Modificado")),
            oculta(7, QStringLiteral("GuidHistoricoDron")),
        };
        soloBorrar(x);
        d.push_back(std::move(x));
    }
    {
        // Aforo alone decides, besides the all-zero rows. Deleting an all-zero row here also takes
        // it out of the other two grids, since they read the same table.
        Diseno x = nuevo(QStringLiteral("DatosDronAforo"), QStringLiteral("AlistarRejillaHistoricoDronAforo"),
                 QStringLiteral("HistoricoDron"),
                 QStringLiteral("SELECT Fecha, IDPotrero, Aforo, Modificado, GuidHistoricoDron FROM HistoricoDron"
                                " WHERE IFNULL(Aforo, 0) <> 0 OR ")
                     + kDronTodoCero);
        x.columnas = {
            fechaDron(),
            potrero(),
            dron(2, QStringLiteral("Aforo"), QStringLiteral("Aforo")),
            oculta(3, QStringLiteral("Modificado")),
            oculta(4, QStringLiteral("GuidHistoricoDron")),
        };
        soloBorrar(x);
        d.push_back(std::move(x));
    }
    {
        // This one list gives the SELECT, the filter and the columns their minerals, so the order
        // cannot drift apart. A mineral added here also needs a term in kDronTodoCero and new
        // positions for the two hidden columns at the end.
        const QStringList campos = {QStringLiteral("Potasio"), QStringLiteral("Fosforo"),  QStringLiteral("Magnesio"),
                                    QStringLiteral("Calcio"),  QStringLiteral("Cobre"),    QStringLiteral("Hierro"),
                                    QStringLiteral("Zinc"),    QStringLiteral("Manganeso"), QStringLiteral("Boro"),
                                    QStringLiteral("Azufre")};
        QStringList algunoNoCero;
        // Gives "IFNULL(Potasio, 0) <> 0" and so on; joined with OR, one mineral other than zero
        // is enough to list the row.
        for (const auto& c : campos)
            algunoNoCero << QStringLiteral("IFNULL(%1, 0) <> 0").arg(c);
        Diseno x = nuevo(QStringLiteral("DatosDronMinerales"), QStringLiteral("AlistarRejillaHistoricoDronMinerales"),
                 QStringLiteral("HistoricoDron"),
                 QStringLiteral("SELECT Fecha, IDPotrero, ") + campos.join(QStringLiteral(", "))
                     + QStringLiteral(", Modificado, GuidHistoricoDron FROM HistoricoDron WHERE ")
                     + algunoNoCero.join(QStringLiteral(" OR ")) + QStringLiteral(" OR ") + kDronTodoCero);
        x.columnas = {fechaDron(), potrero()};
        // Potasio lands at 2 and Azufre, the tenth, at 11, which leaves 12 and 13 for the hidden
        // columns.
        for (int i = 0; i < campos.size(); ++i)
            x.columnas.push_back(dron(2 + i, campos[i], campos[i]));  // headed by the field's own name
        x.columnas.push_back(oculta(12, QStringLiteral("Modificado")));
        x.columnas.push_back(oculta(13, QStringLiteral("GuidHistoricoDron")));
        soloBorrar(x);
        d.push_back(std::move(x));
    }
    {
        Diseno x = nuevo(QStringLiteral("DatosDronCarbono"), QStringLiteral("AlistarRejillaHistoricoDronCarbono"),
                 QStringLiteral("Carbono"),
                 QStringLiteral("SELECT Fecha, IDPotrero, Carbono, Modificado, GuidCarbono FROM Carbono"));
        // Carbono has a table of its own, so the query needs no filter to tell its rows from other
        // measures, and rows with zero are listed too.
        x.columnas = {
            fechaDron(),
            potrero(),
            dron(2, QStringLiteral("Carbono"), QStringLiteral("Carbono")),
            oculta(3, QStringLiteral("Modificado")),
            oculta(4, QStringLiteral("GuidCarbono")),
        };
        soloBorrar(x);
        d.push_back(std::move(x));
    }
    return d;
}

}  // namespace

// Goes by the visible flag alone: a column with width 0 still counts. Partos gives 3 + 5 = 8 with
// five calves, as the calf names are shown and their other fields are hidden.
int Diseno::contarVisibles() const
{
    return int(std::count_if(columnas.begin(), columnas.end(), [](const ColumnaDiseno& c) { return c.visible; }));
}

// Follows the order of columnas and takes the field name where a caption is empty, so the date
// column gives "Fecha". An inserted column has no campo, so without a caption it would give an
// empty text.
QStringList Diseno::captionsVisibles() const
{
    QStringList r;
    for (const auto& c : columnas)
        if (c.visible)
            r << (c.caption.isEmpty() ? c.campo : c.caption);
    return r;
}

// Built at the first call and kept until the program ends. The collection is const and never
// grows, so pointers from porClave stay valid. C++ runs the initialisation once even if two
// threads arrive together.
const std::vector<Diseno>& todos()
{
    static const std::vector<Diseno> disenos = construir();
    return disenos;
}

const Diseno* porClave(const QString& clave)
{
    for (const auto& d : todos())
        if (d.clave == clave)
            return &d;
    return nullptr;
}

// A bound column answers with campo, an inserted one with nombre, so both kinds can be looked up
// the same way.
QString ColumnaDiseno::nombreCampo() const
{
    return campo.isEmpty() ? nombre : campo;
}

// Gives the pos written in the layout: columna("Leche", "FechaUltimoOrdeno") is 5. An unknown key
// and an unknown name both give -1, so test for it before indexing a grid. Headings are not
// searched.
int columna(const QString& clave, const QString& nombre)
{
    if (const Diseno* d = porClave(clave))
        for (const auto& c : d->columnas)
            if (c.nombreCampo() == nombre)
                return c.pos;
    return -1;
}

// The reverse of columna: nombreColumna("Peso", 4) is "Ganancia". An unknown key or position gives
// an empty text.
QString nombreColumna(const QString& clave, int pos)
{
    if (const Diseno* d = porClave(clave))
        for (const auto& c : d->columnas)
            if (c.pos == pos)
                return c.nombreCampo();
    return {};
}

// Names follow the fields of Partos, where the first calf has no number: n = 1 gives Cria1,
// IDCria, Sexo and Peso, while n = 3 gives Cria3, IDCria3, SexoCria3 and PesoCria3. Cria1 keeps
// its number because the name column is inserted, not a field of the query. n is not checked, so a
// caller has to stay within 1 to kMaxCrias.
QString campoCria(CampoCria campo, int n)
{
    const QString sufijo = QString::number(n);
    switch (campo) {
    case CampoCria::Nombre:
        return QStringLiteral("Cria") + sufijo;
    case CampoCria::ID:
        return n == 1 ? QStringLiteral("IDCria") : QStringLiteral("IDCria") + sufijo;
    case CampoCria::Sexo:
        return n == 1 ? QStringLiteral("Sexo") : QStringLiteral("SexoCria") + sufijo;
    case CampoCria::Peso:
        return n == 1 ? QStringLiteral("Peso") : QStringLiteral("PesoCria") + sufijo;
    }
    return {};
}

// These are the keys whose opening carries a behaviour number from 1 to 6, so a new behaviour
// needs its key here, a number in aperturas and a case in ComportamientosGrid. Transferencia has a
// layout as well, so a true answer does not mean that porClave gives null.
bool esClaveComportamiento(const QString& clave)
{
    static const QStringList claves = {QStringLiteral("Usuarios"),        QStringLiteral("Calores"),
                                       QStringLiteral("EmbrionInventario"), QStringLiteral("EmbrionEntrada"),
                                       QStringLiteral("EmbrionSalida"),   QStringLiteral("Transferencia")};
    return claves.contains(clave);
}

// The six keys with a behaviour come first, then those that have just a layout. Valorizacion,
// ProgramarToros and the four drone grids have no entry in aperturas, so aperturaPorComando cannot
// lead to them.
const QStringList& clavesDespacho()
{
    static const QStringList claves = {
        QStringLiteral("Usuarios"),           QStringLiteral("Calores"),
        QStringLiteral("EmbrionInventario"),  QStringLiteral("EmbrionEntrada"),
        QStringLiteral("EmbrionSalida"),      QStringLiteral("Transferencia"),
        QStringLiteral("Palpaciones"),        QStringLiteral("Partos"),
        QStringLiteral("Castraciones"),       QStringLiteral("Ordeno"),
        QStringLiteral("Leche"),              QStringLiteral("Peso"),
        QStringLiteral("Destetes"),           QStringLiteral("Secado"),
        QStringLiteral("Preventiva"),         QStringLiteral("Curativa"),
        QStringLiteral("Mastitis"),           QStringLiteral("CondicionCorporal"),
        QStringLiteral("Lana"),               QStringLiteral("MedicionUltrasonido"),
        QStringLiteral("Proveedores"),        QStringLiteral("Capitalizacion"),
        QStringLiteral("Valorizacion"),       QStringLiteral("Insumos"),
        QStringLiteral("Eventos"),            QStringLiteral("DispositivoGravilo"),
        QStringLiteral("ProgramarToros"),     QStringLiteral("RegistroDispositivo"),
        QStringLiteral("DatosDronBromatologico"), QStringLiteral("DatosDronAforo"),
        QStringLiteral("DatosDronMinerales"), QStringLiteral("DatosDronCarbono"),
    };
    return claves;
}

// Ties a menu command to the key, the titles and the behaviour number of its grid. The number is 6
// for Usuarios and 1 for Calores, as in the factory of ComportamientosGrid, and 0 for a grid
// without a behaviour class. Values are positional, so a new member of Apertura goes at the end;
// entries that leave out the last one get its default.
const std::vector<Apertura>& aperturas()
{
    static const std::vector<Apertura> lista = {
        {1344, "mnuDaContabilidadUsuariosKardex_Click", "Usuarios", "Usuarios Kárdex", "", 6, true, false},
        {902, "mnuDaReprodCalSer_Click", "Calores", "Calores y servicios", "", 1, true, false},
        {622, "mnuDaEmbrionInventario_Click", "EmbrionInventario", "Inventario de embriones", "", 2, true, false, true},
        {623, "AbrirEntradaEmbriones", "EmbrionEntrada", "Entrada de embriones", "", 3, true, false, true},
        {624, "mnuDaEmbrionSalidas_Click", "EmbrionSalida", "Salida de embriones", "", 4, true, false, true},
        {906, "mnuDaReprodTrans_Click", "Transferencia", "Transferencia embriones", "", 5, true, false},
        {903, "mnuDaReprodPalp_Click", "Palpaciones", "Control Reproductivo", "", 0, true, false},
        {904, "mnuDaReprodPart_Click", "Partos", "Partos", "", 0, true, false},
        {905, "mnuDaReprodCast_Click", "Castraciones", "Castraciones", "", 0, true, false},
        {1002, "mnuDaProdPrimOrd_Click", "Ordeno", "1er Ordeño", "Primer ordeño", 0, true, false},
        {1003, "mnuDaProdContLech_Click", "Leche", "Control lechero", "Control lechero", 0, true, false},
        {1102, "mnuDaProdPeso_Click", "Peso", "Peso", "Ganancia de peso", 0, true, false},
        {1104, "mnuDaProdDest_Click", "Destetes", "Destetes", "Destetes", 0, true, false},
        {1004, "mnuDaProdSec_Click", "Secado", "Secado", "Secado", 0, true, false},
        {1202, "mnuDaSaludPrev_Click", "Preventiva", "Preventiva", "", 0, true, false},
        {1203, "mnuDaSaludCur_Click", "Curativa", "Curativa", "", 0, true, false},
        {1204, "mnuDaSaludMast_Click", "Mastitis", "Prueba mastitis", "", 0, true, false},
        {1103, "mnuDaProdCondCorp_Click", "CondicionCorporal", "Condición corporal", "Condición corporal", 0, true,
         false},
        {1459, "mnuDaProdLana_Click", "Lana", "Lana", "Lana", 0, true, false},
        {1458, "RegistrarMedicionUltrasonido", "MedicionUltrasonido", "Medición Ultrasonido", "Medición Ultrasonido",
         0, true, false},
        {618, "mnuDaInsumosProveedores_Click", "Proveedores", "Proveedores", "", 0, true, false},
        {1326, "AbrirCapitalizacion", "Capitalizacion", "Capitalización", "", 0, false, false},
        {601, "AbrirListaInsumos", "Insumos", "Insumos", "Insumos", 0, true, false},
        {620, "AbrirInsumosActivos", "Eventos", "Eventos", "Eventos", 0, true, true},
        {1477, "AbrirDispositivosAnimal", "DispositivoGravilo", "Dispositivos Gravilo", "", 0, true, false},
        {522, "AbrirRegistroDispositivos", "RegistroDispositivo", "Dispositivos", "", 0, false, false},
    };
    return lista;
}

// A command that is not in the list gives null, and the caller has to check for it. The pointer
// refers to the static list and stays valid.
const Apertura* aperturaPorComando(int idComando)
{
    for (const auto& a : aperturas())
        if (a.idComando == idComando)
            return &a;
    return nullptr;
}

// The table name is put into the text with %1 because SQL parameters stand for values, not for
// names; the day stays a ? to be bound. tablaAnimales needs a column id with the animals to show.
// date(Fecha) drops the time of day, so a heat recorded at 14:30 matches its day, provided the
// bound value has the form yyyy-MM-dd.
QString consultaCaloresMultiple(const QString& tablaAnimales)
{
    return QStringLiteral("SELECT Fecha, FechaFinPeriodoMonta, IDAnimal, IDToro, Observaciones, IDEmpleado,"
                          " IDTipoServicio, EsServicio, GuidCalorServicio FROM CaloresServicios"
                          " WHERE IDAnimal IN (SELECT id FROM %1) AND date(Fecha) = ?")
        .arg(tablaAnimales);
}

}  // namespace DisenosEntrada
