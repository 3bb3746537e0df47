/*
 * Builds the grid descriptions of the calving and pregnancy-check windows and answers look-ups on
 * them by name or by position. A private builder starts from the defaults of Diseno and sets what
 * its window needs; Partos() and Palpaciones() keep the result in a function-local static and hand
 * it out by const reference. Columns carry their grid position in `pos`, and the role fields
 * (colAnimal, colChip, colFecha, colTrasChip) repeat those positions, so moving a column means
 * changing both together.
 */
#include "capture/DisenosCaptura.h"

#include "entry/DisenosEntrada.h"

namespace DisenosCaptura {

namespace {

// Initialised with the file's other statics, so a design is to be asked for once the program runs,
// not from another file's static initialiser.
const QString kFormatoFecha = QStringLiteral("dd-MMM-yyyy");

Columna col(int pos, const QString& campo, const QString& caption = {}, int ancho = 0)
{
    Columna c;
    c.pos = pos;
    c.campo = campo;
    c.caption = caption;
    c.ancho = ancho;
    return c;
}

Columna oculta(int pos, const QString& campo)
{
    Columna c = col(pos, campo);
    c.visible = false;
    c.encabezadoCentrado = false;
    return c;
}

Diseno partos()
{
    using DisenosEntrada::CampoCria;
    using DisenosEntrada::campoCria;
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipPartos");
    d.trampaFila = true;
    d.tab = QStringLiteral("Partos");
    d.tabla = QStringLiteral("Partos");
    d.sql = QStringLiteral("SELECT IDAnimal, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = Partos.IDAnimal) AS microchip,"
                           " Fecha, IDObservacion, IDCria, Sexo, Peso, IDCria2, SexoCria2, PesoCria2, IDCria3, SexoCria3,"
                           " PesoCria3, IDCria4, SexoCria4, PesoCria4, IDCria5, SexoCria5, PesoCria5, IDParto FROM Partos"
                           " WHERE IDAnimal IS NULL");
    Columna madre = col(0, QStringLiteral("IDAnimal"), QStringLiteral("ID Madre"), 1500);
    madre.izquierda = true;
    madre.lista = Lista::Hembras;
    madre.orden = QStringLiteral("Nombre");
    Columna chip = col(1, QStringLiteral("microchip"), QStringLiteral("Microchip"), 1500);
    chip.izquierda = true;
    Columna fecha = col(2, QStringLiteral("Fecha"), {}, 1500);
    fecha.formato = kFormatoFecha;
    Columna tipo = col(3, QStringLiteral("IDObservacion"), QStringLiteral("Tipo Parto"), 1500);
    tipo.izquierda = true;
    tipo.lista = Lista::Tabla;
    tipo.tabla = QStringLiteral("ListaObsParto");
    tipo.orden = QStringLiteral("IDObservacion");
    d.columnas = {madre, chip, fecha, tipo};
    // Each offspring takes four positions from 4 * k: its inserted name, then the bound ID, sex
    // and weight. The first fills 4 to 7 and the fifth 20 to 23.
    for (int k = 1; k <= DisenosEntrada::kMaxCrias; ++k) {
        Columna nombre;
        nombre.pos = 4 * k;
        nombre.nombre = campoCria(CampoCria::Nombre, k);
        nombre.caption = QStringLiteral("Cria%1").arg(k);
        nombre.encabezadoCentrado = false;
        nombre.pasoCalculo = 3;  // the offspring's name read
        d.columnas.push_back(nombre);
        // The offset adds the enumerator's own value, so ID, Sexo and Peso have to count 0, 1, 2
        // in CampoCria: for k = 2 they land on 9, 10 and 11.
        for (const CampoCria c : {CampoCria::ID, CampoCria::Sexo, CampoCria::Peso})
            d.columnas.push_back(oculta(4 * k + 1 + int(c), campoCria(c, k)));
    }
    // The first position free after five offspring (4 * 5 + 3 = 23). It is a fixed number, so a
    // change of kMaxCrias has to move it.
    d.columnas.push_back(oculta(24, QStringLiteral("IDParto")));
    d.colAnimal = 0;
    d.colChip = 1;
    d.colFecha = 2;
    d.colTrasChip = 2;
    d.refresco = RefrescoChip::Ninguno;
    d.foco = AlPerderFoco::ReenlazarSinDialogo;
    d.fechaNueva = FechaNueva::FechaActual;
    d.colSeleccionNueva = 0;
    return d;
}

Diseno palpaciones()
{
    Diseno d;
    d.ventana = QStringLiteral("frmMicrochipPalpacion");
    d.trampaFila = true;
    d.procAlistar = QStringLiteral("AlistarRejillaPalpaciones");
    d.tab = QStringLiteral("Palpaciones");
    d.tabla = QStringLiteral("Palpaciones");
    d.sql = QStringLiteral("SELECT IDAnimal, Fecha, (SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = Palpaciones.IDAnimal)"
                           " AS microchip, EstimarPorPalpacion, DiasGestacion, IDHallazgoOvarico, IDHallazgoUtero,"
                           " IDHallazgoCervix, IDHallazgoSecrecion, Tratamiento, FechaPartoEsperado FROM Palpaciones"
                           " WHERE IDAnimal IS NULL");
    Columna hembra = col(0, QStringLiteral("IDAnimal"), QStringLiteral("ID Hembra"), 1500);
    hembra.lista = Lista::Hembras;
    hembra.izquierda = true;
    hembra.orden = QStringLiteral("Nombre");
    Columna fecha = col(1, QStringLiteral("Fecha"), {}, 1500);
    fecha.formato = kFormatoFecha;
    fecha.visible = false;
    Columna metodo = col(3, QStringLiteral("EstimarPorPalpacion"), QStringLiteral("Estimar por"), 1500);
    metodo.lista = Lista::EstimarPor;
    d.columnas = {hembra, fecha, col(2, QStringLiteral("microchip"), QStringLiteral("Microchip"), 1500), metodo,
                  col(4, QStringLiteral("DiasGestacion"), QStringLiteral("Días Gestación"), 1200)};
    // `parte` goes with the heading, not with the field's name: both ovary columns list body part
    // 0, the uterus 1 and the secretion 2.
    const struct {
        int pos;
        const char* campo;
        const char* caption;
        int parte;
    } hallazgos[] = {{5, "IDHallazgoOvarico", "Ov. Derecho", 0},
                     {6, "IDHallazgoUtero", "Ov. Izquierdo", 0},
                     {7, "IDHallazgoCervix", "Utero", 1},
                     {8, "IDHallazgoSecrecion", "Secreción", 2}};
    for (const auto& h : hallazgos) {
        // The captions need fromUtf8 because "Secreción" is not ASCII; the field names are plain
        // ASCII, so Latin-1 reads them right.
        Columna c = col(h.pos, QString::fromLatin1(h.campo), QString::fromUtf8(h.caption), 1500);
        c.visible = false;
        c.lista = Lista::Hallazgos;
        c.campoValor = 0;
        c.campoTexto = 4;
        c.orden = QStringLiteral("Descripcion");
        c.parte = h.parte;
        d.columnas.push_back(c);
    }
    d.columnas.push_back(col(9, QStringLiteral("Tratamiento"), QStringLiteral("Tratamiento"), 1500));
    Columna esperada = col(10, QStringLiteral("FechaPartoEsperado"), QStringLiteral("Fecha esperada parto"), 1500);
    esperada.formato = kFormatoFecha;
    d.columnas.push_back(esperada);
    d.colAnimal = 0;
    d.colFecha = 1;
    d.colChip = 2;
    d.colTrasChip = 3;
    d.refresco = RefrescoChip::Siempre;
    d.foco = AlPerderFoco::Nada;
    d.filaRechazadaDejaCancelar = true;
    d.fechaNueva = FechaNueva::Selector;
    d.sinFechaNueva = Diseno::SinFechaNueva::Nunca;
    d.colSeleccionNueva = 0;
    return d;
}

} // namespace

// Bound fields and inserted names are compared alike, without regard to case, and the first match
// wins. The answer is the column's `pos`, not its index in `columnas`.
int Diseno::columna(const QString& nombre) const
{
    for (const Columna& c : columnas)
        if (c.nombreCampo().compare(nombre, Qt::CaseInsensitive) == 0)
            return c.pos;
    return -1;
}

// The pointer leads into `columnas`, so it holds only while that vector is neither changed nor
// destroyed. A position without a column gives null, to be tested before use.
const Columna* Diseno::columnaEn(int pos) const
{
    for (const Columna& c : columnas)
        if (c.pos == pos)
            return &c;
    return nullptr;
}

const Diseno& Partos()
{
    // Built at the first call, and only once even if threads meet here; later calls get the same
    // object.
    static const Diseno d = partos();
    return d;
}

const Diseno& Palpaciones()
{
    static const Diseno d = palpaciones();
    return d;
}

} // namespace DisenosCaptura
