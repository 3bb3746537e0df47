// The semen windows' logic without a screen: the rows a date shows in each
// mode, the row check, the straws available for a row, the owners' writes
// of the grid rows and a straw sire made from a typed name, on a real farm
// file made from the template.
#include "inventory/CSemenEntrada.h"
#include "inventory/CSemenInventario.h"
#include "inventory/CSemenSalida.h"
#include "inventory/MovimientoSemen.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using fincaprueba::D;
namespace ms = MovimientoSemen;

namespace {

// Runs the semen windows' rules against a freshly seeded farm file, with no window open. Each test
// starts from four straw sires and a small set of counts, entries and exits, then asks the
// MovimientoSemen functions or the row owners for a result and compares it with figures worked out
// from that set. Some tests add rows through the raw insert helper, which goes round the owners'
// checks, while the write tests go through the owners themselves. Changing a seeded quantity or
// date therefore shifts the expected values in several tests at once.
class MovimientoSemenTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the inserts below already run on its farm.
        FincaTest::SetUp();
        // Toro D gets no movement of any kind, so it shows that a sire is listed by what it is and
        // not by having stock.
        for (const char* nombre : {"Toro A", "Toro B", "Toro C", "Toro D"}) {
            finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla, Rep, Presente) VALUES (?, 0, -1, -1, 0)"),
                            {QString::fromUtf8(nombre)});
        }
        // The ids are looked up by name, so the tests do not depend on the numbers the template's
        // table hands out.
        a = id("Toro A");
        b = id("Toro B");
        c_ = id("Toro C");
        // The fixture the windows' walks type.
        fila("InventarioSemen", a, "2024-05-01", 10);
        fila("InventarioSemen", b, "2024-05-01", 4);
        fila("InventarioSemen", b, "2024-05-20", 2);
        fila("EntradasSemen", c_, "2024-05-02", 3);
        fila("EntradasSemen", a, "2024-05-03", 5);
        fila("SalidasSemen", a, "2024-05-04", 4);
        fila("SalidasSemen", b, "2024-05-06", 1);
        fila("SalidasSemen", c_, "2024-05-09", 1);
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    qint64 id(const char* nombre)
    {
        return finca->escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {QString::fromUtf8(nombre)})
            .toLongLong();
    }
    // Writes straight to the table, past the owners and their checks, which is how a test can
    // store a quantity such as 1.504. The table name is spliced into the text because a bound
    // parameter cannot stand for a table.
    void fila(const char* tabla, qint64 toro, const char* fecha, double cantidad)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad) VALUES (?, ?, ?)").arg(QLatin1String(tabla)),
                        {toro, D(fecha), cantidad});
    }
    // (date, sire, quantity) of each row the mode shows for `d`, in its order.
    QStringList filas(ms::Modo modo, const QDate& d, const QString& orden = {})
    {
        // Runs the very text and parameters that Periodo returns, so the tests check the rows the
        // query gives and not just its wording.
        const ms::Consulta q = ms::Periodo(modo, d, orden);
        auto st = c().prepare(q.sql);
        st.bindAll(q.params);
        QStringList r;
        // Column 2 is left out of the text; the quantity is column 3. The quantity is read as a
        // whole number, so a fraction would not show here.
        while (st.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(st.value(0).toDate().toString(Qt::ISODate))
                     .arg(st.value(1).toLongLong())
                     .arg(st.value(3).toLongLong());
        return r;
    }
    qint64 a = 0, b = 0, c_ = 0;
};

TEST_F(MovimientoSemenTest, LosConteosMuestranElUltimoDiaContadoHastaLaFecha)
{
    // Builds the same "date sire quantity" text as filas, so that the two can be compared as
    // strings.
    const auto r = [&](qint64 t, int q, const char* f) { return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(f)).arg(t).arg(q); };
    // The last counted day up to 10 May is 1 May, with both sires on it; sorted by quantity, B's 4
    // comes before A's 10.
    EXPECT_EQ(filas(ms::Modo::Inventario, D("2024-05-10"), QStringLiteral("Cantidad")),
              (QStringList{r(b, 4, "2024-05-01"), r(a, 10, "2024-05-01")}));
    // The day is chosen across the sires, not for each one: B's count of 20 May hides A's of 1
    // May. Disponible works the other way, sire by sire.
    EXPECT_EQ(filas(ms::Modo::Inventario, D("2024-05-31")), QStringList{r(b, 2, "2024-05-20")});
    // The date asked for is itself included.
    EXPECT_EQ(filas(ms::Modo::Inventario, D("2024-05-20")), QStringList{r(b, 2, "2024-05-20")});
    // Before the first count there is no day to show, and the list is empty rather than an error.
    EXPECT_TRUE(filas(ms::Modo::Inventario, D("2024-04-30")).isEmpty());
}

TEST_F(MovimientoSemenTest, EntradasYSalidasVanDeUnMesAntesHastaLaFecha)
{
    // These dates sit on both sides of the month's edges. For 30 April the row of 29 March is out
    // and that of 30 March is in; for 31 March, 28 February is out and the 29th is in.
    fila("EntradasSemen", a, "2024-03-29", 1);
    fila("EntradasSemen", a, "2024-03-30", 2);
    fila("EntradasSemen", a, "2024-04-30", 7);
    fila("EntradasSemen", a, "2024-02-29", 9);
    fila("EntradasSemen", a, "2024-02-28", 8);
    const struct {
        const char* dia;
        QList<int> cantidades;  // by quantity
    } casos[] = {
        {"2024-04-30", {2, 7}},        // 30 March to 30 April
        {"2024-03-31", {1, 2, 9}},     // from 29 February in a leap year
        {"2024-05-31", {3, 5, 7}},   // from 30 April
    };
    for (const auto& caso : casos) {
        QList<int> vistas;
        // Sorting by quantity gives a fixed order to compare; the third word of each text is the
        // quantity.
        for (const QString& f : filas(ms::Modo::Entradas, D(caso.dia), QStringLiteral("Cantidad")))
            vistas << f.section(u' ', 2).toInt();
        EXPECT_EQ(vistas, caso.cantidades) << caso.dia;
    }
    // The exits of 4, 6 and 9 May all fall between 30 April and 31 May.
    EXPECT_EQ(filas(ms::Modo::Salidas, D("2024-05-31"), QStringLiteral("Fecha")).size(), 3);
    // Only a grid field sorts: anything else leaves the text as it is.
    EXPECT_FALSE(ms::Periodo(ms::Modo::Salidas, D("2024-05-31"), QStringLiteral("1; DROP TABLE x")).sql.contains(u"ORDER"));
    // The field is matched whatever its case and written with the column's own spelling.
    EXPECT_TRUE(ms::Periodo(ms::Modo::Salidas, D("2024-05-31"), QStringLiteral("motivo")).sql.endsWith(u"ORDER BY Motivo"));
}

TEST_F(MovimientoSemenTest, LaRevisionDeLaFilaDaElPrimerFalloConSuColumna)
{
    // The checks run in the order date, sire, quantity: the row with all three blank reports the
    // date alone. Zero is a valid quantity, while a negative, a fraction with either separator, a
    // blank or a word is not. A date must exist in the calendar, so 31/02/2024 counts as no date.
    const struct {
        const char *fecha, *elemento, *cantidad;
        int columna;  // -1 passes
        QString mensaje;
    } casos[] = {
        {"", "Toro A", "1", 0, ms::kSinFecha},
        {"31/02/2024", "Toro A", "1", 0, ms::kSinFecha},
        {"10/05/2024", "", "1", 1, ms::kSinElemento},
        {"", "", "", 0, ms::kSinFecha},
        {"10/05/2024", "Toro A", "-1", 3, ms::kCantidadMala},
        {"10/05/2024", "Toro A", "2.5", 3, ms::kCantidadMala},
        {"10/05/2024", "Toro A", "2,5", 3, ms::kCantidadMala},
        {"10/05/2024", "Toro A", "", 3, ms::kCantidadMala},
        {"10/05/2024", "Toro A", "tres", 3, ms::kCantidadMala},
        {"10/05/2024", "Toro A", "0", -1, {}},
        {"10-may-2024", "Toro A", "15", -1, {}},
    };
    for (const auto& caso : casos) {
        const auto f = ms::RevisarFila(QString::fromUtf8(caso.fecha), QString::fromUtf8(caso.elemento),
                                       QString::fromUtf8(caso.cantidad));
        SCOPED_TRACE(std::string(caso.fecha) + "|" + caso.elemento + "|" + caso.cantidad);
        if (caso.columna < 0) {
            EXPECT_FALSE(f.has_value());
            continue;
        }
        // Stops here when the row passed unexpectedly, since the lines below read through the
        // optional.
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->columna, caso.columna);
        EXPECT_EQ(f->mensaje, caso.mensaje);
    }
}

TEST_F(MovimientoSemenTest, LasPajillasDisponiblesSonLasDelPropioToro)
{
    // B counted on 20 May does not hide A's own count of 1 May.
    const struct {
        // A sire's stock is its own last count up to the day, plus later entries, less later
        // exits. For A on 10 May that is 10 + 5 - 4 = 11. B on 10 May has 4 - 1 = 3, but on 31 May
        // the count of 2 replaces what came before it. C was never counted, so its movements alone
        // give 3 - 1 = 2.
        qint64 toro;
        const char* dia;
        qint64 disponibles;
    } casos[] = {{a, "2024-05-10", 11}, {a, "2024-05-25", 11}, {c_, "2024-05-31", 2}, {b, "2024-05-31", 2},
                 {b, "2024-05-10", 3},  {a, "2024-04-30", 0}};
    for (const auto& caso : casos) {
        EXPECT_EQ(ms::Disponible(c(), caso.toro, D(caso.dia)), caso.disponibles) << caso.toro << " " << caso.dia;
        CSemenInventario i(c());
        // The inventory owner must give the same figure for the same sire and day, so a change to
        // either calculation has to be made in both.
        EXPECT_EQ(ms::Disponible(c(), caso.toro, D(caso.dia)), qint64(i.ObtenerExistenciasSemenPorFecha(caso.toro, D(caso.dia))));
    }
    // 9.496 straws are taken to the whole number once: 9, not 9.5 and then 10.
    fila("SalidasSemen", a, "2024-05-12", 1.504);
    EXPECT_EQ(ms::Disponible(c(), a, D("2024-05-25")), 9);
}

TEST_F(MovimientoSemenTest, LasPajillasDeLaListaVanPorNombre)
{
    // Aurora is not a straw sire and would sort first by name, so a missing filter shows at once.
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla) VALUES ('Aurora', -1, 0)"));
    QStringList nombres;
    for (const auto& p : ms::Pajillas(c()))
        nombres << p.nombre;
    EXPECT_EQ(nombres, (QStringList{"Toro A", "Toro B", "Toro C", "Toro D"}));
}

TEST_F(MovimientoSemenTest, LasFilasDeLaRejillaSeGuardanSelladasYBorranConLapida)
{
    CSemenSalida::Filas salidas;
    // The returned value is the new row's _rowid_, which the reads and the delete below use to
    // find it.
    const qint64 fila = salidas.insertRow(c(), QStringLiteral("SalidasSemen"),
                                          {{QStringLiteral("Fecha"), D("2024-06-02")},
                                           {QStringLiteral("IDElemento"), a},
                                           {QStringLiteral("Motivo"), QStringLiteral("Ana")},
                                           {QStringLiteral("Cantidad"), 15}});
    const auto valor = [&](const char* col) {
        return finca->escalar(QStringLiteral("SELECT %1 FROM SalidasSemen WHERE _rowid_ = ?").arg(QLatin1String(col)), {fila});
    };
    // The fields handed in include neither the guid nor the two stamps, so finding them filled
    // shows that the write added them.
    EXPECT_FALSE(valor("GuidSemenSalida").toString().isEmpty());
    EXPECT_FALSE(valor("Creado").isNull());
    EXPECT_FALSE(valor("Modificado").isNull());
    EXPECT_EQ(valor("Motivo").toString(), QStringLiteral("Ana"));  // as typed, no blank added
    // Read before the delete, because the row that holds it is gone afterwards and the tombstone
    // is looked up by this guid.
    const QString guid = valor("GuidSemenSalida").toString();
    salidas.deleteRow(c(), QStringLiteral("SalidasSemen"), fila);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'SalidasSemen' AND GuidRegistro = ?"),
                            {guid}),
              1);

    // Counts and entries go the same road.
    CSemenInventario::Filas conteos;
    CSemenEntrada::Filas entradas;
    // The casts give the list one element type, as the two owners are different classes. Going
    // through the base also takes each table name from its owner, and the quantity of 0 shows that
    // an empty count is accepted.
    for (PropietarioFilas* o : {static_cast<PropietarioFilas*>(&conteos), static_cast<PropietarioFilas*>(&entradas)}) {
        const qint64 n = o->insertRow(c(), o->Tabla(),
                                      {{QStringLiteral("Fecha"), D("2024-06-01")}, {QStringLiteral("IDElemento"), b},
                                       {QStringLiteral("Cantidad"), 0}});
        EXPECT_FALSE(finca->escalar(QStringLiteral("SELECT Creado FROM %1 WHERE _rowid_ = ?").arg(o->Tabla()), {n}).isNull());
    }
}

TEST_F(MovimientoSemenTest, LosDuenosRechazanLoQueLaVentanaNoDejaPasar)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla) VALUES (90, 'Aurora', -1, 0)"));
    CSemenEntrada::Filas entradas;
    // The owner repeats the window's row check and adds one of its own: the id must belong to a
    // straw sire, which Aurora's 90 does not.
    const struct {
        QVariant toro, cantidad;
        QString mensaje;
    } casos[] = {
        {90, 1, ms::kSinElemento},         // not a straw sire
        {QVariant(), 1, ms::kSinElemento},
        {a, -1, ms::kCantidadMala},
        {a, 2.5, ms::kCantidadMala},
    };
    for (const auto& caso : casos) {
        try {
            entradas.insertRow(c(), QStringLiteral("EntradasSemen"),
                               {{QStringLiteral("Fecha"), D("2024-06-01")}, {QStringLiteral("IDElemento"), caso.toro},
                                {QStringLiteral("Cantidad"), caso.cantidad}});
            // Reached only when the insert did not throw, that is, when the owner let a bad row
            // through.
            ADD_FAILURE() << caso.mensaje.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, caso.mensaje);
        }
    }
    // The two entries are the fixture's own; no refused row was left behind.
    EXPECT_EQ(finca->contar(QStringLiteral("EntradasSemen")), 2);

    // A service's straw goes with its service.
    finca->ejecutar(QStringLiteral("UPDATE SalidasSemen SET GuidServicio = '{ABC}' WHERE IDElemento = ?"), {c_});
    // C has a single exit in the fixture, so this finds exactly the row just tied to a service.
    const qint64 fila = finca->escalar(QStringLiteral("SELECT _rowid_ FROM SalidasSemen WHERE IDElemento = ?"), {c_}).toLongLong();
    CSemenSalida::Filas salidas;
    try {
        salidas.deleteRow(c(), QStringLiteral("SalidasSemen"), fila);
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description, QStringLiteral("Esta salida corresponde a un servicio; elimínela desde el servicio."));
    }
    // A refused delete must leave both sides untouched: the exit stays and no tombstone is
    // written.
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasSemen"), QStringLiteral("IDElemento = ?"), {c_}), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 0);
}

TEST_F(MovimientoSemenTest, UnNombreNuevoEsUnToroDePajillaConSuElementoDeSemen)
{
    // The new sire's farm entry date comes from this clock, so fixing it makes the expected
    // 2024-06-15 hold on any day.
    Reloj::Fijar(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    const auto nuevo = ms::CrearPajilla(c(), QStringLiteral("Toro E"), QStringLiteral("grdSemen_ValueItemError"),
                                       QStringLiteral("frmSemenInventario"));
    // Released before the first ASSERT, whose failure would leave the test with the clock still
    // fixed.
    Reloj::Liberar();
    ASSERT_TRUE(nuevo.has_value());
    // In SQL a NULL in any part makes the whole joined text NULL, so this one comparison also
    // shows that each column was filled.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Sexo || '|' || EsPajilla || '|' || Rep || '|' || Presente || '|' || "
                                            "date(FechaIngresoGranja) FROM Animales WHERE IDAnimal = ? AND Nombre = 'Toro E'"),
                             {*nuevo})
                  .toString(),
              QStringLiteral("0|-1|-1|0|2024-06-15"));
    // The semen item's description is the sire's id written as text, not its name.
    EXPECT_EQ(finca->contar(QStringLiteral("ListaSemen"), QStringLiteral("IDElemento = ? AND Descripcion = ?"),
                            {*nuevo, QString::number(*nuevo)}),
              1);
    EXPECT_FALSE(finca->escalar(QStringLiteral("SELECT GuidListaSemen FROM ListaSemen")).toString().isEmpty());
}

// The typed name is the sire's as typed: blanks at its edges are kept, so a
// name that differs from a listed sire only by them is another sire.
TEST_F(MovimientoSemenTest, ElToroDePajillaLlevaElNombreComoSeEscribio)
{
    for (const char* nombre : {" Toro F", "Toro G  ", "  Toro H  "}) {
        SCOPED_TRACE(nombre);
        const auto nuevo = ms::CrearPajilla(c(), QString::fromUtf8(nombre), QStringLiteral("grdSemen_ValueItemError"),
                                           QStringLiteral("frmSemenEntradas"));
        ASSERT_TRUE(nuevo.has_value());
        // Looked up by id, so a trimmed name shows as a difference instead of as a row not found.
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {*nuevo}).toString(),
                  QString::fromUtf8(nombre));
    }
}

}  // namespace
