// The semen ledger per straw sire and its mirror in the supplies ledger: the
// stock and value rules, a service's straw made, rewritten and deleted with
// its supply exit, and the supplies windows' deletions.
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CSemenEntrada.h"
#include "inventory/CSemenInventario.h"
#include "inventory/CSemenSalida.h"
#include "inventory/basKardexSemen.h"

#include "animals/FichaAnimal.h"

#include "core/CListaPreventiva.h"
#include "core/DialogService.h"
#include "core/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <functional>

using fincaprueba::D;

namespace {

// The same identifier in two spellings, wrapped and bare. Services may arrive with the wrapped
// one, while the ledger rows store the bare one, so tests pass the first and look for the second.
const QString kGuidDao = QStringLiteral("{guid {6F1A2B3C-1111-4222-8333-444455556666}}");
const QString kGuid = QStringLiteral("{6F1A2B3C-1111-4222-8333-444455556666}");

// Gives each test one straw sire, R12, and his supplies item, Semen_R12, with both ledger
// parameters on. No number joins the two rows: the bridge gets from one to the other through the
// item's text.
class Semen : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        basKardexSemen::ReiniciarLoginKardex();
        parametro(QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        toro = animal(QStringLiteral("R12"), true);
        item = elemento(QStringLiteral("Semen_R12"));
    }
    void TearDown() override
    {
        // The installed pointer is to a member of this fixture, so it is cleared before the member
        // is destroyed.
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // The flag is stored as -1 for true and 0 for false. The new number is read back as the
    // highest one, which holds because nothing else inserts between the two statements.
    qint64 animal(const QString& nombre, bool pajilla)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla) VALUES (?, 0, ?)"),
                        {nombre, pajilla ? -1 : 0});
        return finca->escalar(QStringLiteral("SELECT max(IDAnimal) FROM Animales")).toLongLong();
    }
    qint64 elemento(const QString& texto)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {texto});
        return finca->escalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos")).toLongLong();
    }
    // Serves the count, entry and exit tables that share these four columns. The table name is put
    // into the text because SQL cannot bind one. IDElemento changes its meaning with the table:
    // pass the animal's number for the semen tables and the supplies item's number for
    // InventarioKardex.
    void fila(const char* tabla, qint64 id, const char* fecha, double cantidad, double valor = 0)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla)),
                        {id, QString::fromLatin1(fecha), cantidad, valor});
    }
    qint64 n(const QString& tabla, const QString& donde = QStringLiteral("1")) { return finca->contar(tabla, donde); }
    // Counts the tombstones that deletions from one table have left.
    qint64 lapidas(const char* tabla)
    {
        return n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = '%1'").arg(QLatin1String(tabla)));
    }
    // Saves a service's straw under reason 9 and account 1. The guid goes in and out: a wrapped
    // one comes back bare. False means a failure; a refused exit still answers true, so tests for
    // refusals must look at the rows and messages as well.
    bool servicio(qint64 idToro, const char* dia, QString& guid)
    {
        CSemenSalida s(c());
        return s.ActualizarInsumoSemen(idToro, D(dia), QStringLiteral("Juan"), 9, 1, guid);
    }

    Dialogos::ScriptedDialogService dialogos;
    qint64 toro = 0;
    qint64 item = 0;
};

TEST_F(Semen, ExistenciasYValorDeUnToroDePajilla)
{
    // R12 has a count, an entry and an exit on the same day, then a later entry and a second
    // count. R13 has two counts on one day that add up to -1.
    fila("InventarioSemen", toro, "2024-03-01", 10, 50);
    fila("EntradasSemen", toro, "2024-03-01", 5, 45);
    fila("SalidasSemen", toro, "2024-03-01", 3);
    fila("EntradasSemen", toro, "2024-03-05", 5, 25);
    fila("InventarioSemen", toro, "2024-03-20", 4, 4);
    const qint64 otro = animal(QStringLiteral("R13"), true);
    fila("InventarioSemen", otro, "2024-03-01", -2, 30);
    fila("InventarioSemen", otro, "2024-03-01", 1, 30);
    fila("SalidasSemen", otro, "2024-03-02", 4);

    // Stock is the latest count plus entries less exits, the count's own day included: 10 + 5 - 3
    // = 12. The value divides what came in by its units and ignores exits: (50 + 45) / 15 = 6.33,
    // rounded to two decimals. For R13 the total of -1 counts as 0, and the exit of 4 leaves -4.
    const struct {
        qint64 toro;
        const char* dia;
        double existencias;
        double valor;
    } casos[] = {
        {toro, "2024-03-01", 12, 6.33},  // count, entry and exit of the count day
        {toro, "2024-03-10", 17, 6},     // (50 + 45 + 25) / 20
        {toro, "2024-02-28", 0, 0},      // before any row
        {toro, "2024-03-20", 4, 1},      // a later count starts again
        {otro, "2024-03-05", -4, 0},     // a negative count total counts 0; a stock below 0 stays
    };
    for (const auto& caso : casos) {
        CSemenInventario i(c());
        CSemenSalida s(c());
        EXPECT_DOUBLE_EQ(i.ObtenerExistenciasSemenPorFecha(caso.toro, D(caso.dia)), caso.existencias) << caso.dia;
        EXPECT_DOUBLE_EQ(s.ObtenerValorPonderadoEnFecha(caso.toro, D(caso.dia)), caso.valor) << caso.dia;
    }
    CSemenInventario i(c());
    // The 19th falls before the second count, so the first one answers. A date before every count
    // has none.
    EXPECT_EQ(i.ObtenerFechaInventarioPorElemento(toro, D("2024-03-19")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(i.ObtenerFechaInventarioPorElemento(toro, D("2024-02-19")), QString());
}

// A failed stock query is logged under the class and the query's own name;
// the count's row work under the table's module; each answers its nothing
// and reports step 1.
TEST_F(Semen, UnaConsultaFallidaSeRegistraConSuClaseYSuNombre)
{
    // With this row there, a working query would answer 10 units and a date, so the empty answers
    // below can only come from the refused read.
    fila("InventarioSemen", toro, "2024-03-01", 10, 50);
    CSemenInventario i(c());
    const struct {
        const char* informado;
        std::function<bool()> nada;
    } casos[] = {
        {"CSemenInventario.ObtenerExistenciasSemenPorFecha",
         [&] { return i.ObtenerExistenciasSemenPorFecha(toro, D("2024-03-05")) == 0; }},
        {"CSemenInventario.ObtenerValorYCantidadInventarioPorFecha",
         [&] { return i.ObtenerValorYCantidadInventarioPorFecha(toro, D("2024-03-05")).Cantidad == 0; }},
        {"CSemenInventario.ObtenerFechaInventarioPorElemento",
         [&] { return i.ObtenerFechaInventarioPorElemento(toro, D("2024-03-05")).isEmpty(); }},
        {"CINVENTARIOSEMEN.Init", [&] {
             i.Init(1);
             return i.IDInventarioSemen == 0;
         }},
    };
    for (const auto& caso : casos) {
        // Each failure opens an error box that needs an answer, so one abort is queued per case,
        // before the read is refused.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        // Reads of the table are refused only while this object lives. Declared inside the loop,
        // it gives each case its own list of reported names.
        fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("InventarioSemen"));
        EXPECT_TRUE(caso.nada()) << caso.informado;
        // Comparing the whole list also checks that the failure is reported once; a second report
        // from an outer method would fail here.
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(caso.informado)});
        // Every trap of the count reports step 1.
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 1)
            << caso.informado;
    }
}

// An exit's load that fails is logged under the load's own name.
TEST_F(Semen, UnaSalidaQueNoSePudoCargarSeRegistraConSuNombre)
{
    const struct {
        const char* informado;
        std::function<void(CSemenSalida&)> cargar;
    } casos[] = {
        {"CSemenSalida.Init", [](CSemenSalida& s) { s.Init(1); }},
        {"CSemenSalida.InitByGuidServicio",
         [](CSemenSalida& s) { s.InitByGuidServicio(QStringLiteral("{00000000-0000-4000-8000-000000000001}")); }},
    };
    // The exit is a new object in each case, so a number of 0 after the load shows that the failed
    // read filled in nothing.
    for (const auto& caso : casos) {
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        CSemenSalida s(c());
        fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("SalidasSemen"));
        caso.cargar(s);
        EXPECT_EQ(s.IDSalidaSemen, 0) << caso.informado;
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(caso.informado)});
    }
}

TEST_F(Semen, ValorEnterosYMotivoConUnBlanco)
{
    // The two halves tell rounding to the even number from rounding up: 6.5 reads as 6 and 7.5 as
    // 8, where rounding up would give 7 and 8.
    finca->ejecutar(QStringLiteral("INSERT INTO SalidasSemen (IDSalidaSemen, IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (1, ?, '2024-03-02', 1, 6.5), (2, ?, '2024-03-02', 1, 7.5)"),
                    {toro, toro});
    CSemenSalida a(c()), b(c());
    a.Init(1);
    b.Init(2);
    EXPECT_EQ(a.Valor(), 6);
    EXPECT_EQ(b.Valor(), 8);
    ASSERT_TRUE(a.Guardar()) << qPrintable(a.Error());
    // Only the reading is rounded. Saving writes the amount as it was loaded, so loading and
    // saving an exit does not turn 6.5 into 6.
    EXPECT_DOUBLE_EQ(
        finca->escalar(QStringLiteral("SELECT Valor FROM SalidasSemen WHERE IDSalidaSemen = 1")).toDouble(), 6.5);
    // The row was inserted without a reason, and saving it stores a single blank.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Motivo FROM SalidasSemen WHERE IDSalidaSemen = 1")).toString(),
              QStringLiteral(" "));
    CSemenSalida vacia(c());
    vacia.InitByGuidServicio(QString());
    EXPECT_EQ(vacia.IDSalidaSemen, 0);

    // A value never stored reads 0, so saving the exit again keeps it worth
    // nothing (a -1 read back would be stored as a real amount).
    finca->ejecutar(QStringLiteral("INSERT INTO SalidasSemen (IDSalidaSemen, IDElemento, Fecha, Cantidad, Valor) "
                                   "VALUES (3, ?, '2024-03-02', 1, NULL)"),
                    {toro});
    CSemenSalida sinValor(c());
    sinValor.Init(3);
    EXPECT_EQ(sinValor.Valor(), 0);
    ASSERT_TRUE(sinValor.Guardar()) << qPrintable(sinValor.Error());
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Valor FROM SalidasSemen WHERE IDSalidaSemen = 3")).toDouble(), 0.0);
}

TEST_F(Semen, ValidarEnOrdenConYSinSemenEnKardex)
{
    CSemenSalida s(c());
    // Validation does not stop at the first problem: it gathers the messages in a fixed order. The
    // date message carries no line break, so the next one follows it directly.
    s.Fecha = QStringLiteral("no es fecha");
    EXPECT_FALSE(s.Validar());
    EXPECT_EQ(s.Error(), QStringLiteral("El valor capturado no es una fecha.Debe seleccionar un semen\r\n"
                                        "Debe ingresar una cantidad mayor a cero\r\nDebe ingresar un valor mayor a "
                                        "cero\r\nDebe ingresar el motivo de salida del semen\r\n"
                                        "Debe ingresar la cuenta de kárdex\r\n"));
    // The parameter is compared with its letter case, so a lower-case si leaves the semen ledger
    // out of the supplies. The entry then passes with just a date, a sire, a quantity and a value.
    parametro(QStringLiteral("SemenEnKardex"), QStringLiteral("si"));
    CSemenEntrada e(c());
    e.Fecha = QStringLiteral("2024-03-01");
    e.IDElemento = toro;
    e.Cantidad = 2;
    e.Valor = 10;
    EXPECT_TRUE(e.Validar()) << qPrintable(e.Error());
    CSemenInventario i(c());
    i.Fecha = QStringLiteral("2024-03-01");
    // The date is valid this time, so the list starts with the missing sire.
    EXPECT_FALSE(i.Validar());
    EXPECT_EQ(i.Error(), QStringLiteral("Debe seleccionar un semen\r\nDebe ingresar una cantidad mayor a cero\r\n"
                                        "Debe ingresar un valor mayor a cero\r\n"));
}

// Every "Semen_" goes, wherever it stands; what is left is an animal's name,
// whole and untrimmed, found as the look-up by name finds it (letter case
// aside), straw or not.
TEST_F(Semen, UnInsumoEsDelAnimalQueNombraSinSusPrefijos)
{
    const qint64 vaca = animal(QStringLiteral("Vaca1"), false);
    // The prefix is matched with its letter case and the name without it: semen_R12 keeps its
    // prefix and names nobody, while Semen_r12 finds R12. Taken out of the middle, R1Semen_2 also
    // leaves R12, but XSemen_R12 leaves XR12, which is no animal. A trailing blank is kept, so
    // that name is not found either.
    const struct {
        const char* texto;
        qint64 animal;
    } casos[] = {{"Semen_R12", toro},   {"XSemen_R12", 0},        {"semen_R12", 0},     {"Semen_r12", toro},
                 {"Semen_Vaca1", vaca}, {"Semen_", 0},            {"Ivermectina", 0},   {"R12", toro},
                 {"R1Semen_2", toro},   {"Semen_Semen_R12", toro}, {"Semen_R12 ", 0},  {"Semen_VACA1", vaca}};
    for (const auto& caso : casos) {
        // The bridge takes an item's number and reads the text itself, so each text needs a row of
        // its own.
        const qint64 i = elemento(QString::fromLatin1(caso.texto));
        EXPECT_EQ(basKardexSemen::ObtenerIDSemenDeIDElemento(c(), i), caso.animal) << caso.texto;
    }
    QString texto;
    // The loop has added another item with the text Semen_R12, so this also checks that the first
    // one, made in SetUp, is the one that answers.
    EXPECT_EQ(basKardexSemen::ObtenerElementoDeIDSemen(c(), toro, &texto), item);
    EXPECT_EQ(texto, QStringLiteral("Semen_R12"));
}

// The semen list names the sires whose straws are kept; each gets its supplies
// item from his animal number there, whatever his straw flag says.
TEST_F(Semen, CadaToroDeLaListaDeSemenTieneSuInsumo)
{
    const qint64 r14 = animal(QStringLiteral("R14"), true);
    const qint64 vaca = animal(QStringLiteral("Vaca1"), false);
    animal(QStringLiteral("R15"), true);  // a straw the semen list does not name
    // The semen list keeps the animal's number as text in Descripcion. The cow is listed too,
    // though she is no straw, to show that the list decides and not the flag.
    for (const qint64 id : {r14, vaca, toro})
        finca->ejecutar(QStringLiteral("INSERT INTO ListaSemen (Descripcion) VALUES (?)"), {QString::number(id)});
    finca->ejecutar(QStringLiteral("INSERT INTO ListaSemen (Descripcion) VALUES ('R14')"));  // a name, no number
    // Changes only the letter case of R12's item, so a comparison that minded case would add a
    // second item for him.
    finca->ejecutar(QStringLiteral("UPDATE ListaElementos SET Descripcion = 'SEMEN_r12' WHERE IDElemento = ?"),
                    {item});
    CKardexInventario i(c());
    ASSERT_TRUE(i.ActualizarListaElementosConSemen(QStringLiteral("Semen_")));
    // Run again on purpose: the second pass must find the items of the first and add none.
    ASSERT_TRUE(i.ActualizarListaElementosConSemen(QStringLiteral("Semen_")));
    // LIKE ignores the case of ASCII letters in SQLite, so SEMEN_r12 is listed as well and a
    // duplicate for R12 could not hide.
    const auto textos = [&] {
        QStringList r;
        auto st = c().prepare(QStringLiteral("SELECT Descripcion FROM ListaElementos WHERE Descripcion LIKE 'Semen_%' "
                                             "ORDER BY Descripcion"));
        while (st.next())
            r << st.value(0).toString();
        return r;
    };
    // R12's item differs only in letter case: it stands for him.
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("SEMEN_r12"), QStringLiteral("Semen_R14"),
                                     QStringLiteral("Semen_Vaca1")}));
    // The new item is the only row written, stamped for the upload; its
    // treatment comes with the next loading of the stock-count window.
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Semen_R14' AND GuidListaElementoKardex "
                                                                 "IS NOT NULL AND Creado IS NOT NULL AND Modificado IS NOT NULL")),
              1);
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Semen_R14'")), 0);
    ASSERT_TRUE(CListaPreventiva(c()).CrearElementosFaltantes());
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Semen_R14'")), 1);
}

// A straw sire recorded on the animal card gets no semen-list row, so the
// stock-count window gives him no supplies item.
TEST_F(Semen, UnaPajillaDeLaFichaSinFilaDeListaSemenNoTieneInsumo)
{
    // The sire is saved through the animal card, not by a direct insert, so the test sees the rows
    // the card itself writes.
    FichaAnimal::Resena r;
    r.numero = QStringLiteral("900");
    r.nombre = QStringLiteral("Faraon");
    r.pajilla = r.reproductor = true;
    r.sexo = 1;
    r.ingresoSistema = r.ingresoGranja = QDate(2024, 1, 5);
    r.nacimiento = QDate(2015, 1, 1);
    FichaAnimal::Estado e;
    // Must be a real save; a refused card would also leave the semen list empty and the checks
    // below would prove nothing.
    ASSERT_EQ(FichaAnimal::Grabar(c().shared_from_this(), r, e).tipo, FichaAnimal::Resultado::Grabado);
    EXPECT_EQ(n(QStringLiteral("ListaSemen"), QStringLiteral("IDElemento = 900 OR Descripcion = '900'")), 0);

    CKardexInventario i(c());
    ASSERT_TRUE(i.ActualizarListaElementosConSemen(QStringLiteral("Semen_")));
    EXPECT_EQ(basKardexSemen::ObtenerElementoDeIDSemen(c(), 900), 0);
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Semen_Faraon'")), 0);
}

TEST_F(Semen, ElServicioSacaSuPajillaUnaVezYLaReescribe)
{
    // Ten straws worth 55 in both ledgers make 5.5 each. The supplies exit keeps 5.5, while the
    // semen exit is stored with the rounded 6.
    fila("InventarioKardex", item, "2024-03-01", 10, 55);
    fila("InventarioSemen", toro, "2024-03-01", 10, 55);
    QString guid = kGuidDao;
    ASSERT_TRUE(servicio(toro, "2024-03-10", guid));
    // The caller's guid has been rewritten in its bare form, the one stored with the exit.
    EXPECT_EQ(guid, kGuid);
    EXPECT_TRUE(dialogos.mensajes().empty());
    ASSERT_EQ(n(QStringLiteral("SalidasSemen")), 1);
    const qint64 semen = finca->escalar(QStringLiteral("SELECT IDSalidaSemen FROM SalidasSemen")).toLongLong();
    EXPECT_EQ(n(QStringLiteral("SalidasSemen"), QStringLiteral("Cantidad = 1 AND GuidServicio = '%1' AND "
                                                               "IDMotivoSalida = 9 AND IDCuentaKardex = 1 AND "
                                                               "Valor = 6 AND Motivo = 'Juan '")
                                                    .arg(kGuid)),
              1);
    // IDSalidaSemen ties the supplies exit to its semen exit. The reason text differs between the
    // two: the item's text here, the name given with the service there.
    EXPECT_EQ(n(QStringLiteral("SalidasKardex"), QStringLiteral("IDElemento = %1 AND IDSalidaSemen = %2 AND "
                                                                "Cantidad = 1 AND Valor = 5.5 AND "
                                                                "Motivo = 'Semen_R12' AND IDMotivoSalidaKardex = 9")
                                                     .arg(item)
                                                     .arg(semen)),
              1);
    CSemenInventario existencias(c());
    EXPECT_DOUBLE_EQ(existencias.ObtenerExistenciasSemenPorFecha(toro, D("2024-03-10")), 9);

    // Saving the same guid on another day must move the two existing rows and keep their link.
    // Both the new date and the unchanged row counts are checked, since a delete followed by an
    // insert would break the link to the first semen number.
    guid = kGuid;
    ASSERT_TRUE(servicio(toro, "2024-03-11", guid));
    EXPECT_EQ(n(QStringLiteral("SalidasSemen"), QStringLiteral("Fecha LIKE '2024-03-11%'")), 1);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex"),
                QStringLiteral("Fecha LIKE '2024-03-11%' AND IDSalidaSemen = %1").arg(semen)),
              1);
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 1);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex")), 1);
}

TEST_F(Semen, ReguardarElServicioNoCuentaSuPropiaPajilla)
{
    // A stock of exactly one is the edge case. On the second save the service's own exit has
    // already taken it, so counting that exit would leave 0 and refuse a service that only changes
    // its date.
    fila("InventarioKardex", item, "2024-03-01", 1, 20);
    QString guid = kGuid;
    ASSERT_TRUE(servicio(toro, "2024-03-10", guid));  // the one straw
    ASSERT_TRUE(servicio(toro, "2024-03-12", guid)) << qPrintable(dialogos.textosMostrados().join(u'|'));
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_EQ(n(QStringLiteral("SalidasKardex"), QStringLiteral("Fecha LIKE '2024-03-12%' AND Valor = 20")), 1);
    // A second service finds none left: told, and it stands without a straw.
    QString otro = QStringLiteral("{7A000000-0000-4000-8000-000000000001}");
    // Another guid gets no such allowance: 1 - 1 leaves nothing, so one message is shown and no
    // second straw is written.
    EXPECT_TRUE(servicio(toro, "2024-03-12", otro));
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 1);
}

TEST_F(Semen, SinMovimientosKardexLaPajillaValeCero)
{
    // With the ledger movements off, both exits are still written and linked but carry no value,
    // although the item has a count worth 55.
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("NO"));
    fila("InventarioKardex", item, "2024-03-01", 1, 55);
    QString guid = kGuid;
    ASSERT_TRUE(servicio(toro, "2024-03-10", guid));
    ASSERT_TRUE(servicio(toro, "2024-03-10", guid));  // no stock check either
    EXPECT_EQ(n(QStringLiteral("SalidasSemen"), QStringLiteral("Valor = 0")), 1);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex"), QStringLiteral("Valor = 0 AND IDSalidaSemen > 0")), 1);
}

// A refused supply exit is told "… se hará en todo caso.": nothing of the
// straw is saved and the service stands (the answer is no failure).
TEST_F(Semen, UnaSalidaRechazadaNoGuardaNadaYElServicioSigue)
{
    fila("InventarioKardex", item, "2024-03-01", 10, 55);
    // A straw sire without a supplies item, so the exit is refused for want of one. The live bull
    // below is no straw and does not get that far.
    const qint64 sinInsumo = animal(QStringLiteral("R99"), true);
    const qint64 vivo = animal(QStringLiteral("Toro vivo"), false);
    QString guid = kGuid;
    EXPECT_TRUE(servicio(sinInsumo, "2024-03-10", guid));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().texto,
              QStringLiteral("Errores al intentar crear la salida de kárdex:\r\n\r\nDebe seleccionar un insumo\r\n"
                             "\r\n\r\nLa salida de semen y/o servicio se hará en todo caso."));
    EXPECT_TRUE(servicio(vivo, "2024-03-10", guid));  // no straw: nothing to do
    // Lower case again counts as off, so even R12, who has both item and stock, gets no exit.
    parametro(QStringLiteral("SemenEnKardex"), QStringLiteral("si"));
    EXPECT_TRUE(servicio(toro, "2024-03-10", guid));
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 0);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex")), 0);

    // A failure while linking the two rows leaves neither.
    parametro(QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    // The link is written by an update once both rows exist, so this trigger lets the inserts
    // through and breaks the last step. Both rows must then be undone together, and the answer is
    // false because this is a failure and not a refusal.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON SalidasKardex "
                                   "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_FALSE(servicio(toro, "2024-03-10", guid));
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 0);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex")), 0);
}

TEST_F(Semen, BorrarElServicioBorraSusSalidasConLapidas)
{
    fila("InventarioKardex", item, "2024-03-01", 10, 55);
    finca->ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, GuidCalorServicio) "
                                   "VALUES (1, ?, '2024-03-10', ?)"),
                    {toro, kGuid});
    QString guid = kGuid;
    ASSERT_TRUE(servicio(toro, "2024-03-10", guid));
    // A straw exit the database will not delete: told under the bridge's own
    // name, and nothing of the service's exits goes.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON SalidasSemen "
                                   "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    {
        // Two answers are queued because the failure may be trapped more than once on its way out.
        // The last name heard is the outermost, which must be the bridge's.
        TrampaEscuchada trampa({Dialogos::vbAbort, Dialogos::vbAbort});
        EXPECT_FALSE(basKardexSemen::EliminarSalidasYServicioDeServicio(c(), kGuidDao));
        ASSERT_FALSE(trampa.atrapados.isEmpty());
        EXPECT_EQ(trampa.atrapados.back(), QStringLiteral("basKardexSemen.EliminarSalidasYServicioDeServicio"));
    }
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 1);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex")), 1);
    finca->ejecutar(QStringLiteral("DROP TRIGGER falla"));
    // The wrapped guid is passed although the rows hold the bare one, so the deletion has to
    // convert it before searching.
    ASSERT_TRUE(basKardexSemen::EliminarSalidasYServicioDeServicio(c(), kGuidDao));
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 0);
    EXPECT_EQ(n(QStringLiteral("SalidasKardex")), 0);
    // Exactly one tombstone per table: the failed attempt above must not have left any behind.
    EXPECT_EQ(lapidas("SalidasSemen"), 1);
    EXPECT_EQ(lapidas("SalidasKardex"), 1);
}

TEST_F(Semen, LosFallosDelPuenteVanAlManejadorEnElPasoUno)
{
    // Reads the newest row of the error log as procedure, object and step in one text, so a case
    // can compare all three at once.
    const auto ultimo = [this] {
        return c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                         "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    // Each case names the table whose reads are refused. The sire, his item and the text that
    // joins them all exist, so an answer of 0 comes from the failure and not from a missing row.
    const struct {
        const char* esperado;
        const char* tabla;
        std::function<void()> paso;
    } casos[] = {
        {"ObtenerElementoDeIDSemen|basKardexSemen|1", "ListaElementos",
         [&] { EXPECT_EQ(basKardexSemen::ObtenerElementoDeIDSemen(c(), toro), 0); }},
        {"ObtenerIDSemenDeIDElemento|basKardexSemen|1", "Animales",
         [&] { EXPECT_EQ(basKardexSemen::ObtenerIDSemenDeIDElemento(c(), item), 0); }},
        {"EliminarSalidasYServicioDeServicio|basKardexSemen|1", "SalidasSemen",
         [&] { EXPECT_FALSE(basKardexSemen::EliminarSalidasYServicioDeServicio(c(), kGuidDao)); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        TrampaEscuchada trampa({Dialogos::vbAbort, Dialogos::vbAbort});
        fincaprueba::LecturaRechazada rechazo(c(), QString::fromLatin1(caso.tabla));
        caso.paso();
        EXPECT_EQ(ultimo(), QString::fromLatin1(caso.esperado));
    }
}

TEST_F(Semen, BorrarLaSalidaDeKardexPreguntaYSeLlevaElServicio)
{
    fila("InventarioKardex", item, "2024-03-01", 10, 55);
    finca->ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, GuidCalorServicio) "
                                   "VALUES (1, ?, '2024-03-10', ?)"),
                    {toro, kGuid});
    QString guid = kGuid;
    ASSERT_TRUE(servicio(toro, "2024-03-10", guid));
    // The exit is loaded before anything is deleted and reused in every call below, so the later
    // calls depend on the text passed with it.
    CKardexSalida salida(c());
    salida.Init(finca->escalar(QStringLiteral("SELECT IDSalidaKardex FROM SalidasKardex")).toLongLong());

    bool cancelar = false;
    // A no must set the cancel flag and leave the service in place.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basKardexSemen::EliminarSalidaSemenDeKardex(salida, QStringLiteral("Semen_R12"), cancelar);
    EXPECT_TRUE(cancelar);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    // Only the start and the end of the question are compared, which leaves the format of the date
    // between them open.
    EXPECT_TRUE(dialogos.mensajes().front().texto.startsWith(
        QStringLiteral("¿Está seguro que desea eliminar el elemento Semen_R12, con fecha ")));
    EXPECT_TRUE(dialogos.mensajes().front().texto.endsWith(
        QStringLiteral(" y cantidad 1 y el servicio que esta asociado a esta salida de semen?")));
    EXPECT_EQ(n(QStringLiteral("CaloresServicios")), 1);

    // Reset first, since the earlier no left it true and the check below is that a yes does not
    // cancel.
    cancelar = false;
    dialogos.encolarRespuesta(Dialogos::vbYes);
    basKardexSemen::EliminarSalidaSemenDeKardex(salida, QStringLiteral("Semen_R12"), cancelar);
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(n(QStringLiteral("CaloresServicios")), 0);
    EXPECT_EQ(n(QStringLiteral("SalidasSemen")), 0);
    EXPECT_EQ(lapidas("CaloresServicios"), 1);
    EXPECT_EQ(lapidas("SalidasSemen"), 1);

    // A text without the prefix is no semen: no question is asked, so the message count stays at 2
    // and no answer is queued.
    basKardexSemen::EliminarSalidaSemenDeKardex(salida, QStringLiteral("Ivermectina"), cancelar);
    EXPECT_EQ(dialogos.mensajes().size(), 2u);

    // The question comes for any text that holds the prefix.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basKardexSemen::EliminarSalidaSemenDeKardex(salida, QStringLiteral("Lote Semen_R12"), cancelar);
    EXPECT_EQ(dialogos.mensajes().size(), 3u);
    EXPECT_TRUE(cancelar);
}

TEST_F(Semen, ConteoDeKardexDelToroCreaSuConteoDeSemen)
{
    // Only the date is set. The messages do not ask for a sire, because he has already been found
    // from the item's text.
    CSemenInventario vacio(c());
    vacio.Fecha = QStringLiteral("2024-03-01");
    EXPECT_EQ(basKardexSemen::CrearInventarioSemen(vacio, item), 0);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().texto,
              QStringLiteral("Errores al intentar crear el inventario de semen\r\n\r\nDebe ingresar una cantidad "
                             "mayor a cero\r\nDebe ingresar un valor mayor a cero\r\n"));

    // The count carries no sire. CrearInventarioSemen fills him in from the supplies item, so the
    // stored row has the animal's number and not the item's.
    CSemenInventario conteo(c());
    conteo.Fecha = QStringLiteral("2024-03-01");
    conteo.Cantidad = 10;
    conteo.setValor(50);
    const qint64 id = basKardexSemen::CrearInventarioSemen(conteo, item);
    ASSERT_GT(id, 0);
    EXPECT_EQ(n(QStringLiteral("InventarioSemen"), QStringLiteral("IDElemento = %1 AND Cantidad = 10").arg(toro)), 1);
    CSemenInventario otro(c());
    otro.Fecha = QStringLiteral("2024-03-01");
    otro.Cantidad = 3;
    otro.setValor(3);
    // An item that names no animal also answers 0, but without a message. Callers cannot tell it
    // from a refused count by the return value alone.
    EXPECT_EQ(basKardexSemen::CrearInventarioSemen(otro, elemento(QStringLiteral("Sal"))), 0);
    EXPECT_EQ(dialogos.mensajes().size(), 1u);

    // This count is never loaded or saved; its link to the semen count is enough for the deletion,
    // which leaves a tombstone.
    CKardexInventario espejo(c());
    espejo.IDInventarioSemen = id;
    bool cancelar = false;
    basKardexSemen::EliminarInventarioSemenDeKardex(espejo, QStringLiteral("Semen_R12"), cancelar);
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(n(QStringLiteral("InventarioSemen")), 0);
    EXPECT_EQ(lapidas("InventarioSemen"), 1);
}

}  // namespace
