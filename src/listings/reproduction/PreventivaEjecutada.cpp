#include "listings/reproduction/PreventivaEjecutada.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/fast/FormasListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

const QString kPlantilla = u"vw_ListPreventEjecutadoPeriodo"_s;
const QString kVista = u"vw_ListPreventEjecutadoListado"_s;
const QString kTabla = u"FilasPreventivaEjecutada"_s;

// The template view's rows with its test, without its order and its joins:
// the names come from the names' index, the treatments from their short
// list, each read once. The entry's number breaks the ties of day and name.
const QString kFilas = uR"(SELECT p.IDAnimal, p.Fecha, p.IDPreventiva, p.Valor, p.rowid
FROM PreventivaAplicada p NOT INDEXED
WHERE p.Fecha >= (SELECT I FROM sb_FechasListado) AND p.Fecha < (SELECT F1 FROM sb_FechasListado))"_s;
constexpr int kColumnas = 5;
constexpr int kFecha = 2;  // the name is column 1

// The rows read, with each row's entry number (the template's last tie).
struct Leidas {
    FilasEnMemoria filas{kColumnas};
    std::vector<qint64> entradas;
    bool deAnimales = false;  // each row's animal one of Animales's numbers as stored
};

int bits(quint64 n)
{
    int b = 0;
    while (n >> b)
        ++b;
    return b;
}

// The order by day, name and entry as one number a row: its day's and
// name's ranks and its place read, sorted by digits. The place stands for
// the entry when the rows came in their entries' order, as a table's scan
// gives them; false (nothing done) otherwise, or when the ranks need more
// than one number's bits.
bool ordenarEmpacado(Leidas& l, const std::vector<int>& dia, qsizetype dias, const std::vector<int>& nombre,
                     qsizetype nombres)
{
    const size_t n = l.entradas.size();
    for (size_t i = 1; i < n; ++i)
        if (l.entradas[i - 1] >= l.entradas[i])
            return false;
    const int bitsFila = bits(n), bitsNombre = bits(quint64(nombres)), bitsDia = bits(quint64(dias));
    const int total = bitsDia + bitsNombre + bitsFila;
    if (total > 64)
        return false;
    std::vector<quint64> claves(n), otras(n);
    for (size_t i = 0; i < n; ++i)
        claves[i] = (quint64(dia[i]) << (bitsNombre + bitsFila)) | (quint64(nombre[i]) << bitsFila) | quint64(i);
    constexpr int kDigito = 16;
    std::vector<size_t> cuenta(size_t(1) << kDigito);
    for (int corrido = 0; corrido < total; corrido += kDigito) {
        std::fill(cuenta.begin(), cuenta.end(), 0);
        for (const quint64 k : claves)
            ++cuenta[(k >> corrido) & 0xFFFF];
        size_t suma = 0;
        for (size_t& c : cuenta)
            suma += std::exchange(c, suma);
        for (const quint64 k : claves)
            otras[cuenta[(k >> corrido) & 0xFFFF]++] = k;
        claves.swap(otras);
    }
    const quint64 mascara = (quint64(1) << bitsFila) - 1;
    l.filas.orden.resize(n);
    for (size_t i = 0; i < n; ++i)
        l.filas.orden[i] = int(claves[i] & mascara);
    return true;
}

void leer(db::Connection& c, Leidas& l)
{
    FilasEnMemoria& f = l.filas;
    PrepararCopia(c);
    const Nombres deAnimal = LeerNombres(c, f, CeldaDeFuente(f.nombres.at(1), f.tipos.at(1), u"Nombre"_s));
    l.deAnimales = deAnimal.enteros;
    std::unordered_map<qint64, Valor> tratamientos;
    // Days, treatments and doses repeat over many rows: each is kept once
    // and grouped as it is read.
    Agrupador fechas, tratamientosLeidos, valores;
    {
        db::Statement st = c.prepare(u"SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva"_s);
        while (st.next())
            tratamientos.emplace(st.int64(0), guardar(f, st, 1));
    }
    // The rows' numbers bound their count: the store is made once.
    const qint64 tope = c.scalar(u"SELECT max(rowid) FROM PreventivaAplicada"_s).toLongLong();
    if (tope > 0 && tope < (qint64(1) << 22)) {
        f.celdas.reserve(size_t(tope) * kColumnas);
        l.entradas.reserve(size_t(tope));
        // A day's text and a short value a row.
        f.bytes.reserve(f.bytes.size() + qsizetype(tope) * 16);
    }
    std::vector<int> nombre;
    nombre.reserve(l.entradas.capacity());
    db::Statement st = c.prepare(kFilas);
    qint64 ultimoTratamiento = 0;
    bool hayTratamiento = false;  // the last row's treatment a number
    while (st.next()) {
        // The joins on a key: a stored whole number that is the key of a
        // row (the engine finds none for a text, a blob or a fraction).
        const db::CellView id = st.view(0);
        if (id.type != db::CellType::Integer)
            continue;
        Valor numero;
        numero.tipo = kTipoEntero;
        numero.entero = id.integer;
        const Nombre* animal = deAnimal.buscar(numero.entero);
        if (!animal)
            continue;
        f.celdas.push_back(numero);
        f.celdas.push_back(animal->valor);  // the name
        f.celdas.push_back(fechas.guardar(f, st, 1));
        const db::CellView preventiva = st.view(2);
        if (preventiva.type != db::CellType::Integer) {
            f.celdas.push_back(tratamientosLeidos.poner(f, Valor{}));
            hayTratamiento = false;
        } else if (const qint64 p = preventiva.integer; hayTratamiento && p == ultimoTratamiento) {
            f.celdas.push_back(tratamientosLeidos.repetir());
        } else {
            const auto tratamiento = tratamientos.find(p);
            f.celdas.push_back(tratamientosLeidos.poner(f, tratamiento != tratamientos.end() ? tratamiento->second : Valor{}));
            ultimoTratamiento = p;
            hayTratamiento = true;
        }
        f.celdas.push_back(valores.guardar(f, st, 3));
        l.entradas.push_back(st.int64(kColumnas - 1));
        nombre.push_back(animal->rango);
    }
    // By day, name and entry, as the template's view sorts them.
    const Grupos& dias = fechas.grupos();
    const std::vector<int> dia = rangos(f, kFecha, false, dias);
    const bool empacado = ordenarEmpacado(l, dia, qsizetype(dias.ejemplo.size()), nombre, deAnimal.rangos());
    // The order is of the values as stored: the cells come after it.
    // The name's, day's, treatment's and dose's cells once per animal or
    // value: they repeat over many rows.
    HacerCeldasPorGrupo(c, f, deAnimal, 0, 1, kFecha,
                        {nullptr, nullptr, &dias, &tratamientosLeidos.grupos(), &valores.grupos()});
    if (empacado)
        return;
    struct Clave {
        int dia, nombre;
        qint64 entrada;
        int fila;
    };
    std::vector<Clave> claves(l.entradas.size());
    for (size_t i = 0; i < claves.size(); ++i)
        claves[i] = {dia[i], nombre[i], l.entradas[i], int(i)};
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if (a.nombre != b.nombre)
            return a.nombre < b.nombre;
        return a.entrada < b.entrada;
    });
    f.orden.resize(claves.size());
    for (size_t i = 0; i < claves.size(); ++i)
        f.orden[i] = claves[i].fila;
}

}  // namespace

bool TablaPreventivaEjecutada(const std::shared_ptr<db::Connection>& c)
{
    // A file without the template's view says so through the copy, as before.
    if (!UsarRapida(ConForma::PreventivaEjecutada, c->hasView(kPlantilla)))
        return GeneraTabla(c, kPlantilla);
    Leidas leidas;
    const bool copiada = CopiarFilasEnMemoria(c, leidas.filas, kTabla, kVista, [&] {
        // The template view's names and declared types, so the copy makes
        // the same columns.
        DeclararComoVista(*c, kPlantilla, leidas.filas);
        leer(*c, leidas);
    });
    // Only rows of the farm's animals were read; the engine's pass, when the
    // copy left it placeholders, writes more.
    if (copiada && leidas.deAnimales && !CopiaConMarcas())
        CopiaDeAnimalesDeLaFinca(*c);
    return copiada;
}

}  // namespace basListados::reproduccion
