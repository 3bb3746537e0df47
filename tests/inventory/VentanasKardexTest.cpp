// The checks of the supplies movement windows on a row snapshot, over a real
// farm from the template: the date range, a changed cell against the closed
// months, a row before it is written (the exit's stock on its own day), the
// stock shown beside an exit and its value.
#include "FincaKardex.h"

#include "inventory/ReglasVentanaKardex.h"

#include "core/DialogService.h"
#include "core/FincaPrueba.h"

#include <gtest/gtest.h>

using fincaprueba::D;
namespace R = ReglasVentanaKardex;

namespace {

// The fixture seeds a real farm whose today is 20 April 2024 and calls the window rules directly,
// with no window built. Each test hands a rule a date range, a changed cell or a whole row, and
// compares the returned lines, column or dates. The seeded ids in f tie the cases to the same
// ledger: Sal mineral counted at 8 on 1 April with 3 taken out on the 5th, and Urea with rows in a
// closed month.
class VentanasKardex : public fincaprueba::FincaTest {
public:
    VentanasKardex() : FincaTest({QDateTime(QDate(2024, 4, 20), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        // A machine that forbids the server's start skips the test, and another reason fails it.
        // Both macros return from SetUp and the body is not run, so the seeding below may count on
        // a started server.
        if (!servidor.iniciar()) {
            if (servidor.sinPermiso())
                GTEST_SKIP() << qPrintable(servidor.error());
            FAIL() << qPrintable(servidor.error());
        }
        f = fincakardex::Sembrar(c(), servidor);
    }
    void TearDown() override
    {
        // The certificate file default is static in the mail class, so it is cleared to keep it
        // from reaching the next test.
        clsCDOmail::setArchivoCertificadosPorDefecto(QString());
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Builds an exit row with a valid reason and account, so that a case varies only its day,
    // item, quantity or id. Id 0 means a row not yet stored, and item 0 leaves the item's text
    // empty too. The text "x" is arbitrary: the expected refusals say Sal mineral, so the name is
    // looked up from the id.
    R::Fila salida(const char* dia, qint64 item, const char* cantidad, qint64 id = 0)
    {
        R::Fila s;
        s.idFila = id;
        s.fechaTexto = QString::fromLatin1(dia);
        s.fecha = D(dia);
        s.idElemento = item;
        s.elementoTexto = item > 0 ? QStringLiteral("x") : QString();
        s.cantidadTexto = QString::fromLatin1(cantidad);
        s.motivo = f.motivo;
        s.cuenta = f.cuenta;
        return s;
    }

    ServidorSmtpPrueba servidor{QStringLiteral("avisos@finca.test"), fincakardex::kClaveCorreo};
    Dialogos::ScriptedDialogService dialogos;
    fincakardex::Finca f;
};

TEST_F(VentanasKardex, ElRangoSeCorrigeSinRecargarOSeRecarga)
{
    const QDate hoy = D("2024-04-20");
    const QString hastaMayor = QStringLiteral("La fecha \"hasta\" no debe ser mayor a la fecha actual");
    const QString desdeMayor = QStringLiteral("La fecha \"desde\" no debe ser mayor a la fecha actual");
    const QString desdeHasta = QStringLiteral("La fecha \"desde\" no debe ser mayor a la fecha \"hasta\"");
    // Today is 20 April. A "desde" of 21 April with "hasta" on 10 April becomes 20 April in
    // entries (today), 10 March in counts (a month before "hasta") and 20 March in exits (a month
    // before today). A "hasta" of 21 April falls back to today in all three windows.
    const struct {
        R::Ventana ventana;
        const char* desde;
        const char* hasta;
        const char* desdeFinal;
        const char* hastaFinal;
        QString mensaje;
    } casos[] = {
        {R::Ventana::Entradas, "2024-03-20", "2024-04-21", "2024-03-20", "2024-04-20", hastaMayor},
        {R::Ventana::Inventario, "2024-03-20", "2024-04-21", "2024-03-20", "2024-04-20", hastaMayor},
        {R::Ventana::Salidas, "2024-03-20", "2024-04-21", "2024-03-20", "2024-04-20", hastaMayor},
        // "desde" after today: each window has its own day
        {R::Ventana::Entradas, "2024-04-21", "2024-04-10", "2024-04-20", "2024-04-10", desdeMayor},
        {R::Ventana::Inventario, "2024-04-21", "2024-04-10", "2024-03-10", "2024-04-10", desdeMayor},
        {R::Ventana::Salidas, "2024-04-21", "2024-04-10", "2024-03-20", "2024-04-10", desdeMayor},
        // after "hasta": one month back, 31 March falling on 29 February
        {R::Ventana::Entradas, "2024-04-01", "2024-03-31", "2024-02-29", "2024-03-31", desdeHasta},
        {R::Ventana::Inventario, "2024-04-01", "2024-03-31", "2024-02-29", "2024-03-31", desdeHasta},
        {R::Ventana::Salidas, "2024-04-01", "2024-03-31", "2024-02-29", "2024-03-31", desdeHasta},
        {R::Ventana::Salidas, "2024-04-10", "2024-04-10", "2024-04-10", "2024-04-10", QString()},
    };
    for (const auto& caso : casos) {
        const auto r = R::RevisarRango(caso.ventana, D(caso.desde), D(caso.hasta), hoy);
        SCOPED_TRACE(std::string(caso.desde) + " " + caso.hasta);
        EXPECT_EQ(r.desde, D(caso.desdeFinal));
        EXPECT_EQ(r.hasta, D(caso.hastaFinal));
        EXPECT_EQ(r.mensaje, caso.mensaje);
        // Only a range that needed no change asks for a reload; a changed one comes back with its
        // message and recargar false. Equal dates, 10 April to 10 April, count as a good range.
        EXPECT_EQ(r.recargar, caso.mensaje.isEmpty());
    }
}

TEST_F(VentanasKardex, UnaCeldaDeUnMesCerradoSeRechaza)
{
    const QString cerrado = QStringLiteral("No se puede modificar el registro, pues ya está cerrado.\r\n");
    const QString fechaCerrada =
        QStringLiteral("No se puede crear el registro, pues la fecha que intenta ingresar ya está cerrada.\r\n");
    const QString proveedor =
        QStringLiteral("El proveedor no existe. Debe crearlo primero en el registro de proveedores.\r\n");
    // A row id of 0 is a new row, judged by the date being typed; a stored row is judged by the
    // date it already has. That is why moving the stored Urea exit to 12 April, an open day, is
    // still refused. A closed date is refused both as a date value and as the text 30/03/2024. A
    // supplier must arrive as an id, so a name or a null gets the supplier line.
    const struct {
        R::Ventana ventana;
        qint64 fila;
        const char* campo;
        QVariant valor;
        QString lineas;
    } casos[] = {
        {R::Ventana::Salidas, f.salidaUrea, "Cantidad", 1, cerrado},  // alone, whatever the column
        {R::Ventana::Salidas, f.salidaUrea, "Fecha", D("2024-04-12"), cerrado},
        {R::Ventana::Inventario, f.conteoUrea, "Observaciones", QStringLiteral("x"), cerrado},
        {R::Ventana::Salidas, 0, "Fecha", D("2024-03-30"), fechaCerrada},
        {R::Ventana::Entradas, 0, "Fecha", QStringLiteral("30/03/2024"), fechaCerrada},
        {R::Ventana::Salidas, 0, "Fecha", D("2024-04-01"), QString()},  // the closing day is open
        {R::Ventana::Salidas, f.salidaSal, "Cantidad", 6, QString()},
        {R::Ventana::Entradas, 0, "IDProveedor", QStringLiteral("Agro"), proveedor},
        {R::Ventana::Entradas, 0, "IDProveedor", QVariant(), proveedor},
        {R::Ventana::Entradas, 0, "IDProveedor", f.proveedor, QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.valor.toString().toStdString());
        EXPECT_EQ(R::RevisarCelda(c(), caso.ventana, {caso.fila, QString::fromLatin1(caso.campo), caso.valor}),
                  caso.lineas);
    }
}

TEST_F(VentanasKardex, LaFilaSeRevisaEnSuOrden)
{
    // This row also lacks an item and a quantity, yet only the date line is expected: the check
    // stops at the first thing missing among date and item.
    R::Fila sinFecha = salida("", 0, "");
    sinFecha.fecha = QVariant();
    R::Fila sinMotivo = salida("2024-04-12", f.sal, "-1");
    sinMotivo.motivo = QVariant();
    sinMotivo.cuenta = 0;
    // The last field is the grid column for the cursor, or -1 when it need not move. A stock
    // refusal gives -1 as well, since it is told without naming a column. On 12 April the stock is
    // 8 - 3 = 5, so an exit of 5 passes and one of 6 does not.
    const struct {
        R::Ventana ventana;
        R::Fila fila;
        QString lineas;
        int columna;
    } casos[] = {
        {R::Ventana::Salidas, sinFecha, QStringLiteral("Debe relacionar la transacción con una fecha válida.\r\n"), 0},
        {R::Ventana::Salidas, salida("2024-04-12", 0, "1"),
         QStringLiteral("Debe relacionar algún elemento en la transacción.\r\n"), 1},
        {R::Ventana::Entradas, salida("2024-04-12", f.sal, "abc"), QStringLiteral("Cantidad no válida.\r\n"), 3},
        {R::Ventana::Inventario, salida("2024-04-12", f.sal, "0"), QString(), -1},  // 0 passes
        {R::Ventana::Entradas, salida("2024-04-12", f.sal, "1000"), QString(), -1},  // no stock check on entries
        // exits gather quantity, reason and account; the cursor to quantity (2)
        {R::Ventana::Salidas, sinMotivo,
         QStringLiteral("Cantidad no válida.\r\nDebe seleccionar un motivo de salida.\r\n"
                        "Debe seleccionar una cuenta de kardex\r\n"),
         2},
        {R::Ventana::Salidas, salida("2024-04-12", f.sal, "5"), QString(), -1},
        {R::Ventana::Salidas, salida("2024-04-12", f.sal, "6"),
         QStringLiteral("No puede sacar 6 unidad(es) de Sal mineral, pues hay 5 unidad(es) disponible(s) en la fecha "
                        "2024-04-12.\r\n"),
         -1},
        // the stored exit of 3 edited to 6: its own 3 is given back (8 - 6)
        {R::Ventana::Salidas, salida("2024-04-05", f.sal, "6", f.salidaSal), QString(), -1},
        {R::Ventana::Salidas, salida("2024-04-05", f.sal, "9", f.salidaSal),
         QStringLiteral("No puede sacar 9 unidad(es) de Sal mineral, pues hay 8 unidad(es) disponible(s) en la fecha "
                        "2024-04-05.\r\n"),
         -1},
        // a service's mirrored exit keeps its sire's item
        {R::Ventana::Salidas, salida("2024-04-08", f.sal, "1", f.salidaSemen),
         QStringLiteral("Elimine la salida y regístrela de nuevo.\r\n"), -1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fila.cantidadTexto.toStdString() + " " + caso.fila.fechaTexto.toStdString());
        const auto r = R::RevisarFila(c(), caso.ventana, caso.fila);
        EXPECT_EQ(r.lineas, caso.lineas);
        EXPECT_EQ(r.columna, caso.columna);
    }
}

TEST_F(VentanasKardex, ElDisponibleEsElDelElementoEnSuFechaYLaSalidaSeValora)
{
    // The latest count of any item is Urea's of the 10th: Sal mineral's own
    // count of the 1st still holds, 8 - 3.
    EXPECT_EQ(R::TextoDisponible(c(), f.sal, D("2024-04-12")), QStringLiteral("Cantidad Disponible: 5"));
    // The item's first count is dated 1 April, so the day before it has nothing to count from and
    // shows 0.
    EXPECT_EQ(R::TextoDisponible(c(), f.sal, D("2024-03-31")), QStringLiteral("Cantidad Disponible: 0"));
    // The inserts from here on build on each other: 5 + 0.5 = 5.5, then + 1 = 6.5, then - 1.004 =
    // 5.496. Their order matters to each expected figure.
    c().execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-04-06', 0.5, 1)"),
                {f.sal});
    EXPECT_EQ(R::TextoDisponible(c(), f.sal, D("2024-04-12")), QStringLiteral("Cantidad Disponible: 6"));  // 5.5, to even
    c().execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-04-07', 1, 2)"),
                {f.sal});
    EXPECT_EQ(R::TextoDisponible(c(), f.sal, D("2024-04-12")), QStringLiteral("Cantidad Disponible: 6"));  // 6.5, to even
    // 5.496 is taken to the whole number once: 5, not 5.5 and then 6.
    c().execute(QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-04-08', 1.004, 1)"),
                {f.sal});
    EXPECT_EQ(R::TextoDisponible(c(), f.sal, D("2024-04-12")), QStringLiteral("Cantidad Disponible: 5"));
    // Five units at 35 is 7 a unit on 5 April. The movements inserted above are dated from the 6th
    // on, after the day being valued.
    EXPECT_DOUBLE_EQ(R::ValorSalida(c(), f.sal, D("2024-04-05"), 5), 35.0);
    // The lookup ignores outer blanks and letter case but wants the whole name. The bare "Sal"
    // finds nothing and gives 0, the id used for no item.
    EXPECT_EQ(R::BuscarElemento(c(), QStringLiteral("  sal MINERAL ")), f.sal);
    EXPECT_EQ(R::BuscarElemento(c(), QStringLiteral("Sal")), 0);
}

}  // namespace
