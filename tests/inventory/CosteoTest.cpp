// The month's closing of the supplies, semen and embryo ledgers by next
// month's day-1 counts, its undo and the revaluation of a month's exits, on a
// farm from the template. The figures are worked by hand from the ledger's
// stock rule: a count is the opening stock of its day.
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/LibroKardex.h"

#include "core/CLoginInterno.h"
#include "core/FincaPrueba.h"
#include "core/Reloj.h"

#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

// With the clock on 2 May 2024 both March and April are over, and their closing counts, dated 1
// April and 1 May, do not lie in the future. The test that needs a month still running moves the
// clock back itself.
const QDateTime kReloj(QDate(2024, 5, 2), QTime(9, 0));

// The helpers write movements with plain SQL, so no record class checks, rounds or links them on
// the way in. A test can therefore set down any history and then look only at what the costing
// makes of it.
class Costeo : public fincaprueba::FincaTest {
public:
    Costeo() : FincaTest({kReloj, {}}) {}

protected:
    void SetUp() override
    {
        // The base set-up has to come first: parametro and elemento both write to the farm's
        // database.
        FincaTest::SetUp();
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        sal = elemento("Sal mineral");
    }
    db::Connection& c() { return fincaprueba::conexion(); }

    // The new id is read back as the highest one, which is right as long as ids grow with each
    // insert. The name is taken as UTF-8, so it may carry accents.
    qint64 elemento(const char* nombre)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"),
                        {QString::fromUtf8(nombre)});
        return finca->escalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos")).toLongLong();
    }
    // A table name cannot be bound as an SQL parameter, so it is put into the text, while the data
    // are bound. Valor is the worth of the whole row, not a unit price: 10 units with 70 are 7
    // each.
    void fila(const char* tabla, qint64 item, const char* fecha, double cantidad, double valor)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla)),
                        {item, QString::fromLatin1(fecha), cantidad, valor});
    }
    // The three tables share these columns but not their meaning: a count sets the stock anew, an
    // entry adds to it and an exit takes from it, in quantity and in value alike.
    void conteo(qint64 i, const char* f, double q, double v) { fila("InventarioKardex", i, f, q, v); }
    void entrada(qint64 i, const char* f, double q, double v) { fila("EntradasKardex", i, f, q, v); }
    void salida(qint64 i, const char* f, double q, double v) { fila("SalidasKardex", i, f, q, v); }

    // An embryo and the supply item that mirrors it.
    qint64 embrion(const char* nombre)
    {
        // The item comes first because the embryo's row stores its id. The temporary string behind
        // qPrintable lives until the call ends, so the pointer stays good inside elemento.
        const qint64 item = elemento(qPrintable(QStringLiteral("Embrion_") + QLatin1String(nombre)));
        finca->ejecutar(QStringLiteral("INSERT INTO Embrion (Nombre, IDPadre, IDMadre, IDElemento) VALUES (?, 1, 2, ?)"),
                        {QString::fromLatin1(nombre), item});
        return finca->escalar(QStringLiteral("SELECT max(IDEmbrion) FROM Embrion")).toLongLong();
    }
    // The supply link of the row stays unset, as in a count typed by hand; there is no quantity
    // because a row is one embryo.
    void filaEmbrion(const char* tabla, qint64 id, const char* fecha, double valor)
    {
        finca->ejecutar(
            QStringLiteral("INSERT INTO %1 (IDEmbrion, Fecha, Valor) VALUES (?, ?, ?)").arg(QLatin1String(tabla)),
            {id, QString::fromLatin1(fecha), valor});
    }

    // The supplies counts of a day: item → (quantity, value).
    std::map<qint64, std::pair<double, double>> conteosDel(const char* dia, const char* tabla = "InventarioKardex")
    {
        // Keyed by item, so comparing the whole map with an expected one also proves that no other
        // item has a count on that day.
        std::map<qint64, std::pair<double, double>> r;
        // date() cuts off a time of day, so a row stored with one is found under its day too.
        auto st = c().prepare(QStringLiteral("SELECT IDElemento, Cantidad, Valor FROM %1 WHERE date(Fecha) = ?")
                                  .arg(QLatin1String(tabla)));
        st.bindAll({QString::fromLatin1(dia)});
        while (st.next())
            r[st.value(0).toLongLong()] = {st.value(1).toDouble(), st.value(2).toDouble()};
        return r;
    }
    // Deleted rows leave a tombstone in RegistroEliminado under their table's name. The tests
    // compare the number before and after a step, since earlier steps may have left some.
    qint64 lapidas(const char* tabla)
    {
        return finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = ?"),
                             {QString::fromLatin1(tabla)});
    }
    // Validates an exit without saving it, so the stock stays as it was. An empty result means the
    // exit would be accepted. Its callers give the date as day/month/year, unlike the ISO dates of
    // the raw rows.
    QString errorDeSalida(qint64 item, const char* fecha, double cantidad)
    {
        CKardexSalida s(c());
        s.setIDElemento(item);
        s.Fecha = QString::fromLatin1(fecha);
        s.Cantidad = cantidad;
        s.Validar(login);
        return s.Error();
    }
    // Reports the costing's own error text and also returns the result, so that a caller can stop
    // with ASSERT_TRUE; gtest's ASSERT macros cannot be used in a function that returns a value.
    bool costear(int anio, int mes)
    {
        CKardexInventario k(c());
        const bool ok = k.GenerarCosteo(anio, mes);
        EXPECT_TRUE(ok) << qPrintable(k.Error());
        return ok;
    }

    // Rows 1 to 6 of the hand-worked table: March of "Sal mineral".
    void marzoDeLaSal()
    {
        // In: 10 + 10 + 5 = 25 units worth 50 + 70 + 40 = 160. Out: 4 + 6 + 5 = 15 units worth 24
        // + 36 + 32 = 92. The first exits go at 120 / 20 = 6.00 a unit, the last at 160 / 25 =
        // 6.40.
        conteo(sal, "2024-03-01", 10, 50);
        entrada(sal, "2024-03-05", 10, 70);
        salida(sal, "2024-03-08", 4, 24);
        salida(sal, "2024-03-20", 6, 36);
        entrada(sal, "2024-03-25", 5, 40);
        salida(sal, "2024-03-28", 5, 32);
    }

    qint64 sal = 0;
    std::shared_ptr<CLoginInterno> login = std::make_shared<CLoginInterno>();
};

using Par = std::pair<double, double>;

// ---- Closing a month ------------------------------------------------------

TEST_F(Costeo, MarzoYAbrilDeLaSalComoLaTablaHechaAMano)
{
    marzoDeLaSal();
    ASSERT_TRUE(costear(2024, 3));
    // Row 7: 10 left worth 160 − 92 = 68, not the month's rows added up.
    EXPECT_EQ(conteosDel("2024-04-01"), (std::map<qint64, Par>{{sal, {10, 68}}}));
    // In SQLite joining a NULL with || makes the whole text NULL, hence the coalesce. Nothing
    // after the bar means that the generated count names no user.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Observaciones || '|' || coalesce(Usuario, '') FROM "
                                            "InventarioKardex WHERE date(Fecha) = '2024-04-01'"))
                  .toString(),
              QStringLiteral("Costeo automático|"));
    EXPECT_EQ(LibroInsumos::FechaCierre(c()), D("2024-04-01"));
    // The closing count of 1 April shuts the days before it, so an exit on 31 March is refused
    // whatever the stock.
    EXPECT_EQ(errorDeSalida(sal, "31/03/2024", 1), QStringLiteral("La fecha de salida ingresada ya fue cerrada.\r\n"));

    salida(sal, "2024-04-03", 4, 27.20);  // row 8
    // 68 / 10 = 6.80 a unit. The exit of 4 for 27.20 keeps that price, as it leaves 40.80 for 6
    // units.
    EXPECT_DOUBLE_EQ(LibroInsumos::ValorPonderado(c(), sal, D("2024-04-03")), 6.80);
    // The day's own exit is already taken off: 10 − 4 = 6 are left, so 7 are too many. The message
    // gives the date in ISO form although it was entered as day/month/year.
    EXPECT_EQ(errorDeSalida(sal, "03/04/2024", 7),
              QStringLiteral("No puede sacar 7 unidad(es) de Sal mineral, pues hay 6 unidad(es) disponible(s) en "
                             "la fecha 2024-04-03.\r\n"));
    // By calculation 6 units worth 40.80 would remain; the typed count overrules that with 5 worth
    // 35, and April's close must start from there: 5 + 5 − 2 = 8 units and 35 + 30 − 13 = 52.
    conteo(sal, "2024-04-15", 5, 35);  // row 9, a typed count mid-month
    entrada(sal, "2024-04-20", 5, 30);
    salida(sal, "2024-04-22", 2, 13);
    ASSERT_TRUE(costear(2024, 4));
    // Row 12: the stock from the 04-15 count on, not 04-01's and 04-15's added.
    EXPECT_EQ(conteosDel("2024-05-01"), (std::map<qint64, Par>{{sal, {8, 52}}}));
    // 52 / 8 = 6.50, now taken from the new count of 1 May.
    EXPECT_DOUBLE_EQ(LibroInsumos::ValorPonderado(c(), sal, D("2024-05-01")), 6.50);
    EXPECT_EQ(LibroInsumos::FechaCierre(c()), D("2024-05-01"));
}

TEST_F(Costeo, UnInsumoSinConteoLlevaSuExistenciaNoSoloLasSalidas)
{
    // This item has never been counted, so its stock has to be built from the February entry,
    // before the month being closed.
    const qint64 vacuna = elemento("Vacuna");
    entrada(vacuna, "2024-02-12", 20, 100);
    salida(vacuna, "2024-03-10", 5, 25);
    const qint64 quieto = elemento("Quieto");  // nothing in March: no count
    entrada(quieto, "2024-02-01", 3, 3);
    ASSERT_TRUE(costear(2024, 3));
    // 20 − 5 = 15 units and 100 − 25 = 75. The map holds the vaccine alone, so the item without
    // March movements got no row.
    EXPECT_EQ(conteosDel("2024-04-01"), (std::map<qint64, Par>{{vacuna, {15, 75}}}));
    // 10 of the 15 units may go, so there is no error text; at 75 / 15 = 5 a unit they are worth
    // 50.
    EXPECT_EQ(errorDeSalida(vacuna, "05/04/2024", 10), QString());
    EXPECT_DOUBLE_EQ(LibroInsumos::ValorPonderado(c(), vacuna, D("2024-04-05")) * 10, 50.00);
}

TEST_F(Costeo, SemenPorToroYEmbrionesPorEmbrion)
{
    // Sire 12's straws.
    finca->ejecutar(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (12, '2024-03-01', 10, 200)"));
    finca->ejecutar(QStringLiteral("INSERT INTO SalidasSemen (IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (12, '2024-03-08', 3, 60)"));
    // E1 counted and gone in March, E2 bought: each mirrored in the supplies.
    const qint64 e1 = embrion("E1"), e2 = embrion("E2");
    // The helper hands back the embryo's id, not the item's, and the two numberings are
    // independent.
    const qint64 item1 = finca->escalar(QStringLiteral("SELECT IDElemento FROM Embrion WHERE IDEmbrion = ?"), {e1}).toLongLong();
    const qint64 item2 = finca->escalar(QStringLiteral("SELECT IDElemento FROM Embrion WHERE IDEmbrion = ?"), {e2}).toLongLong();
    // Each movement is written to both ledgers by hand and without a link, so the costing itself
    // has to pair an embryo's count with its supply count.
    filaEmbrion("EmbrionKardexInventario", e1, "2024-03-01", 500);
    conteo(item1, "2024-03-01", 1, 500);
    filaEmbrion("EmbrionKardexSalida", e1, "2024-03-10", 500);
    salida(item1, "2024-03-10", 1, 500);
    filaEmbrion("EmbrionKardexEntrada", e2, "2024-03-12", 300);
    entrada(item2, "2024-03-12", 1, 300);
    // A zero count of an embryo's item goes whatever its day.
    conteo(item1, "2024-02-01", 0, 0);

    ASSERT_TRUE(costear(2024, 3));
    // 10 − 3 = 7 straws and 200 − 60 = 140.
    EXPECT_EQ(conteosDel("2024-04-01", "InventarioSemen"), (std::map<qint64, Par>{{12, {7, 140}}}));
    // E1 came and went, 1 − 1 = 0, and an exhausted item gets no closing count; only E2's unit is
    // carried over.
    EXPECT_EQ(conteosDel("2024-04-01"), (std::map<qint64, Par>{{item2, {1, 300}}}));
    EXPECT_EQ(finca->contar(QStringLiteral("InventarioKardex"), QStringLiteral("IDElemento = ? AND Cantidad = 0"),
                            {item1}),
              0);
    // The LEFT JOIN keeps an embryo count whose link is missing: it would show as item 0 in the
    // check below instead of vanishing from the result.
    auto st = c().prepare(QStringLiteral("SELECT e.IDEmbrion, e.Valor, k.IDElemento FROM EmbrionKardexInventario e "
                                         "LEFT JOIN InventarioKardex k ON k.IDInventarioKardex = e.IDKardexInventario "
                                         "WHERE date(e.Fecha) = '2024-04-01'"));
    st.bindAll({});
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toLongLong(), e2);
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 300);
    EXPECT_EQ(st.value(2).toLongLong(), item2);
    EXPECT_FALSE(st.next());
    // E1's March count, typed without its link, now names its supply count of that day.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT k.IDElemento FROM EmbrionKardexInventario e JOIN InventarioKardex k "
                                            "ON k.IDInventarioKardex = e.IDKardexInventario "
                                            "WHERE e.IDEmbrion = ? AND date(e.Fecha) = '2024-03-01'"),
                             {e1})
                  .toLongLong(),
              item1);
}

TEST_F(Costeo, CostearDeNuevoReemplazaSoloElDiaUnoYUnMesEnCursoTambienSeCostea)
{
    marzoDeLaSal();
    finca->ejecutar(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (12, '2024-03-01', 10, 200)"));
    ASSERT_TRUE(costear(2024, 3));
    // Kept to recognise this very row among the tombstones after the second costing.
    const QString guid = finca->escalar(QStringLiteral("SELECT GuidKardexInventario FROM InventarioKardex "
                                                       "WHERE date(Fecha) = '2024-04-01'")).toString();
    // Neither this exit nor the count after it belongs to March, so costing March again must give
    // the same 10 units worth 68.
    salida(sal, "2024-04-03", 4, 27.20);
    conteo(sal, "2024-04-15", 5, 35);
    const qint64 antes = lapidas("InventarioKardex"), antesSemen = lapidas("InventarioSemen");

    ASSERT_TRUE(costear(2024, 3));
    EXPECT_EQ(conteosDel("2024-04-01"), (std::map<qint64, Par>{{sal, {10, 68}}}));
    EXPECT_EQ(conteosDel("2024-04-15"), (std::map<qint64, Par>{{sal, {5, 35}}}));
    // One closing row was replaced in each ledger, so each gains exactly one tombstone; a second
    // one here would mean that the typed count of 15 April had gone too.
    EXPECT_EQ(lapidas("InventarioKardex"), antes + 1);
    EXPECT_EQ(lapidas("InventarioSemen"), antesSemen + 1);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);

    // On 2024-04-20 April is still running: nothing stops its costing.
    Reloj::Fijar(QDateTime(QDate(2024, 4, 20), QTime(9, 0)));
    // April closes from the count of the 15th: 5 + 5 = 10 units worth 35 + 30 = 65. The exit of 3
    // April lies before that count and no longer matters.
    entrada(sal, "2024-04-20", 5, 30);
    CKardexInventario k(c());
    EXPECT_TRUE(k.GenerarCosteo(2024, 4));
    EXPECT_EQ(k.Error(), QString());
    EXPECT_EQ(conteosDel("2024-05-01"), (std::map<qint64, Par>{{sal, {10, 65}}}));
    // The sire had no movement in April, but its count of 1 April is enough for it to be carried
    // on to 1 May.
    EXPECT_EQ(finca->contar(QStringLiteral("InventarioSemen"), QStringLiteral("date(Fecha) = '2024-05-01'")), 1);
}

TEST_F(Costeo, UnFalloEnElPasoDeEmbrionesDejaLaFincaComoEstaba)
{
    marzoDeLaSal();
    finca->ejecutar(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (12, '2024-03-01', 10, 200)"));
    // The snapshot below needs a row in each of the three ledgers: group_concat over no rows is
    // NULL, and one NULL would make the whole text NULL and every comparison empty.
    const qint64 e2 = embrion("E2");
    filaEmbrion("EmbrionKardexEntrada", e2, "2024-03-12", 300);
    ASSERT_TRUE(costear(2024, 3));
    // The GUIDs are part of the text, so a row deleted and written again with equal figures still
    // shows as a change; the tombstone count shows deletions that were not undone.
    const auto fotografia = [&] {
        return finca->escalar(QStringLiteral(
                   "SELECT (SELECT group_concat(GuidKardexInventario || Cantidad || Valor) FROM InventarioKardex) || "
                   "(SELECT group_concat(GuidInventarioSemen || Cantidad) FROM InventarioSemen) || "
                   "(SELECT group_concat(GuidEmbrionKardexInventario) FROM EmbrionKardexInventario) || "
                   "(SELECT count(*) FROM RegistroEliminado)"))
            .toString();
    };
    salida(sal, "2024-03-30", 1, 6.40);  // the re-costing would change the supplies count
    const QString antes = fotografia();
    // RAISE(ABORT) undoes only the failing statement. Whatever the run has already written
    // elsewhere must be taken back by its own rollback, which is what the snapshot checks.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON EmbrionKardexInventario "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    CKardexInventario k(c());
    EXPECT_FALSE(k.GenerarCosteo(2024, 3));
    EXPECT_EQ(k.Error(), QStringLiteral("No se pudo generar el costeo."));
    EXPECT_EQ(fotografia(), antes);
    // The loop below creates its triggers under the same name, so this one must go first.
    finca->ejecutar(QStringLiteral("DROP TRIGGER falla"));

    // Each ledger's step fails under its own name, and the run writes nothing.
    const struct {
        const char* tabla;
        const char* trampa;
    } casos[] = {{"InventarioKardex", "GenerarInventarioKardexSiguiente"},
                 {"InventarioSemen", "GenerarInventarioSemenSiguiente"},
                 {"EmbrionKardexInventario", "GenerarInventarioEmbrionSiguiente"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.trampa);
        finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                            .arg(QLatin1String(caso.tabla)));
        TrampaEscuchada trampa({Dialogos::vbAbort});
        CKardexInventario otra(c());
        EXPECT_FALSE(otra.GenerarCosteo(2024, 3));
        // The list holds a single entry: the failure is reported by the step where it happened and
        // not once more by the costing that called it.
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CKardexInventario.") + QLatin1String(caso.trampa)});
        // The handler's row outlives the rollback.
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QLatin1String(caso.trampa));
        // The error log is not part of the snapshot, so the row kept there does not disturb the
        // comparison.
        EXPECT_EQ(fotografia(), antes);
        finca->ejecutar(QStringLiteral("DROP TRIGGER falla"));
    }
}

// ---- The undo ---------------------------------------------------------------

TEST_F(Costeo, DeshacerQuitaCadaVezTodosLosConteosDelUltimoMes)
{
    marzoDeLaSal();
    finca->ejecutar(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (12, '2024-03-01', 10, 200)"));
    const qint64 e2 = embrion("E2");
    filaEmbrion("EmbrionKardexEntrada", e2, "2024-03-12", 300);
    ASSERT_TRUE(costear(2024, 3));
    conteo(sal, "2024-04-15", 5, 35);
    ASSERT_TRUE(costear(2024, 4));
    // At this point there are four supply counts (1 March, 1 April, 15 April, 1 May), three of
    // semen and two of embryos.
    ASSERT_EQ(LibroInsumos::FechaCierre(c()), D("2024-05-01"));

    struct Paso {
        QDate cierre;
        qint64 insumos, semen, embriones;  // rows left in each ledger's counts
    };
    // After the first undo the count of 15 April is still there, yet the closing date is 1 April:
    // a count in mid-month does not close anything. 1899-12-30 is the date given when no closing
    // is left.
    const Paso pasos[] = {
        {D("2024-04-01"), 3, 2, 1},     // the 05-01 counts go
        {D("2024-03-01"), 1, 1, 0},     // then 04-01 and the typed 04-15
        {D("1899-12-30"), 0, 0, 0},     // then March's own count
        {D("1899-12-30"), 0, 0, 0},     // nothing left: nothing happens
    };
    for (const Paso& p : pasos) {
        const qint64 lapidasAntes = finca->contar(QStringLiteral("RegistroEliminado"));
        const qint64 filasAntes = finca->contar(QStringLiteral("InventarioKardex")) +
                                  finca->contar(QStringLiteral("InventarioSemen")) +
                                  finca->contar(QStringLiteral("EmbrionKardexInventario"));
        CKardexInventario k(c());
        // The last round has nothing to undo and must still report success.
        EXPECT_TRUE(k.EliminarUltimoCosteo()) << qPrintable(k.Error());
        SCOPED_TRACE(p.cierre.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(LibroInsumos::FechaCierre(c()), p.cierre);
        EXPECT_EQ(finca->contar(QStringLiteral("InventarioKardex")), p.insumos);
        EXPECT_EQ(finca->contar(QStringLiteral("InventarioSemen")), p.semen);
        EXPECT_EQ(finca->contar(QStringLiteral("EmbrionKardexInventario")), p.embriones);
        // Each row that goes must leave one tombstone. First round: 9 − 3 − 2 − 1 = 3 rows;
        // second: 6 − 1 − 1 − 0 = 4, the typed count among them.
        const qint64 borradas = filasAntes - p.insumos - p.semen - p.embriones;
        EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), lapidasAntes + borradas);
    }
}

// ---- Revaluing a month's exits ---------------------------------------------

TEST_F(Costeo, CostearSalidasValoraLasDelMesAlValorUnitarioDelMes)
{
    marzoDeLaSal();
    const qint64 vacuna = elemento("Vacuna");
    entrada(vacuna, "2024-02-12", 20, 100);
    salida(vacuna, "2024-03-10", 5, 25);
    salida(sal, "2024-04-02", 1, 9);  // another month's exit
    CKardexInventario k(c());
    // March's exits of salt become 25.60, 38.40 and 32, so the first two change from 24 and 36.
    // The April exit keeps its 9, and the vaccine its 25, having no March price to be valued at.
    EXPECT_TRUE(k.CostearSalidas(2024, 3));
    // The salt was created in SetUp and so has the lower id: its four exits come first by date,
    // then the vaccine's.
    auto st = c().prepare(QStringLiteral("SELECT Valor FROM SalidasKardex ORDER BY IDElemento, Fecha"));
    st.bindAll({});
    std::vector<double> valores;
    while (st.next())
        valores.push_back(st.value(0).toDouble());
    // 160 / 25 = 6.40 a unit; the vaccine had no count or entry in March.
    const std::vector<double> esperados{4 * 6.40, 6 * 6.40, 5 * 6.40, 9, 25};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(valores.size(), esperados.size());
    for (size_t i = 0; i < valores.size(); ++i)
        EXPECT_NEAR(valores[i], esperados[i], 1e-9) << i;
}

}  // namespace
