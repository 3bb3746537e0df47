// The ledger template and its three instances: the same rows give each
// ledger its own figures (quantities summed or rows counted, its closing),
// a whole ledger's figures read at once match each item's, and every owner
// reads back each column it saves, on farms from the template.
#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CSemenEntrada.h"
#include "inventory/CSemenInventario.h"
#include "inventory/CSemenSalida.h"
#include "inventory/LibroKardex.h"

#include "GeneradorFinca.h"

#include "core/FincaPrueba.h"

#include <gtest/gtest.h>

#include <set>

using fincaprueba::D;

namespace {

// Fixture for the tests that write rows by hand. What fila inserts through finca has to be visible
// to reads through c(), so both must reach the same open farm.
class Libros : public fincaprueba::FincaTest {
public:
    db::Connection& c() { return fincaprueba::conexion(); }

    // One row of `tabla` for item 7; the embryo tables keep no quantity.
    void fila(const ReglasKardex::Libro& l, const char* tabla, const char* fecha, double cantidad, double valor)
    {
        // Wrapping the descriptor's const char* in QLatin1String compares the text; a bare !=
        // against the literal would compare pointers. The match is exact, so a descriptor spelling
        // the count in another way would be treated as having a Cantidad column.
        const bool conCantidad = QLatin1String(l.cantidad) != QLatin1String("count(Valor)");
        // The bound list follows the column order, Fecha, Valor, Cantidad, which is not the order
        // of the parameters. For a ledger that counts rows, both the column and its third
        // placeholder drop out and `cantidad` is ignored. The four-argument arg() substitutes in
        // one pass, so inserted text is never expanded again.
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (%2, Fecha, Valor%3) VALUES (7, ?, ?%4)")
                            .arg(QLatin1String(tabla), QLatin1String(l.elemento),
                                 conCantidad ? QStringLiteral(", Cantidad") : QString(),
                                 conCantidad ? QStringLiteral(", ?") : QString()),
                        conCantidad ? QVariantList{QString::fromLatin1(fecha), valor, cantidad}
                                    : QVariantList{QString::fromLatin1(fecha), valor});
    }
};

// What one ledger answers for item 7 on a given day. The members are filled by position, both in
// FigurasDe and in the expected values, so reordering them means changing both.
struct Figuras {
    double disponible;
    double valorUnitario;
    QDate cierre;
    // The answer of EsModificable for 28 February 2024, a day that falls before the count of 1
    // March.
    bool marzoAbierto;
};

// Turns a descriptor fixed at compile time into an ordinary function. The instances all share one
// signature, which lets the table of cases hold them as plain pointers.
template <const ReglasKardex::Libro& L>
Figuras FigurasDe(db::Connection& c, const QDate& dia)
{
    using Libro = LibroKardex<L>;
    return {Libro::Disponible(c, 7, dia), Libro::ValorPonderado(c, 7, dia), Libro::FechaCierre(c),
            Libro::EsModificable(c, QStringLiteral("2024-02-28"))};
}

TEST_F(Libros, LasTresInstanciasSiguenSuDescriptor)
{
    // Pairs a descriptor, used at run time to choose the tables to fill, with the FigurasDe
    // instance for that same descriptor. The two must name the same ledger, or the rows would go
    // to one and the figures come from another.
    struct Caso {
        const ReglasKardex::Libro& libro;
        Figuras (*figuras)(db::Connection&, const QDate&);
        Figuras esperadas;
    };
    // A count of 2 worth 20, an entry of 3 worth 40 and an exit of 1. The
    // embryo ledger counts rows (one embryo each); semen closes no month.
    const Caso casos[] = {
        {ReglasKardex::kKardex, &FigurasDe<ReglasKardex::kKardex>, {4, 12, D("2024-03-01"), false}},
        {ReglasKardex::kSemen, &FigurasDe<ReglasKardex::kSemen>, {4, 12, D("1899-12-30"), true}},
        {ReglasKardex::kEmbrion, &FigurasDe<ReglasKardex::kEmbrion>, {1, 30, D("2024-03-01"), false}},
    };
    for (const Caso& caso : casos) {
        // The count's time of day aside, an entry of its day counts.
        fila(caso.libro, caso.libro.inventario, "2024-03-01 08:30:00", 2, 20);
        // As text, "2024-03-01" sorts before "2024-03-01 08:30:00". Comparing the stored strings
        // directly would drop this entry and leave 2 - 1 = 1 available instead of 4.
        fila(caso.libro, caso.libro.entradas, "2024-03-01", 3, 40);
        fila(caso.libro, caso.libro.salidas, "2024-03-10", 1, 12);
        // Rows after the day and before the count stay out.
        fila(caso.libro, caso.libro.entradas, "2024-02-20", 9, 90);
        // Were this exit counted, the available quantity would be 3 instead of 4; the February
        // entry would raise it to 13.
        fila(caso.libro, caso.libro.salidas, "2024-03-20", 1, 12);
        const Figuras f = caso.figuras(c(), D("2024-03-15"));
        SCOPED_TRACE(caso.libro.inventario);
        EXPECT_DOUBLE_EQ(f.disponible, caso.esperadas.disponible);
        EXPECT_DOUBLE_EQ(f.valorUnitario, caso.esperadas.valorUnitario);
        EXPECT_EQ(f.cierre, caso.esperadas.cierre);
        EXPECT_EQ(f.marzoAbierto, caso.esperadas.marzoAbierto);
        // The same figures by the other route: a function that receives the descriptor as an
        // argument and returns one element per item.
        const auto todas = ReglasKardex::FigurasEnFecha(c(), D("2024-03-15"), caso.libro);
        // Must stop the test on failure, since the lines below index todas[0]. One element is
        // expected because all rows of the ledger belong to item 7.
        ASSERT_EQ(todas.size(), 1u);
        EXPECT_EQ(todas[0].id, 7);
        // The count was stored with 08:30 but is reported as a plain date.
        EXPECT_EQ(todas[0].conteo, D("2024-03-01"));
        EXPECT_DOUBLE_EQ(todas[0].disponible, caso.esperadas.disponible);
        EXPECT_DOUBLE_EQ(todas[0].valorPonderado, caso.esperadas.valorUnitario);
    }
}

// Each item's figures read for the whole ledger at once are the ones its own
// reads give, on days before, between and after the generated movements.
template <const ReglasKardex::Libro& L>
void FigurasComoUnaAUna(db::Connection& c, const QDate& dia)
{
    using Libro = LibroKardex<L>;
    // Whole-ledger read under test. The loop below repeats the work item by item through the
    // separate reads and compares part by part, so a failure shows whether the count, the entries,
    // the exits or the final arithmetic differs.
    const auto todas = Libro::FigurasEnFecha(c, dia);
    std::set<qint64> vistos;
    for (const ReglasKardex::Figuras& f : todas) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(L.inventario)).arg(f.id).arg(dia.toString(Qt::ISODate)).toStdString());
        vistos.insert(f.id);
        EXPECT_EQ(f.conteo, Libro::FechaInventario(c, f.id, dia));
        const ParKardex i = Libro::ParInventario(c, f.id, dia), e = Libro::ParEntradas(c, f.id, dia),
                        s = Libro::ParSalidas(c, f.id, dia);
        EXPECT_DOUBLE_EQ(f.inventario.Cantidad, i.Cantidad);
        // Sums of money can differ in their last digits when rows are added in another order,
        // hence a fixed tolerance for the values.
        EXPECT_NEAR(f.inventario.Valor, i.Valor, 1e-9);
        EXPECT_DOUBLE_EQ(f.entradas.Cantidad, e.Cantidad);
        EXPECT_NEAR(f.entradas.Valor, e.Valor, 1e-9);
        EXPECT_DOUBLE_EQ(f.salidas.Cantidad, s.Cantidad);
        EXPECT_NEAR(f.salidas.Valor, s.Valor, 1e-9);
        EXPECT_DOUBLE_EQ(f.disponible, Libro::Disponible(c, f.id, dia));
        EXPECT_DOUBLE_EQ(f.valorPonderado, Libro::ValorPonderado(c, f.id, dia));
    }
    // Every item with a row on or before the day is there, and no other.
    std::set<qint64> conFilas;
    // UNION removes repeated ids, so an item with rows in several tables appears once. The
    // numbered parameter ?1 is used three times but bound a single time.
    auto st = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Fecha < ?1 UNION SELECT %1 FROM %3 WHERE Fecha < ?1 "
                                       "UNION SELECT %1 FROM %4 WHERE Fecha < ?1")
                            .arg(QLatin1String(L.elemento), QLatin1String(L.inventario), QLatin1String(L.entradas),
                                 QLatin1String(L.salidas)));
    // Strictly before the next day keeps rows of `dia` that carry a time, such as 08:30, which a
    // "<= dia" on text would lose.
    st.bindAll({dia.addDays(1)});
    while (st.next())
        conFilas.insert(st.value(0).toLongLong());
    EXPECT_EQ(vistos, conFilas);
    // The set hides repeats, so comparing sizes is what catches an item listed twice.
    EXPECT_EQ(vistos.size(), todas.size());
}

// Uses plain TEST because it opens a generated farm of its own instead of the fixture's.
TEST(LibrosGenerados, LasFigurasDeTodoElLibroSonLasDeCadaElemento)
{
    QString error;
    // Has to come before Generar, which starts from the template farm file.
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/libros.fin");
    farmgen::Opciones o;
    o.animales = 200;
    o.semilla = 5;
    o.anios = 3;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta finca(ruta);
    auto& c = *finca.conexion();
    const QString ultimo = c.scalar(QStringLiteral("SELECT max(Fecha) FROM SalidasKardex")).toString();
    // max() over an empty table gives Null, which becomes an empty string; without this stop the
    // days below would be built from an invalid date.
    ASSERT_FALSE(ultimo.isEmpty());
    // The first ten characters are the date, whether or not a time follows.
    const QDate fin = QDate::fromString(ultimo.left(10), Qt::ISODate);
    // The days hang from the last supply exit, not from fixed dates. The day before it and the day
    // itself test the edge where that movement starts to count.
    for (const QDate& dia : {fin.addYears(-2), fin.addMonths(-7), fin.addDays(-1), fin, fin.addYears(1)}) {
        FigurasComoUnaAUna<ReglasKardex::kKardex>(c, dia);
        FigurasComoUnaAUna<ReglasKardex::kSemen>(c, dia);
        FigurasComoUnaAUna<ReglasKardex::kEmbrion>(c, dia);
    }
    // Two empty results would agree with each other in the comparisons above, so these checks
    // prove that every ledger had something to compare.
    EXPECT_FALSE(LibroInsumos::FigurasEnFecha(c, fin).empty());
    EXPECT_FALSE(LibroSemen::FigurasEnFecha(c, fin).empty());
    EXPECT_FALSE(LibroEmbriones::FigurasEnFecha(c, fin).empty());
}

// Saves `r`, reads it back by its key into a new record and hands both over.
template <typename R, typename Comparar>
void IdaYVuelta(db::Connection& c, R& r, qint64 R::*clave, Comparar comparar)
{
    ASSERT_TRUE(r.Guardar()) << r.Error().toStdString();
    // Guardar must leave the row's key in `r`, since the read below depends on it.
    ASSERT_GT(r.*clave, 0);
    // A fresh record holds none of the values set by the test, so a column that Init forgets shows
    // up as a difference.
    R leido(c);
    leido.Init(r.*clave);
    ASSERT_EQ(leido.*clave, r.*clave);
    EXPECT_FALSE(leido.Creado.isEmpty());
    EXPECT_FALSE(leido.Modificado.isEmpty());
    comparar(leido);
}

// A key with no row loads nothing: the stock count keeps even its own key,
// the entry and the exit take the key they were given and keep the rest.
TEST_F(Libros, UnaClaveSinFilaNoCambiaElRegistro)
{
    const qint64 sinFila = 987654;
    {
        CKardexInventario r(c());
        // Set before Init so that a reset of the record on a missing row would be noticed.
        r.Fecha = QStringLiteral("2024-03-01"), r.Cantidad = 2;
        r.Init(sinFila);
        EXPECT_EQ(r.IDInventarioKardex, 0);
        EXPECT_EQ(r.Fecha, QStringLiteral("2024-03-01"));
        EXPECT_DOUBLE_EQ(r.Cantidad, 2);
    }
    {
        CKardexEntrada r(c());
        r.Fecha = QStringLiteral("2024-03-02"), r.Cantidad = 4;
        r.Init(sinFila);
        EXPECT_EQ(r.IDEntradaKardex, sinFila);
        EXPECT_EQ(r.Fecha, QStringLiteral("2024-03-02"));
        EXPECT_DOUBLE_EQ(r.Cantidad, 4);
    }
    {
        CKardexSalida r(c());
        r.Fecha = QStringLiteral("2024-03-03"), r.Cantidad = 1.5;
        r.Init(sinFila);
        EXPECT_EQ(r.IDSalidaKardex, sinFila);
        EXPECT_EQ(r.Fecha, QStringLiteral("2024-03-03"));
        EXPECT_DOUBLE_EQ(r.Cantidad, 1.5);
    }
}

// Within a record the numeric columns get different values, so two columns swapped in the save or
// in the read make a check fail.
TEST_F(Libros, CadaDuenoLeeCadaColumnaQueGuarda)
{
    {
        CKardexInventario r(c());
        r.Fecha = QStringLiteral("2024-03-01");
        r.IDElemento = 7, r.Cantidad = 2.5, r.Valor = 30.25, r.IDInventarioSemen = 11;
        // The accented letter also checks that text outside ASCII survives the trip.
        r.Observaciones = QStringLiteral("galpón"), r.Usuario = QStringLiteral("ana");
        IdaYVuelta(c(), r, &CKardexInventario::IDInventarioKardex, [&](const CKardexInventario& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDElemento, 7);
            EXPECT_DOUBLE_EQ(l.Cantidad, 2.5);
            EXPECT_DOUBLE_EQ(l.Valor, 30.25);
            EXPECT_EQ(l.IDInventarioSemen, 11);
            EXPECT_EQ(l.Observaciones, r.Observaciones);
            EXPECT_EQ(l.Usuario, r.Usuario);
            // The test never assigns the guid, so a filled one has to come from the class or its
            // save.
            EXPECT_FALSE(l.GuidKardexInventario.isEmpty());
        });
    }
    {
        CKardexEntrada r(c());
        r.Fecha = QStringLiteral("2024-03-02");
        r.IDElemento = 7, r.Cantidad = 4, r.Valor = 41.5, r.Restante = 3, r.IDProveedor = 5, r.IDEntradaSemen = 12;
        r.Proveedor = QStringLiteral("Agro"), r.Factura = QStringLiteral("F-1"), r.Usuario = QStringLiteral("ana");
        IdaYVuelta(c(), r, &CKardexEntrada::IDEntradaKardex, [&](const CKardexEntrada& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDElemento, 7);
            EXPECT_DOUBLE_EQ(l.Cantidad, 4);
            EXPECT_DOUBLE_EQ(l.Valor, 41.5);
            EXPECT_EQ(l.Restante, 3);
            EXPECT_EQ(l.IDProveedor, 5);
            EXPECT_EQ(l.IDEntradaSemen, 12);
            EXPECT_EQ(l.Proveedor, r.Proveedor);
            EXPECT_EQ(l.Factura, r.Factura);
            EXPECT_EQ(l.Usuario, r.Usuario);
            // No purchase reason is stored as Null, which reads back as -1.
            EXPECT_EQ(l.IDMotivoCompraKardex, -1);
            EXPECT_FALSE(l.GuidKardexEntrada.isEmpty());
        });
        // Saves the same record again, now carrying the key from its first save, to cover the
        // reason when it is present.
        r.IDMotivoCompraKardex = 2;
        IdaYVuelta(c(), r, &CKardexEntrada::IDEntradaKardex,
                   [](const CKardexEntrada& l) { EXPECT_EQ(l.IDMotivoCompraKardex, 2); });
    }
    {
        CKardexSalida r(c());
        // In the exit the item is written with a setter and read with IDElemento(), where the
        // count and the entry expose a field.
        r.setIDElemento(7);
        r.Fecha = QStringLiteral("2024-03-03");
        r.IDMotivoSalidaKardex = 3, r.IDListaCuentasKardex = 4, r.IDAnimal = 9, r.IDSalidaSemen = 13;
        r.Cantidad = 1.5, r.Valor = 18.75, r.Motivo = QStringLiteral("Vacuna"), r.Usuario = QStringLiteral("ana");
        IdaYVuelta(c(), r, &CKardexSalida::IDSalidaKardex, [&](const CKardexSalida& l) {
            EXPECT_EQ(l.IDElemento(), 7);
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDMotivoSalidaKardex, 3);
            EXPECT_EQ(l.IDListaCuentasKardex, 4);
            EXPECT_EQ(l.IDAnimal, 9);
            EXPECT_EQ(l.IDSalidaSemen, 13);
            EXPECT_DOUBLE_EQ(l.Cantidad, 1.5);
            EXPECT_DOUBLE_EQ(l.Valor, 18.75);
            EXPECT_EQ(l.Motivo, r.Motivo);
            EXPECT_EQ(l.Usuario, r.Usuario);
            EXPECT_FALSE(l.GuidKardexSalida.isEmpty());
        });
    }
    {
        CSemenInventario r(c());
        r.Fecha = QStringLiteral("2024-03-04");
        r.IDElemento = 7, r.Cantidad = 10, r.Observaciones = QStringLiteral("termo 2");
        // Here the value goes through setValor and Valor(), unlike the semen entry, where it is a
        // plain field.
        r.setValor(200);
        IdaYVuelta(c(), r, &CSemenInventario::IDInventarioSemen, [&](const CSemenInventario& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDElemento, 7);
            EXPECT_EQ(l.Cantidad, 10);
            EXPECT_EQ(l.Valor(), 200);
            EXPECT_EQ(l.Observaciones, r.Observaciones);
            EXPECT_FALSE(l.GuidInventarioSemen.isEmpty());
        });
    }
    {
        CSemenEntrada r(c());
        r.Fecha = QStringLiteral("2024-03-05");
        r.IDElemento = 7, r.Cantidad = 6, r.Valor = 120, r.Restante = 2, r.IDMotivoEntrada = 3, r.IDProveedor = 5;
        r.Factura = QStringLiteral("F-2"), r.Proveedor = QStringLiteral("Genética S.A.");
        IdaYVuelta(c(), r, &CSemenEntrada::IDEntradaSemen, [&](const CSemenEntrada& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDElemento, 7);
            EXPECT_EQ(l.Cantidad, 6);
            EXPECT_DOUBLE_EQ(l.Valor, 120);
            EXPECT_EQ(l.Restante, 2);
            EXPECT_EQ(l.IDMotivoEntrada, 3);
            EXPECT_EQ(l.IDProveedor, 5);
            EXPECT_EQ(l.Factura, r.Factura);
            EXPECT_EQ(l.Proveedor, r.Proveedor);
            EXPECT_FALSE(l.GuidSemenEntrada.isEmpty());
        });
    }
    {
        CSemenSalida r(c());
        r.Fecha = QStringLiteral("2024-03-06");
        r.IDElemento = 7, r.IDMotivoSalida = 3, r.IDCuentaKardex = 4, r.Cantidad = 1;
        r.Motivo = QStringLiteral("Ana"), r.GuidServicio = QStringLiteral("{00000000-0000-4000-8000-000000000001}");
        r.setValor(20);
        IdaYVuelta(c(), r, &CSemenSalida::IDSalidaSemen, [&](const CSemenSalida& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDElemento, 7);
            EXPECT_EQ(l.IDMotivoSalida, 3);
            EXPECT_EQ(l.IDCuentaKardex, 4);
            EXPECT_EQ(l.Cantidad, 1);
            EXPECT_EQ(l.Valor(), 20);
            // Compared with a literal because the text comes back with a trailing space that the
            // assigned "Ana" did not have.
            EXPECT_EQ(l.Motivo, QStringLiteral("Ana "));
            EXPECT_EQ(l.GuidServicio, r.GuidServicio);
            EXPECT_FALSE(l.GuidSemenSalida.isEmpty());
        });
    }
    {
        CEmbrionKardexInventario r(c());
        r.Fecha = QStringLiteral("2024-03-07");
        // No quantity to set: a row stands for one embryo, so value and links are all there is to
        // check.
        r.IDEmbrion = 7, r.IDKardexInventario = 21, r.Valor = 500;
        IdaYVuelta(c(), r, &CEmbrionKardexInventario::IDEmbrionKardexInventario,
                   [&](const CEmbrionKardexInventario& l) {
                       EXPECT_EQ(l.Fecha, r.Fecha);
                       EXPECT_EQ(l.IDEmbrion, 7);
                       EXPECT_EQ(l.IDKardexInventario, 21);
                       EXPECT_DOUBLE_EQ(l.Valor, 500);
                       EXPECT_FALSE(l.GuidEmbrionKardexInventario.isEmpty());
                   });
    }
    {
        CEmbrionKardexEntrada r(c());
        r.Fecha = QStringLiteral("2024-03-08");
        r.IDEmbrion = 7, r.IDKardexEntrada = 22, r.Valor = 300, r.IDMotivoEntrada = 3;
        r.Factura = QStringLiteral("F-3");
        IdaYVuelta(c(), r, &CEmbrionKardexEntrada::IDEmbrionKardexEntrada, [&](const CEmbrionKardexEntrada& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDEmbrion, 7);
            EXPECT_EQ(l.IDKardexEntrada, 22);
            EXPECT_DOUBLE_EQ(l.Valor, 300);
            EXPECT_EQ(l.IDMotivoEntrada, 3);
            EXPECT_EQ(l.Factura, r.Factura);
            EXPECT_FALSE(l.GuidEmbrionKardexEntrada.isEmpty());
        });
    }
    {
        CEmbrionKardexSalida r(c());
        r.Fecha = QStringLiteral("2024-03-09");
        // The motive, the account and the link to the supply exit hold 3, 4 and 23, so a mix-up
        // among these ids would be seen.
        r.IDEmbrion = 7, r.IDKardexSalida = 23, r.Valor = 300, r.IDMotivoSalida = 3, r.IDCuentaKardex = 4;
        IdaYVuelta(c(), r, &CEmbrionKardexSalida::IDEmbrionKardexSalida, [&](const CEmbrionKardexSalida& l) {
            EXPECT_EQ(l.Fecha, r.Fecha);
            EXPECT_EQ(l.IDEmbrion, 7);
            EXPECT_EQ(l.IDKardexSalida, 23);
            EXPECT_DOUBLE_EQ(l.Valor, 300);
            EXPECT_EQ(l.IDMotivoSalida, 3);
            EXPECT_EQ(l.IDCuentaKardex, 4);
            EXPECT_FALSE(l.GuidEmbrionKardexSalida.isEmpty());
        });
    }
}

}  // namespace
