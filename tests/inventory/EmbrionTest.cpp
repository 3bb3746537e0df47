// The embryo ledger: one embryo per row, valued by its count and entry,
// leaving once; its mirror in the supplies ledger as quantity 1 of
// "Embrion_" + name; the transfer of its exit day deleted with the exit.
#include "inventory/CEmbrion.h"
#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexSalida.h"
#include "inventory/basKardexEmbrion.h"

#include "core/CLoginInterno.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/DialogService.h"
#include "core/FincaPrueba.h"

#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <functional>

using fincaprueba::D;

namespace {

// Embryos are made here through their own record class, while ledger rows are mostly written with
// plain SQL, so a test can set up states such as repeated counts or an exit without its supply
// link.
class Embriones : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        // From here on questions and messages go to the scripted service, which answers from its
        // queue and keeps the texts. It is in place before the first embryo is made, since that
        // already runs the code under test.
        Dialogos::instalar(&dialogos);
        // The embryos below name supplier 4, and the mirror tests expect its name in the supplies
        // ledger.
        finca->ejecutar(QStringLiteral("INSERT INTO Proveedores (IDProveedores, Nombre) VALUES (4, 'Genética Sur')"));
        e1 = embrion(QStringLiteral("E1"));
    }
    void TearDown() override
    {
        // The service is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Validates before saving, in the order a new record needs. The id is filled in by the save.
    // EXPECT is used because gtest's ASSERT cannot stand in a function returning a value.
    qint64 embrion(const QString& nombre)
    {
        CEmbrion e(c());
        e.Nombre = nombre;
        e.IdPadre = 1;
        e.IdMadre = 2;
        e.IDProveedor = 4;
        EXPECT_TRUE(e.Validar()) << qPrintable(e.Error());
        EXPECT_TRUE(e.Guardar());
        return e.IDEmbrion;
    }
    // Leaves the link to the supplies ledger unset; tests that need the link write their own
    // INSERT.
    void fila(const char* tabla, qint64 id, const char* fecha, double valor)
    {
        finca->ejecutar(
            QStringLiteral("INSERT INTO %1 (IDEmbrion, Fecha, Valor) VALUES (?, ?, ?)").arg(QLatin1String(tabla)),
            {id, QString::fromLatin1(fecha), valor});
    }
    // The default condition 1 is true for every row, so the table name alone counts the whole
    // table.
    qint64 n(const QString& tabla, const QString& donde = QStringLiteral("1")) { return finca->contar(tabla, donde); }

    Dialogos::ScriptedDialogService dialogos;
    std::shared_ptr<CLoginInterno> login = std::make_shared<CLoginInterno>();
    qint64 e1 = 0;
};

TEST_F(Embriones, ValorPonderadoYCierre)
{
    const qint64 e2 = embrion(QStringLiteral("E2")), e3 = embrion(QStringLiteral("E3")),
                 e4 = embrion(QStringLiteral("E4"));
    fila("EmbrionKardexInventario", e1, "2024-03-01", 100);
    fila("EmbrionKardexEntrada", e1, "2024-03-10", 120);
    fila("EmbrionKardexInventario", e2, "2024-03-01", 100);
    fila("EmbrionKardexEntrada", e2, "2024-03-01", 140);
    fila("EmbrionKardexEntrada", e3, "2024-03-02", 100);
    fila("EmbrionKardexEntrada", e3, "2024-03-09", 150);
    fila("EmbrionKardexInventario", e4, "2024-03-15", 100);
    fila("EmbrionKardexEntrada", e4, "2024-03-15", 100);
    fila("EmbrionKardexEntrada", e4, "2024-03-16", 101);
    // The value is the mean of the counts and entries up to the day. E1: (100 + 120) / 2 = 110,
    // only 100 before its entry and 0 before its count. E3 has entries alone: 250 / 2 = 125. E4:
    // 301 / 3 = 100.333…, rounded to two decimals.
    const struct {
        qint64 embrion;
        const char* dia;
        double valor;
    } casos[] = {{e1, "2024-03-20", 110}, {e1, "2024-03-05", 100}, {e1, "2024-02-05", 0},
                 {e2, "2024-03-20", 120}, {e3, "2024-03-20", 125}, {e4, "2024-03-20", 100.33}};
    CEmbrionKardexInventario i(c());
    for (const auto& caso : casos)
        EXPECT_DOUBLE_EQ(i.ObtenerValorPonderadoEnFecha(caso.embrion, D(caso.dia)), caso.valor) << caso.dia;

    // E4's count of 15 March is later, but a count in mid-month does not move the closing date.
    EXPECT_EQ(i.ObtenerFechaCierre(), D("2024-03-01"));
    // The closing day itself is still open and the day before is shut. An empty date counts as
    // open, while a text that is no date counts as shut.
    for (const auto& [fecha, abierta] :
         {std::pair{"2024-03-01", true}, {"2024-02-29", false}, {"", true}, {"no es fecha", false}}) {
        CEmbrionKardexEntrada e(c());
        e.Fecha = QString::fromLatin1(fecha);
        EXPECT_EQ(e.EsModificable(), abierta) << fecha;
    }
    finca->ejecutar(QStringLiteral("DELETE FROM EmbrionKardexInventario"));
    // Without any count there is no closing, and the date falls back to 1899-12-30.
    EXPECT_EQ(i.ObtenerFechaCierre(), D("1899-12-30"));
}

TEST_F(Embriones, DisponibleUnaSolaVez)
{
    CEmbrionKardexSalida s(c());
    // With neither a count nor an entry the embryo has not arrived yet, so no day will do.
    EXPECT_FALSE(s.ValidarSalidaEmbrionEnFecha(e1, D("2024-03-10")));
    EXPECT_EQ(s.Error(), QStringLiteral("El embrión no se encuentra disponible en la fecha 2024-03-10\r\n"
                                        "Verifique la fecha de inventario o entrada de embriones."));
    fila("EmbrionKardexInventario", e1, "2024-03-10", 100);
    // The exit must be later than the count: refused on the same day, accepted on the next.
    EXPECT_FALSE(s.ValidarSalidaEmbrionEnFecha(e1, D("2024-03-10")));
    EXPECT_TRUE(s.ValidarSalidaEmbrionEnFecha(e1, D("2024-03-11")));
    // The count recorded last decides, even dated later; then the entry.
    fila("EmbrionKardexInventario", e1, "2024-04-01", 100);
    // The count of 10 March alone would allow this day; the newer row, dated 1 April, now stands
    // in its place and does not.
    EXPECT_FALSE(s.ValidarSalidaEmbrionEnFecha(e1, D("2024-03-11")));
    fila("EmbrionKardexEntrada", e1, "2024-03-05", 100);
    // The entry of 5 March is enough to free the embryo on the 11th, although its last count still
    // says no.
    EXPECT_TRUE(s.ValidarSalidaEmbrionEnFecha(e1, D("2024-03-11")));

    EXPECT_TRUE(s.ValidarEmbrionUsado(e1));
    EXPECT_TRUE(s.ValidarEmbrionConSalida(e1));
    // One exit makes both checks fail, each with its own wording: one speaks of a transfer, the
    // other names the embryo.
    fila("EmbrionKardexSalida", e1, "2024-03-12", 100);
    EXPECT_FALSE(s.ValidarEmbrionUsado(e1));
    EXPECT_EQ(s.Error(), QStringLiteral("El embrión ya fue usado en una transferencia de embriones el 2024-03-12."));
    EXPECT_FALSE(s.ValidarEmbrionConSalida(e1));
    EXPECT_EQ(s.Error(), QStringLiteral("El embrión E1 tiene registrada una salida el 2024-03-12."));
    // An exit that came without its date is the embryo's exit all the same.
    const qint64 e2 = embrion(QStringLiteral("E2"));
    // The check must go by the existence of the row and not by its date; the message then simply
    // has nothing between "el" and the full stop.
    finca->ejecutar(QStringLiteral("INSERT INTO EmbrionKardexSalida (IDEmbrion, Valor) VALUES (?, 100)"), {e2});
    EXPECT_FALSE(s.ValidarEmbrionUsado(e2));
    EXPECT_EQ(s.Error(), QStringLiteral("El embrión ya fue usado en una transferencia de embriones el ."));
}

// The used check whose read of the exits fails, the handler told to go on,
// gives no free embryo: an exit would take it a second time.
TEST_F(Embriones, UnUsoQueNoSePudoLeerNoDejaLibreElEmbrion)
{
    // This local service hides the fixture's member of the same name and is the one installed for
    // this test.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    // Ignore makes the handler carry on after the error, the one path on which the check could run
    // to its end with nothing read.
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    CEmbrionKardexSalida s(c());
    // While this object lives, reads of the named table fail, and it collects the procedures that
    // reported it.
    fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("EmbrionKardexSalida"));
    EXPECT_FALSE(s.ValidarEmbrionUsado(e1));
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CEmbrionKardexSalida.ValidarEmbrionUsado")});
}

TEST_F(Embriones, ValidarYEliminarElEmbrion)
{
    // A blank record fails every check at once: the messages are gathered in a fixed order, each
    // closed by its own line break, instead of stopping at the first.
    CEmbrion vacio(c());
    EXPECT_FALSE(vacio.Validar());
    EXPECT_EQ(vacio.Error(), QStringLiteral("Debe ingresar la identificación del embrión\r\nDebe ingresar el padre "
                                            "del embrión\r\nDebe ingresar la madre del embrión\r\nDebe ingresar el "
                                            "proveedor del embrión\r\n"));
    CEmbrion otro(c());
    // An embryo loaded from the database must not clash with its own row, so saving it again under
    // its own name is allowed.
    otro.Init(e1);
    EXPECT_TRUE(otro.Validar());
    // Id 0 turns the loaded record into a new one with parents and supplier already filled in, so
    // only the name can fail. "e1" clashes with "E1": letter case does not tell two names apart.
    otro.IDEmbrion = 0;
    otro.Nombre = QStringLiteral("e1");
    EXPECT_FALSE(otro.Validar());
    EXPECT_EQ(otro.Error(), QStringLiteral("Ya existe un embrión con el nombre e1\r\n"));
    // Only an empty identification is missing; blanks, a tab or a no-break
    // space are one.
    for (const QString& nombre : {QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("\u00A0")}) {
        // Again a copy of E1 as a new record, so that the odd name is the only thing being judged.
        CEmbrion escrito(c());
        escrito.Init(e1);
        escrito.IDEmbrion = 0;
        escrito.Nombre = nombre;
        EXPECT_TRUE(escrito.Validar()) << escrito.Error().toStdString();
    }

    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Embrion_E1')"));
    fila("EmbrionKardexEntrada", e1, "2024-03-05", 100);
    CEmbrion e(c());
    // The argument is the supply item's description; the message names the embryo without the
    // prefix. The single entry row is enough to block the deletion.
    EXPECT_FALSE(e.ValidarEliminar(QStringLiteral("Embrion_E1")));
    EXPECT_EQ(e.Error(), QStringLiteral("Existen registros asociados en las tablas de kárdex de embriones para el "
                                        "embrión E1 y no se puede eliminar."));
    // A description that matches no embryo blocks nothing, and the error text of the call before
    // is cleared.
    EXPECT_TRUE(e.ValidarEliminar(QStringLiteral("Embrion_E9")));
    EXPECT_TRUE(e.Error().isEmpty());
    // True here does not mean deleted: with movements present the embryo is kept and the call
    // still succeeds. A caller that must know has to look at the row, as the next line does.
    EXPECT_TRUE(e.EliminarUnico(e1));
    EXPECT_EQ(n(QStringLiteral("Embrion")), 1);
    finca->ejecutar(QStringLiteral("DELETE FROM EmbrionKardexEntrada"));
    // Once the entry is gone the embryo is deleted together with its supply item, which makes the
    // two tombstones counted below.
    EXPECT_TRUE(e.EliminarUnico(e1));
    EXPECT_EQ(n(QStringLiteral("Embrion")), 0);
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Embrion_E1'")), 0);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla IN ('Embrion', 'ListaElementos')")),
              2);
}

TEST_F(Embriones, ConteoEntradaYSalidaSeReflejanComoUnaUnidad)
{
    // EmbrionesEnKardex is the switch for the mirror; without it the calls below would succeed and
    // write nothing.
    parametro(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    CEmbrionKardexInventario conteo(c());
    conteo.IDEmbrion = e1;
    conteo.Fecha = QStringLiteral("2024-03-01");
    conteo.Valor = 100;
    // The mirror comes before the record's own save because it fills in IDKardexInventario; saved
    // the other way round, the embryo count would be stored without its link.
    ASSERT_TRUE(basKardexEmbrion::CrearInventarioKardexDesdeEmbrion(conteo, login));
    ASSERT_GT(conteo.IDKardexInventario, 0);
    ASSERT_TRUE(conteo.Guardar());
    const qint64 item =
        finca->escalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Embrion_E1'"))
            .toLongLong();
    ASSERT_GT(item, 0);
    // The embryo's item is a list entry alone: no treatment of its name.
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento LIKE 'Embrion%'")), 0);
    // The item's id is also written back to the embryo's row, so the link can be followed from
    // either side.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDElemento FROM Embrion WHERE IDEmbrion = ?"), {e1}).toLongLong(),
              item);
    // The supply count takes its value from the embryo count and the supplier's name as its
    // remark.
    EXPECT_EQ(n(QStringLiteral("InventarioKardex"), QStringLiteral("IDElemento = %1 AND Cantidad = 1 AND Valor = 100 "
                                                                   "AND Observaciones = 'Genética Sur'")
                                                        .arg(item)),
              1);
    conteo.Valor = 90;  // saved again: the same supply count
    // The record already carries its link, so the mirror updates that supply count instead of
    // adding another: still one row, now worth 90.
    ASSERT_TRUE(basKardexEmbrion::CrearInventarioKardexDesdeEmbrion(conteo, login));
    EXPECT_EQ(n(QStringLiteral("InventarioKardex")), 1);
    EXPECT_EQ(n(QStringLiteral("InventarioKardex"), QStringLiteral("Valor = 90")), 1);

    CEmbrionKardexEntrada entrada(c());
    entrada.IDEmbrion = e1;
    entrada.Fecha = QStringLiteral("2024-03-02");
    // The values become the ledger's money, four decimals with a half to
    // even: 110.00025 gives 110.0002 and, below, 100.00005 gives 100.
    entrada.Valor = 110.00025;
    entrada.IDMotivoEntrada = 1;
    ASSERT_TRUE(basKardexEmbrion::CrearEntradaKardexDesdeEmbrion(entrada, login));
    // The stored value is a floating-point number, so it is compared within a small tolerance. The
    // entry keeps the supplier both as text and as id.
    EXPECT_EQ(n(QStringLiteral("EntradasKardex"), QStringLiteral("IDElemento = %1 AND Cantidad = 1 AND abs(Valor - 110.0002) < 1e-9 AND "
                                                                 "Proveedor = 'Genética Sur' AND IDProveedor = 4")
                                                      .arg(item)),
              1);

    CEmbrionKardexSalida salida(c());
    salida.IDEmbrion = e1;
    salida.Fecha = QStringLiteral("2024-03-10");
    salida.Valor = 100.00005;
    salida.IDMotivoSalida = 9;
    salida.IDCuentaKardex = 1;
    ASSERT_TRUE(basKardexEmbrion::CrearSalidaKardexDesdeEmbrion(salida, login));
    ASSERT_TRUE(salida.Guardar());
    // Found by the link that the mirror left in the exit record, so this also checks that the link
    // points to the right row.
    EXPECT_EQ(n(QStringLiteral("SalidasKardex"), QStringLiteral("IDSalidaKardex = %1 AND IDElemento = %2 AND "
                                                                "Cantidad = 1 AND Valor = 100")
                                                     .arg(salida.IDKardexSalida)
                                                     .arg(item)),
              1);
    // The count and the entry gave the item two units: a third exit finds none.
    for (const char* dia : {"2024-03-11", "2024-03-12"}) {
        CEmbrionKardexSalida otra(c());
        otra.IDEmbrion = e1;
        otra.Fecha = QString::fromLatin1(dia);
        otra.Valor = 100;
        EXPECT_EQ(basKardexEmbrion::CrearSalidaKardexDesdeEmbrion(otra, login), dia[9] == '1') << dia;
    }
    EXPECT_EQ(n(QStringLiteral("SalidasKardex")), 2);
    // Only the refused exit speaks to the user; the accepted ones pass without a message.
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_TRUE(
        dialogos.mensajes().back().texto.startsWith(QStringLiteral("No puede sacar 1 unidad(es) de Embrion_E1")));
}

// An embryo named with a leading blank finds the item made for it: the
// description is compared trimmed as a whole, the name's blank kept inside.
TEST_F(Embriones, UnNombreConBlancoInicialEncuentraSuInsumo)
{
    parametro(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
    // Saved through the record class, which keeps the blank in front.
    const qint64 e2 = embrion(QStringLiteral(" E2"));
    CEmbrionKardexInventario conteo(c());
    conteo.IDEmbrion = e2;
    conteo.Fecha = QStringLiteral("2024-03-01");
    conteo.Valor = 100;
    // If the mirror fails, the texts of the dialogs shown are printed, as the call itself returns
    // only true or false.
    ASSERT_TRUE(basKardexEmbrion::CrearInventarioKardexDesdeEmbrion(conteo, login))
        << qPrintable(dialogos.textosMostrados().join(u'|'));
    const qint64 item =
        finca->escalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Embrion_ E2'"))
            .toLongLong();
    ASSERT_GT(item, 0);
    // The lookup gets the name exactly as stored and must arrive at the item just made; if it
    // missed, a later movement would not share the item of the first one.
    EXPECT_EQ(basKardexEmbrion::ObtenerIDElementoDeEmbrion(c(), QStringLiteral(" E2")), item);
    EXPECT_EQ(n(QStringLiteral("InventarioKardex"), QStringLiteral("IDElemento = %1").arg(item)), 1);
}

TEST_F(Embriones, UnReflejoQueFallaNoDejaNada)
{
    parametro(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
    // The trigger stops only the supply count. That row needs its item, so the item and the
    // embryo's reference to it must be undone as well when it fails.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON InventarioKardex "
                                   "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    CEmbrionKardexInventario conteo(c());
    conteo.IDEmbrion = e1;
    conteo.Fecha = QStringLiteral("2024-03-01");
    conteo.Valor = 100;
    EXPECT_FALSE(basKardexEmbrion::CrearInventarioKardexDesdeEmbrion(conteo, login));
    // The record in memory must not keep the id of a row that was never stored.
    EXPECT_EQ(conteo.IDKardexInventario, 0);
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Embrion_E1'")), 0);
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Embrion_E1'")), 0);
    // A NULL reads as 0 here, so both an unset and a zero reference pass.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDElemento FROM Embrion WHERE IDEmbrion = ?"), {e1}).toLongLong(),
              0);
}

TEST_F(Embriones, SinElInterruptorNoSeReflejaNada)
{
    // The switch is compared exactly: lower-case "si" and an empty text leave it off just as "NO"
    // does.
    for (const char* valor : {"NO", "si", ""}) {
        parametro(QStringLiteral("EmbrionesEnKardex"), QString::fromLatin1(valor));
        CEmbrionKardexInventario conteo(c());
        conteo.IDEmbrion = e1;
        conteo.Fecha = QStringLiteral("2024-03-01");
        conteo.Valor = 100;
        // With the mirror off the call still returns true, so a caller can go on and save the
        // embryo count; the link simply stays 0.
        EXPECT_TRUE(basKardexEmbrion::CrearInventarioKardexDesdeEmbrion(conteo, login));
        EXPECT_EQ(conteo.IDKardexInventario, 0);
    }
    EXPECT_EQ(n(QStringLiteral("InventarioKardex")), 0);
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion LIKE 'Embrion%'")), 0);
}

TEST_F(Embriones, BorrarLaSalidaDeKardexLlevaSuTransferenciaDelDia)
{
    parametro(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
    // The ids are fixed by hand so that the rows can refer to each other: supply exit 30 is of
    // item 20, and the embryo's exit points to 30.
    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (20, 'Embrion_E1')"));
    finca->ejecutar(QStringLiteral("INSERT INTO SalidasKardex (IDSalidaKardex, IDElemento, Fecha, Cantidad) "
                                   "VALUES (30, 20, '2024-03-10', 1)"));
    finca->ejecutar(QStringLiteral("INSERT INTO EmbrionKardexSalida (IDEmbrion, IDKardexSalida, Fecha, Valor) "
                                   "VALUES (?, 30, '2024-03-10', 100)"),
                    {e1});
    // Only the transfer of the exit's own day belongs to it; the one a day later is there to prove
    // that it survives. IDCria carries the embryo's name, by which the transfer is found.
    for (const char* dia : {"2024-03-10", "2024-03-11"}) {
        CTransferenciaEmbriones t(c());
        t.IDAnimal = 7;
        t.Fecha = QString::fromLatin1(dia);
        t.IDCria = QStringLiteral("E1");
        ASSERT_TRUE(t.Guardar());
        ASSERT_TRUE(t.Guardar());  // one row per recipient and day
    }
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones")), 2);
    CKardexSalida salida(c());
    salida.Init(30);

    bool cancelar = false;
    // Answering No must set cancelar and leave the rows alone, the transfer included.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basKardexEmbrion::EliminarSalidaEmbrionDeKardex(salida, QStringLiteral("Embrion_E1"), cancelar);
    EXPECT_TRUE(cancelar);
    EXPECT_EQ(dialogos.mensajes().back().texto,
              QStringLiteral("¿Está seguro que desea eliminar la salida del embrión E1, con fecha 2024-03-10 y la "
                             "transferencia de embriones que esta asociada a esta salida de embrión?"));
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones")), 2);

    // Reset by hand, so that the check after the call shows what this second run decided.
    cancelar = false;
    dialogos.encolarRespuesta(Dialogos::vbYes);
    basKardexEmbrion::EliminarSalidaEmbrionDeKardex(salida, QStringLiteral("Embrion_E1"), cancelar);
    EXPECT_FALSE(cancelar);
    // The transfer of the 10th and the embryo's exit are gone, each with a tombstone, while the
    // embryo itself stays.
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones")), 1);
    // The trailing % lets a stored time of day follow the date.
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones"), QStringLiteral("Fecha LIKE '2024-03-11%'")), 1);
    EXPECT_EQ(n(QStringLiteral("EmbrionKardexSalida")), 0);
    EXPECT_EQ(n(QStringLiteral("Embrion")), 1);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones'")), 1);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'EmbrionKardexSalida'")), 1);

    // The prefix counts wherever it stands, and every one of them goes.
    cancelar = false;
    // No is answered because only the question's text matters here: with both prefixes taken out
    // "Embrion_E1Embrion_" must read as E1.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basKardexEmbrion::EliminarSalidaEmbrionDeKardex(salida, QStringLiteral("Embrion_E1Embrion_"), cancelar);
    EXPECT_TRUE(cancelar);
    EXPECT_TRUE(dialogos.mensajes().back().texto.startsWith(
        QStringLiteral("¿Está seguro que desea eliminar la salida del embrión E1, con fecha ")));
}

// A transfer the database will not delete: the bridge asks whether the exit
// goes anyway, and the transfer record adds no words of its own.
TEST_F(Embriones, UnaTransferenciaQueNoSeBorraPreguntaSinDetalle)
{
    parametro(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (20, 'Embrion_E1')"));
    // No embryo exit is written in this test: the supply exit and its date are enough to reach the
    // transfer.
    finca->ejecutar(QStringLiteral("INSERT INTO SalidasKardex (IDSalidaKardex, IDElemento, Fecha, Cantidad) "
                                   "VALUES (30, 20, '2024-03-10', 1)"));
    CTransferenciaEmbriones t(c());
    t.IDAnimal = 7;
    t.Fecha = QStringLiteral("2024-03-10");
    t.IDCria = QStringLiteral("E1");
    ASSERT_TRUE(t.Guardar());
    // Reading and saving the transfer still work; only its deletion fails.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON TransferenciaEmbriones "
                                   "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    CKardexSalida salida(c());
    salida.Init(30);
    // The answers are used in order: yes to deleting the exit and its transfer, abort to the error
    // handler, no to deleting the exit in spite of the failure.
    TrampaEscuchada trampa({Dialogos::vbYes, Dialogos::vbAbort, Dialogos::vbNo});
    bool cancelar = false;
    basKardexEmbrion::EliminarSalidaEmbrionDeKardex(salida, QStringLiteral("Embrion_E1"), cancelar);
    EXPECT_TRUE(cancelar);
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CTRANSFERENCIAEMBRIONES.EliminarDesdeEmbrionFecha")});
    // The empty lines between the two sentences are where a detail from the transfer record would
    // stand.
    EXPECT_EQ(trampa.dialogos.mensajes().back().texto,
              QStringLiteral("Error eliminando la transferencia de embriones asociada a esta salida de kárdex:\r\n"
                             "\r\n\r\n¿Desea eliminar la salida de kárdex de todos modos?"));
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones")), 1);

    CTransferenciaEmbriones directa(c());
    TrampaEscuchada otra({Dialogos::vbAbort});
    // Called without the bridge the failure shows only in the return value. Error stays empty, so
    // a caller must not use it to tell whether the deletion worked.
    EXPECT_FALSE(directa.EliminarDesdeEmbrionFecha(QStringLiteral("E1"), QDate(2024, 3, 10)));
    EXPECT_TRUE(directa.Error.isEmpty());
}

TEST_F(Embriones, CadaFalloDeLaTransferenciaVaAlManejadorEnElPasoUno)
{
    CTransferenciaEmbriones t(c());
    t.IDAnimal = 7;
    t.Fecha = QStringLiteral("2024-03-10");
    t.IDCria = QStringLiteral("E1");
    ASSERT_TRUE(t.Guardar());
    // Joins procedure, object and step of the newest log row into one text, so a case can state
    // all three at once.
    const auto ultimo = [this] {
        return c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                         "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    // This trigger and the next stay for the whole test: one breaks deletions, the other updates,
    // and each case runs into the one it needs.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON TransferenciaEmbriones "
                                   "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    // The transfer is already stored, so saving it again is an UPDATE; a trigger on INSERT would
    // not fire.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER fallaAlta BEFORE UPDATE ON TransferenciaEmbriones "
                                   "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    // Pairs the expected log entry with the call that must cause it; the call is only run inside
    // the loop, with its trap set.
    struct Caso {
        const char* esperado;
        std::function<void()> paso;
    };
    const std::vector<Caso> casos = {
        {"Guardar|CTRANSFERENCIAEMBRIONES|1", [&] { EXPECT_FALSE(t.Guardar()); }},
        {"EliminarDesdeEmbrionFecha|CTRANSFERENCIAEMBRIONES|1",
         [&] { EXPECT_FALSE(t.EliminarDesdeEmbrionFecha(QStringLiteral("E1"), QDate(2024, 3, 10))); }},
        {"EliminarTransferenciaEnFecha|CTRANSFERENCIAEMBRIONES|1",
         [&] { t.EliminarTransferenciaEnFecha(7, QDate(2024, 3, 10)); }},
        {"Init|CTRANSFERENCIAEMBRIONES|1", [&] {
             // SQLite has no triggers on reading, so the load is made to fail by taking the table
             // away. It gets its name back at once, before the log is checked.
             finca->ejecutar(QStringLiteral("ALTER TABLE TransferenciaEmbriones RENAME TO TransferenciaFuera"));
             t.Init(7, QDate(2024, 3, 10));
             finca->ejecutar(QStringLiteral("ALTER TABLE TransferenciaFuera RENAME TO TransferenciaEmbriones"));
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        // A new trap for each case, with one answer, so that no reply is left over for the next.
        TrampaEscuchada trampa({Dialogos::vbAbort});
        caso.paso();
        EXPECT_EQ(ultimo(), QString::fromLatin1(caso.esperado));
    }
}

// Each of the embryo record's traps reports step 1, under CEMBRION for its
// loads and save, CEmbrion for the rest.
TEST_F(Embriones, CadaFalloDelEmbrionVaAlManejadorEnElPasoUno)
{
    const auto ultimo = [this] {
        return c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                         "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    // Loaded from the database, so its save is an UPDATE and meets the trigger made for that case.
    CEmbrion e(c());
    e.Init(e1);
    struct Caso {
        const char* esperado;
        std::function<void()> paso;
    };
    // Wraps a call so that reads of the table fail only while it runs. The table and the call are
    // captured by value because the parameters are gone when the wrapper is executed later;
    // everything else lives as long as the test.
    const auto leyendo = [&](const char* tabla, std::function<void()> f) {
        return [&, tabla, f] {
            fincaprueba::LecturaRechazada rechazo(c(), QString::fromLatin1(tabla));
            f();
        };
    };
    // The same for writing. The trigger is created when the case runs and dropped right after,
    // since each case uses the same trigger name and must not meet another's.
    const auto conDisparador = [&](const char* cuando, std::function<void()> f) {
        return [&, cuando, f] {
            finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON Embrion "
                                           "BEGIN SELECT RAISE(ABORT, 'falla'); END")
                                .arg(QLatin1String(cuando)));
            f();
            finca->ejecutar(QStringLiteral("DROP TRIGGER falla"));
        };
    };
    // The loads use new records, while the rest share e. ValidarEliminar is broken at the entries
    // table, so there the search for the embryo itself still works and the failure comes from
    // looking for its movements.
    const std::vector<Caso> casos = {
        {"Init|CEMBRION|1", leyendo("Embrion", [&] { CEmbrion(c()).Init(e1); })},
        {"InitByNombre|CEMBRION|1", leyendo("Embrion", [&] { CEmbrion(c()).InitByNombre(QStringLiteral("E1")); })},
        {"Guardar|CEMBRION|1", conDisparador("UPDATE", [&] { EXPECT_FALSE(e.Guardar()); })},
        {"Validar|CEmbrion|1", leyendo("Embrion", [&] { e.Validar(); })},
        {"ValidarEliminar|CEmbrion|1",
         leyendo("EmbrionKardexEntrada", [&] { e.ValidarEliminar(QStringLiteral("Embrion_E1")); })},
        {"EliminarUnico|CEmbrion|1", conDisparador("DELETE", [&] { EXPECT_FALSE(e.EliminarUnico(e1)); })},
        {"Eliminar|CEmbrion|1", conDisparador("DELETE", [&] { EXPECT_FALSE(e.Eliminar(e1)); })},
        {"EliminarByNombre|CEmbrion|1",
         conDisparador("DELETE", [&] { EXPECT_FALSE(e.EliminarByNombre(QStringLiteral("Embrion_E1"))); })},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        TrampaEscuchada trampa({Dialogos::vbAbort});
        caso.paso();
        EXPECT_EQ(ultimo(), QString::fromLatin1(caso.esperado));
    }
}

// A birth or a reabsorption takes the recipient's transfers inside its own
// transaction: tombstones first, and its rollback leaves rows and no tombstone.
TEST_F(Embriones, LasTransferenciasDeUnaReceptoraSeBorranEnLaTransaccionDelLlamador)
{
    // Animal 7 has two transfers and animal 8 one, which must not be touched.
    for (const auto& [animal, dia] : {std::pair{7, "2024-03-10"}, {7, "2024-03-11"}, {8, "2024-03-10"}}) {
        CTransferenciaEmbriones t(c());
        t.IDAnimal = animal;
        t.Fecha = QString::fromLatin1(dia);
        ASSERT_TRUE(t.Guardar());
    }
    {
        // The transaction is never committed, so leaving the block rolls it back. The call
        // reported two deletions, yet all three rows and no tombstone remain: it neither commits
        // nor writes outside the caller's transaction.
        db::Transaction t(finca->conexion());
        EXPECT_EQ(CTransferenciaEmbriones::BorrarDeReceptora(c(), 7), 2);
    }
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones")), 3);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones'")), 0);

    // Called again without that transaction the same deletion stays, with one tombstone for each
    // of the two rows.
    EXPECT_EQ(CTransferenciaEmbriones::BorrarDeReceptora(c(), 7), 2);
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones"), QStringLiteral("IDAnimal = 8")), 1);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones'")), 2);
}

TEST_F(Embriones, SalidaSinReflejoUsaSuPropiaFecha)
{
    // This exit has no supply exit behind it, so there is no other row to take the day from.
    fila("EmbrionKardexSalida", e1, "2024-03-11", 100);
    CTransferenciaEmbriones t(c());
    t.IDAnimal = 7;
    t.Fecha = QStringLiteral("2024-03-11");
    t.IDCria = QStringLiteral("E1");
    ASSERT_TRUE(t.Guardar());
    bool cancelar = false;
    dialogos.encolarRespuesta(Dialogos::vbYes);
    // The 0 stands for the missing supply exit. The date must then come from the embryo's own
    // exit, 11 March, or the transfer would not be found.
    basKardexEmbrion::EliminarSalidaYTransferenciaEmbrion(c(), e1, 0, cancelar);
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(n(QStringLiteral("TransferenciaEmbriones")), 0);
}

TEST_F(Embriones, BorrarElConteoDeKardexLlevaElEmbrionSinMovimientos)
{
    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Embrion_E1')"));
    // Two embryo counts carry the same supply count 5, so the deletion has to take all the rows
    // linked to it and not only the first.
    finca->ejecutar(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, IDKardexInventario, Fecha, Valor) "
                                   "VALUES (?, 5, '2024-03-01', 100), (?, 5, '2024-03-01', 100)"),
                    {e1, e1});
    bool cancelar = false;
    EXPECT_TRUE(basKardexEmbrion::EliminarInventarioEmbrionDeKardex(c(), 5, cancelar));
    // No embryo count is linked to 6; having nothing to delete counts as success.
    EXPECT_TRUE(basKardexEmbrion::EliminarInventarioEmbrionDeKardex(c(), 6, cancelar));
    EXPECT_FALSE(cancelar);
    // Unlike an exit, a count is deleted without asking the user.
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_EQ(n(QStringLiteral("EmbrionKardexInventario")), 0);
    // With its last counts gone the embryo has no movement left, so its own row goes too.
    EXPECT_EQ(n(QStringLiteral("Embrion")), 0);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'EmbrionKardexInventario'")), 2);
}

// The embryo that cannot go keeps its counts too: the linked deletion is
// whole or not at all, and it says so.
TEST_F(Embriones, UnEmbrionQueNoSeBorraDejaSusConteos)
{
    finca->ejecutar(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, IDKardexInventario, Fecha, Valor) "
                                   "VALUES (?, 5, '2024-03-01', 100)"),
                    {e1});
    // The counts themselves can be deleted; only the embryo cannot, which would leave a half-done
    // deletion if the two were not in one transaction.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON Embrion BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    // The answers queued allow for more than one report on the way up; the test only asks for at
    // least one.
    TrampaEscuchada trampa({Dialogos::vbAbort, Dialogos::vbAbort, Dialogos::vbAbort});
    EXPECT_FALSE(CEmbrionKardexInventario(c()).EliminarDesdeInventarioKardex(5));
    EXPECT_FALSE(trampa.atrapados.isEmpty());
    EXPECT_EQ(n(QStringLiteral("EmbrionKardexInventario")), 1);
    EXPECT_EQ(n(QStringLiteral("Embrion")), 1);
    // No tombstone may remain for a count that is still there.
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'EmbrionKardexInventario'")), 0);
}

}  // namespace

// A failed load is told to the handler under the loader that was asked.
TEST_F(Embriones, UnaCargaQueFallaSeInformaConSuCargador)
{
    // Hides the fixture's service of the same name; its two answers are one for each failed load.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    CEmbrion porNumero(c()), porNombre(c());
    {
        // Each load gets its own block, so that the list of reports holds only the loader called
        // in it.
        fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("Embrion"));
        porNumero.Init(e1);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CEMBRION.Init")});
    }
    {
        fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("Embrion"));
        porNombre.InitByNombre(QStringLiteral("E1"));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CEMBRION.InitByNombre")});
    }
    // Although the handler was told to go on, a failed load leaves the record with id 0, as if
    // nothing had been found.
    EXPECT_EQ(porNumero.IDEmbrion, 0);
    EXPECT_EQ(porNombre.IDEmbrion, 0);
}
