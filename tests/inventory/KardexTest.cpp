// Stock, value and closing rules of the supplies ledger, and the checks and
// writes of its count, entry and exit records, on a farm from the template.
#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/ReglasKardex.h"
#include "inventory/ReglasVentanaKardex.h"

#include "core/CLoginInterno.h"
#include "core/FincaPrueba.h"
#include "core/basLoginInterno.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using fincaprueba::D;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The helpers write rows with plain SQL, past the checks and closing rules of the record classes,
// so a test can lay down closed months or negative counts. They are public because the case tables
// call them through a Kardex reference from lambdas.
class Kardex : public fincaprueba::FincaTest {
public:
    db::Connection& c() { return fincaprueba::conexion(); }

    // Reads the new id back as the highest one, so it must be called with no other insert in
    // between. The name is not looked up first.
    qint64 elemento(const QString& nombre)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {nombre});
        return finca->escalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos")).toLongLong();
    }
    // Returns a ListaPreventiva id, not an item id. Treatment and item have no key between them
    // here; the tests tie them by giving both the same text.
    qint64 tratamiento(const QString& texto)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES (?)"), {texto});
        return finca->escalar(QStringLiteral("SELECT max(IDPreventiva) FROM ListaPreventiva")).toLongLong();
    }
    // The table name goes in through arg because SQL cannot bind identifiers; the values are
    // bound. The date is stored as written, with a time if the text has one. Motive, account,
    // animal and guid stay unset.
    void fila(const char* tabla, qint64 item, const char* fecha, double cantidad, double valor = 0)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, "
                                       "Cantidad, Valor) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla)),
                        {item, QString::fromLatin1(fecha), cantidad, valor});
    }
    // The value is the total of the row, not the price of one unit: 4 units with value 40 cost 10
    // each.
    void conteo(qint64 i, const char* f, double q, double v = 0) { fila("InventarioKardex", i, f, q, v); }
    void entrada(qint64 i, const char* f, double q, double v = 0) { fila("EntradasKardex", i, f, q, v); }
    void salida(qint64 i, const char* f, double q, double v = 0) { fila("SalidasKardex", i, f, q, v); }
};

// ---- Stock and value on a date ------------------------------------------

TEST_F(Kardex, ExistenciasYValorPonderadoEnFecha)
{
    // The filas member lays down the rows for the item it is given, dia is the day asked about,
    // and the last two are the expected stock and the unit value rounded to two decimals.
    struct Caso {
        const char* nombre;
        std::function<void(Kardex&, qint64)> filas;
        const char* dia;
        double disponible;
        double valorUnitario;
    };
    // Stock starts from the latest count day up to the day asked, adds entries and takes off exits
    // from that day on. The unit value is count value plus entry value, divided by count quantity
    // plus entry quantity; exits do not enter it.
    const Caso casos[] = {
        {"conteo, entrada y salida el mismo día",
         [](Kardex& k, qint64 i) {
             // 10 + 5 - 3 = 12: movements on the count day itself are added to the count, not
             // taken as already included in it.
             k.conteo(i, "2024-03-01", 10);
             k.entrada(i, "2024-03-01", 5);
             k.salida(i, "2024-03-01", 3);
         },
         "2024-03-01", 12, 0},
        {"dos conteos del mismo día se suman",
         [](Kardex& k, qint64 i) {
             // (40 + 66) / (4 + 6) = 10.6.
             k.conteo(i, "2024-03-01", 4, 40);
             k.conteo(i, "2024-03-01", 6, 66);
         },
         "2024-03-05", 10, 10.6},
        {"conteo negativo cuenta 0 y su valor entra",
         [](Kardex& k, qint64 i) {
             // The count enters as 0 units but keeps its 30, so the unit value is 30 / 3 = 10.
             // With -2 the stock would be 1 and the unit value 30.
             k.conteo(i, "2024-03-01", -2, 30);
             k.entrada(i, "2024-03-02", 3, 0);
         },
         "2024-03-05", 3, 10},
        {"conteo de 3 por 10", [](Kardex& k, qint64 i) { k.conteo(i, "2024-03-01", 3, 10); }, "2024-03-05", 3, 3.33},
        {"más una entrada de 3 por 10 y una salida entre medio",
         [](Kardex& k, qint64 i) {
             // Stock is 3 - 1 + 3 = 5 and the unit value (10 + 10) / (3 + 3) = 3.33.
             k.conteo(i, "2024-03-01", 3, 10);
             k.salida(i, "2024-03-02", 1, 3.33);
             k.entrada(i, "2024-03-03", 3, 10);
         },
         "2024-03-05", 5, 3.33},
        {"sin conteo: todo hasta el día, lo posterior no",
         [](Kardex& k, qint64 i) {
             // With no count there is no lower date limit: 8 - 2 = 6 in stock. The unit value is
             // 16 / 8 = 2, which shows that the exit does not shrink the divisor.
             k.entrada(i, "2024-01-10", 8, 16);
             k.salida(i, "2024-02-01", 2);
             k.entrada(i, "2024-03-06", 100, 1000);
         },
         "2024-03-05", 6, 2},
        {"un conteo posterior al día no cuenta",
         [](Kardex& k, qint64 i) {
             // On the 9th the count of the 10th does not exist yet, so the older one still rules:
             // 7 units, 14 / 7 = 2.
             k.conteo(i, "2024-03-01", 7, 14);
             k.conteo(i, "2024-03-10", 1, 1);
         },
         "2024-03-09", 7, 2},
        {"sin nada: cero", [](Kardex&, qint64) {}, "2024-03-05", 0, 0},
        {"fechas guardadas con hora cuentan en su día",
         [](Kardex& k, qint64 i) {
             // As plain text "2024-03-05 10:30:00" sorts after "2024-03-05", so comparing the
             // whole stored string would lose this exit and give 2 instead of 1.
             k.conteo(i, "2024-03-01 00:00:00", 2, 4);
             k.salida(i, "2024-03-05 10:30:00", 1);
         },
         "2024-03-05", 1, 2},
    };
    for (const Caso& caso : casos) {
        // The cases share one farm and their rows pile up, so each works on an item of its own.
        const qint64 i = elemento(QString::fromUtf8(caso.nombre));
        // A count of another item never moves this one's count day.
        conteo(elemento(QStringLiteral("otro")), "2024-03-04", 99, 99);
        caso.filas(*this, i);
        CKardexSalida s(c());
        EXPECT_DOUBLE_EQ(s.ObtenerDisponibleEnFecha(i, D(caso.dia)), caso.disponible) << caso.nombre;
        EXPECT_DOUBLE_EQ(s.ObtenerValorPonderadoEnFecha(i, D(caso.dia)), caso.valorUnitario) << caso.nombre;
    }
}

TEST_F(Kardex, PartesDeConteoEntradasYSalidas)
{
    const qint64 i = elemento(QStringLiteral("Ivermectina"));
    conteo(i, "2024-03-01", 4, 40);
    conteo(i, "2024-03-01", 6, 66);
    conteo(i, "2024-02-01", 50, 500);
    entrada(i, "2024-02-15", 9, 9);  // before the count day: out
    entrada(i, "2024-03-01", 2, 5);
    salida(i, "2024-03-03", 1, 10);
    salida(i, "2024-03-04", 1, 10);  // after the day: out
    // The two counts of 1 March add up to 10 units worth 106, and the older count of February
    // drops out whole. Entries and exits below are cut by the same count day.
    const ParKardex inv = CKardexInventario(c()).ObtenerValorYCantidadInventarioPorFecha(i, D("2024-03-03"));
    EXPECT_EQ(std::make_pair(inv.Cantidad, inv.Valor), std::make_pair(10.0, 106.0));
    const ParKardex ent = CKardexEntrada(c()).ObtenerValorYCantidadEntradasPorFecha(i, D("2024-03-03"));
    EXPECT_EQ(std::make_pair(ent.Cantidad, ent.Valor), std::make_pair(2.0, 5.0));
    const ParKardex sal = CKardexSalida(c()).ObtenerValorYCantidadSalidasPorFecha(i, D("2024-03-03"));
    EXPECT_EQ(std::make_pair(sal.Cantidad, sal.Valor), std::make_pair(1.0, 10.0));
    // The day comes back as day-first text: on 29 February the latest count is that of 1 February.
    // Before the first count the text is empty.
    EXPECT_EQ(CKardexInventario(c()).ObtenerFechaInventarioPorElemento(i, D("2024-02-29")),
              QStringLiteral("01/02/2024"));
    EXPECT_EQ(CKardexInventario(c()).ObtenerFechaInventarioPorElemento(i, D("2024-01-31")), QString());
}

TEST(ReglasKardex, RedondeoYNumeros)
{
    // 3.335 has no exact binary form, yet it must round up as the decimal reads. Halves go away
    // from zero, so the negative one gives -3.34 and not -3.33.
    EXPECT_DOUBLE_EQ(ReglasKardex::Redondear(3.335, 2), 3.34);
    EXPECT_DOUBLE_EQ(ReglasKardex::Redondear(-3.335, 2), -3.34);
    EXPECT_DOUBLE_EQ(ReglasKardex::Redondear(10.0 / 3.0, 2), 3.33);
    EXPECT_EQ(ReglasKardex::Numero(5), QStringLiteral("5"));
    EXPECT_EQ(ReglasKardex::Numero(5.5), QStringLiteral("5.5"));
    // Whole numbers take a shorter road: the same text as the general form.
    const double casos[] = {0.0, -0.0, 1, -1, 100, 1e14, 123456789012345, -999999999999999, 1e15, -1e15,
                            4503599627370496.0, 1e21, 0.1, -2.5, 1e-7, 99999999999999.9,
                            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max()};
    // The list sits around the edge where 15 significant digits stop being enough: 123456789012345
    // prints in full, 1e15 turns to exponent form. NaN, the infinities and the largest double do
    // not fit an integer type, so a road for whole numbers must leave them to the general form.
    for (const double v : casos)
        EXPECT_EQ(ReglasKardex::Numero(v), QString::number(v, 'g', 15)) << v;
}

// ---- Closing date ---------------------------------------------------------

TEST_F(Kardex, ElUltimoConteoCierraLosMesesAnteriores)
{
    CKardexSalida s(c());
    s.Fecha = QStringLiteral("01/01/2000");
    EXPECT_TRUE(s.EsModificable()) << "sin conteos nada está cerrado";
    // With no counts the closing date is the zero day of OLE dates, earlier than the dates used
    // here, so the year 2000 is still open.
    EXPECT_EQ(s.ObtenerFechaCierre(), QDate(1899, 12, 30));

    const qint64 a = elemento(QStringLiteral("A"));
    conteo(a, "2024-01-20", 1);
    conteo(elemento(QStringLiteral("B")), "2024-03-15", 1);
    // The latest count of any item sets the date, moved back to the first of its month: B's count
    // of 15 March closes January and February for A too, while all of March stays open.
    EXPECT_EQ(s.ObtenerFechaCierre(), D("2024-03-01"));
    // The first day of the open month is itself open. Day-first and ISO texts are both read. An
    // empty date counts as open, but a text that is not a date counts as closed.
    const struct {
        const char* fecha;
        bool abierta;
    } casos[] = {{"29/02/2024", false}, {"01/03/2024", true}, {"2024-03-20", true}, {"", true}, {"no es fecha", false}};
    for (const auto& caso : casos) {
        s.Fecha = QString::fromUtf8(caso.fecha);
        EXPECT_EQ(s.EsModificable(), caso.abierta) << caso.fecha;
        // The three record classes must agree on the closing rule, so each gets the same text.
        CKardexEntrada e(c());
        e.Fecha = s.Fecha;
        EXPECT_EQ(e.EsModificable(), caso.abierta) << caso.fecha;
        CKardexInventario i(c());
        i.Fecha = s.Fecha;
        EXPECT_EQ(i.EsModificable(), caso.abierta) << caso.fecha;
    }
}

// ---- Validation -----------------------------------------------------------

class KardexValidar : public Kardex {
protected:
    // The base set-up comes first because the helpers need its farm. The count leaves 5 units at
    // 10 each and makes 1 March 2024 the closing date that the tests below rely on.
    void SetUp() override
    {
        Kardex::SetUp();
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        item = elemento(QStringLiteral("Ivermectina"));
        conteo(item, "2024-03-01", 5, 50);
    }
    void TearDown() override
    {
        // The login hook is set through a static call and outlives the test. One test installs a
        // lambda holding references to its own locals, so it has to be cleared before another test
        // could call it.
        basLoginInterno::setMostrarVentanaLogin({});
        Kardex::TearDown();
    }
    qint64 item = 0;
    std::shared_ptr<CLoginInterno> login = std::make_shared<CLoginInterno>();
};

TEST_F(KardexValidar, SalidaComprobadaEnOrden)
{
    // Taking all 5 units is allowed; 5.5 is not. The third case shows that errors gather in one
    // text in a fixed order: date, item, quantity. The closed date gives just its own message,
    // although the stock on that day would be 0.
    const struct {
        const char* fecha;
        bool conItem;
        double cantidad;
        const char* error;
    } casos[] = {
        {"10/03/2024", true, 5, ""},
        {"10/03/2024", true, 5.5,
         "No puede sacar 5.5 unidad(es) de Ivermectina, pues hay 5 unidad(es) "
         "disponible(s) en la fecha 2024-03-10.\r\n"},
        {"no es fecha", false, 0,
         "El valor capturado no es una fecha.Debe seleccionar un insumo\r\nDebe "
         "ingresar una cantidad mayor a cero\r\n"},
        {"29/02/2024", true, 1, "La fecha de salida ingresada ya fue cerrada.\r\n"},
    };
    for (const auto& caso : casos) {
        CKardexSalida s(c());
        s.Fecha = QString::fromUtf8(caso.fecha);
        if (caso.conItem)
            s.setIDElemento(item);
        s.Cantidad = caso.cantidad;
        // An empty expected text stands for a valid exit, so the result and the message are
        // checked from the same field.
        EXPECT_EQ(s.Validar(login), *caso.error == 0) << caso.fecha;
        EXPECT_EQ(s.Error(), QString::fromUtf8(caso.error)) << caso.fecha;
    }
    CKardexSalida s(c());
    s.setIDElemento(item);
    s.Fecha = QStringLiteral("10/03/2024");
    s.Cantidad = 5.5;
    s.Validar(login);
    // Validar leaves the stock it worked with in Disponible, even when it refuses the exit.
    EXPECT_DOUBLE_EQ(s.Disponible(), 5);
}

TEST_F(KardexValidar, UnaExistenciaQueNoSePuedeLeerNoDejaSacar)
{
    // Renaming the table makes the stock query fail. A failed read must refuse the exit instead of
    // passing as some amount of stock.
    finca->ejecutar(QStringLiteral("ALTER TABLE SalidasKardex RENAME TO SalidasAparte"));
    CKardexSalida s(c());
    EXPECT_FALSE(s.ValidarSalidaEnFechaDesdeCurativa(1, item, D("2024-03-10")));
    EXPECT_EQ(s.Error(), QStringLiteral("No se pudo calcular la existencia del insumo."));
    finca->ejecutar(QStringLiteral("ALTER TABLE SalidasAparte RENAME TO SalidasKardex"));
    // Decimal sums that land on the stock exactly pass.
    finca->ejecutar(QStringLiteral("UPDATE InventarioKardex SET Cantidad = 0.3"));
    // 0.1 + 0.2 is slightly more than 0.3 in doubles, so a bare comparison would refuse to take
    // out exactly what is there.
    EXPECT_TRUE(s.ValidarSalidaEnFechaDesdeCurativa(0.1 + 0.2, item, D("2024-03-10"))) << qPrintable(s.Error());
}

TEST_F(KardexValidar, SinMovimientosKardexNoSeMiraLaExistencia)
{
    // The switch is the exact text "SI"; lower case counts as off. With it off, 100 units pass
    // against a stock of 5.
    for (const char* valor : {"si", "NO", ""}) {
        parametro(QStringLiteral("GrabarMovimientosKardex"), QString::fromLatin1(valor));
        CKardexSalida s(c());
        s.setIDElemento(item);
        s.Fecha = QStringLiteral("10/03/2024");
        s.Cantidad = 100;
        EXPECT_TRUE(s.Validar(login)) << valor << ": " << qPrintable(s.Error());
    }
}

TEST_F(KardexValidar, SinAutorizacionDeKardexElMensajeVaAlFinal)
{
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    int dialogos = 0;
    // The hook stands in for the login window and returns a null login, as when nobody signs in.
    // It counts its calls through a reference to the local.
    basLoginInterno::setMostrarVentanaLogin([&] {
        ++dialogos;
        return std::shared_ptr<CLoginInterno>();
    });
    CKardexSalida s(c());
    s.Fecha = QStringLiteral("10/03/2024");
    s.Cantidad = 0;
    EXPECT_FALSE(s.Validar(login));
    // The refusal comes after the field errors, so they stay in front of it in the text.
    EXPECT_EQ(s.Error(), QStringLiteral("Debe seleccionar un insumo\r\nDebe ingresar una cantidad "
                                        "mayor a cero\r\n"
                                        "No está autorizado para registrar salidas de kárdex.\r\n"));
    EXPECT_EQ(dialogos, 1) << "el login se pide aunque haya otros errores";

    // This entry is valid in all its fields, which leaves the authorisation message alone in the
    // error text.
    CKardexEntrada e(c());
    e.Fecha = QStringLiteral("10/03/2024");
    e.IDElemento = item;
    e.Cantidad = 1;
    e.Valor = 1;
    EXPECT_FALSE(e.Validar(login));
    EXPECT_EQ(e.Error(), QStringLiteral("No está autorizado para registrar entradas de kárdex.\r\n"));

    // Item, quantity and value are left at their defaults to raise their messages together. A
    // count also demands a value above zero, which the exit above did not ask for.
    CKardexInventario i(c());
    i.Fecha = QStringLiteral("no es fecha");
    EXPECT_FALSE(i.Validar(login));
    EXPECT_EQ(i.Error(), QStringLiteral("El valor capturado no es una fecha.Debe seleccionar un insumo\r\n"
                                        "Debe ingresar una cantidad mayor a cero\r\nDebe ingresar un valor "
                                        "mayor a cero\r\n"
                                        "No está autorizado para registrar inventario de kárdex.\r\n"));
}

TEST_F(KardexValidar, ConteoYEntradaEnMesCerrado)
{
    CKardexInventario i(c());
    i.Fecha = QStringLiteral("29/02/2024");
    i.IDElemento = item;
    i.Cantidad = 1;
    i.Valor = 1;
    EXPECT_FALSE(i.Validar(login));
    // The count's message names the closing date; the entry's message below does not.
    EXPECT_EQ(i.Error(), QStringLiteral("La fecha de inventario ingresada ya fue "
                                        "cerrada el 01/03/2024.\r\n"));

    CKardexEntrada e(c());
    e.Fecha = QStringLiteral("29/02/2024");
    e.IDElemento = item;
    e.Cantidad = 1;
    e.Valor = 1;
    EXPECT_FALSE(e.Validar(login));
    EXPECT_EQ(e.Error(), QStringLiteral("La fecha de entrada ingresada ya fue cerrada.\r\n"));
    e.Fecha = QStringLiteral("02/03/2024");
    EXPECT_TRUE(e.Validar(login)) << qPrintable(e.Error());

    // An entry made from ids saves only in an open month.
    CKardexEntrada cerrada(c());
    // The arguments after the supplier are the value 10, the motive 0, then the quantity 2. Unlike
    // the checks above, this call both checks and writes.
    EXPECT_FALSE(cerrada.CrearEntradaKardexDesdeElementos(item, QStringLiteral("29/02/2024"), QStringLiteral("Agro"), 10,
                                                          0, 2, 0, QString()));
    EXPECT_EQ(cerrada.Error(), QStringLiteral("No se puede registrar la entrada de kárdex, pues la fecha ya fue cerrada."));
    CKardexEntrada abierta(c());
    EXPECT_TRUE(abierta.CrearEntradaKardexDesdeElementos(item, QStringLiteral("02/03/2024"), QStringLiteral("Agro"), 10, 0,
                                                         2, 0, QString()));
    // The refused entry had the same supplier and quantity, so a row written by mistake would make
    // this 2. A motive of 0 is stored as NULL.
    EXPECT_EQ(finca->contar(QStringLiteral("EntradasKardex"),
                            QStringLiteral("IDMotivoCompraKardex IS NULL AND Proveedor = 'Agro' AND Cantidad = 2")),
              1);
    // The entry that was just validated was not saved and adds nothing here.
    EXPECT_DOUBLE_EQ(CKardexSalida(c()).ObtenerValorPonderadoEnFecha(item, D("2024-03-02")), 8.57);  // (50 + 10) / 7
}

// ---- Writes ---------------------------------------------------------------

TEST_F(Kardex, GuardarInsertaUnaVezYLuegoActualizaConSusSellos)
{
    const qint64 i = elemento(QStringLiteral("Sal"));
    // Row 40 fixes the next id at 41 and makes the id checks below exact. It belongs to item 0, so
    // it does not touch the stock of the item under test.
    finca->ejecutar(QStringLiteral("INSERT INTO SalidasKardex (IDSalidaKardex, IDElemento) VALUES (40, 0)"));
    CKardexSalida s(c());
    s.setIDElemento(i);
    s.Fecha = QStringLiteral("05/03/2024");
    s.Cantidad = 2;
    s.Valor = 7.5;
    // The apostrophe would break a statement that pasted the text in without escaping it.
    s.Motivo = QStringLiteral("Sal O'Higgins");
    ASSERT_TRUE(s.Guardar());
    EXPECT_EQ(s.IDSalidaKardex, 41);
    s.Cantidad = 3;
    // The first save left the new id in the object, which turns this one into an update: the table
    // keeps two rows, 40 and 41.
    ASSERT_TRUE(s.Guardar());
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex")), 2);
    CKardexSalida leida(c());
    leida.Init(41);
    EXPECT_EQ(leida.Cantidad, 3);
    EXPECT_EQ(leida.Motivo, QStringLiteral("Sal O'Higgins"));
    // The date was given day-first and is stored in ISO order; left(10) leaves out a time part.
    EXPECT_EQ(leida.Fecha.left(10), QStringLiteral("2024-03-05"));
    // The test set neither the guid nor the creation stamp; saving filled them in.
    EXPECT_FALSE(leida.GuidKardexSalida.isEmpty());
    EXPECT_FALSE(leida.Creado.isEmpty());

    CKardexEntrada e(c());
    e.IDElemento = i;
    e.Fecha = QStringLiteral("05/03/2024");
    e.Cantidad = 4;
    e.Valor = 8;
    ASSERT_TRUE(e.Guardar());
    CKardexInventario k(c());
    k.IDElemento = i;
    k.Fecha = QStringLiteral("01/03/2024");
    k.Cantidad = 1;
    k.Valor = 2;
    ASSERT_TRUE(k.Guardar());
    // Count 1 + entry 4 - exit 3 = 2. The 3 comes from the second save, so this also shows that
    // the update reached the ledger.
    EXPECT_DOUBLE_EQ(s.ObtenerDisponibleEnFecha(i, D("2024-03-05")), 2);

    // Deletes leave their tombstone first, in the same file.
    ASSERT_TRUE(s.Eliminar(41));
    ASSERT_TRUE(e.Eliminar(e.IDEntradaKardex));
    ASSERT_TRUE(k.Eliminar(k.IDInventarioKardex));
    // The tombstone carries the guid of the deleted row, which had to be read before the delete.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"),
                            {leida.GuidKardexSalida}),
              1);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 3);
}

TEST_F(Kardex, UnaEscrituraFallidaNoSeDaPorBuena)
{
    // The trigger aborts the insert itself, after the checks have passed. Being TEMP, it belongs
    // to this connection and is not stored in the farm file.
    finca->ejecutar(
        QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE INSERT ON SalidasKardex "
                       "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // With the switch off the call would write nothing and return true, and the trigger would not
    // be reached.
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    const qint64 i = elemento(QStringLiteral("Ivermectina"));
    const qint64 t = tratamiento(QStringLiteral("Ivermectina"));
    conteo(i, "2024-03-01", 5, 50);
    CKardexSalida s(c());
    // One unit out of 5 in an open month passes the checks, so the failure can come from the
    // insert alone.
    EXPECT_FALSE(s.CrearSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 1, 1, 0, {}));
    EXPECT_EQ(s.Error(), QStringLiteral("No se pudo guardar la salida de kárdex."));
    EXPECT_FALSE(CKardexSalida(c()).CrearSalidaKardexDesdeElementos(i, D("2024-03-10"), 8, 1, 0, {}));
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex")), 0);
}

// ---- Exits other records make -------------------------------------------

class SalidasDeTratamientos : public Kardex {
protected:
    void SetUp() override
    {
        Kardex::SetUp();
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        item = elemento(QStringLiteral("Ivermectina"));
        // 10 units worth 25 give the unit value of 2.5 used in the sums below.
        conteo(item, "2024-03-01", 10, 25);
    }
    qint64 item = 0;
};

TEST_F(SalidasDeTratamientos, UnTratamientoSacaSuInsumoValorado)
{
    // The item is found although case and outer blanks differ, while the exit keeps the
    // treatment's text unchanged as its motive.
    const qint64 t = tratamiento(QStringLiteral("  IVERMECTINA "));
    CKardexSalida s(c());
    // After the date come motive 3, quantity 4, account 2, animal 77 and the user, as the columns
    // read back below show.
    ASSERT_TRUE(s.CrearSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 4, 2, 77, QStringLiteral("ana")))
        << qPrintable(s.Error());
    auto st =
        c().prepare(QStringLiteral("SELECT IDElemento, IDMotivoSalidaKardex, "
                                   "IDListaCuentasKardex, IDAnimal, "
                                   "Motivo, Cantidad, Valor, Usuario FROM SalidasKardex"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toLongLong(), item);
    EXPECT_EQ(st.value(1).toInt(), 3);
    EXPECT_EQ(st.value(2).toInt(), 2);
    EXPECT_EQ(st.value(3).toInt(), 77);
    EXPECT_EQ(st.value(4).toString(), QStringLiteral("  IVERMECTINA "));
    EXPECT_DOUBLE_EQ(st.value(5).toDouble(), 4);
    EXPECT_DOUBLE_EQ(st.value(6).toDouble(), 10.0);  // 2.5 a unit × 4
    EXPECT_EQ(st.value(7).toString(), QStringLiteral("ana"));
    EXPECT_FALSE(st.next());
    EXPECT_DOUBLE_EQ(s.ObtenerDisponibleEnFecha(item, D("2024-03-10")), 6);
}

// An exit is valued as a currency amount, four decimals, whichever door
// makes it: a treatment, a paddock labour or the exits window; 1.333 units
// at 2.50 are 3.3325, not 3.33.
TEST_F(SalidasDeTratamientos, CadaSalidaSeValoraEnMoneda)
{
    const qint64 t = tratamiento(QStringLiteral("Ivermectina"));
    const struct {
        const char* puerta;
        std::function<bool(CKardexSalida&)> sacar;
    } casos[] = {
        {"tratamiento", [&](CKardexSalida& s) { return s.CrearSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 1.333, 1, 0, {}); }},
        {"labor", [&](CKardexSalida& s) { return s.CrearSalidaKardexDesdeElementos(item, D("2024-03-10"), 8, 1.333, 0, {}); }},
    };
    // The loop variable hides the fixture's c(), hence this->c() for the connection. Both exits
    // fit in the stock of 10, and taking one out does not move the unit value of 2.5 for the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.puerta);
        CKardexSalida s(this->c());
        ASSERT_TRUE(c.sacar(s)) << qPrintable(s.Error());
        // Both exits stay in the table, so the highest id picks the one just made.
        EXPECT_DOUBLE_EQ(this->c().scalar(QStringLiteral("SELECT Valor FROM SalidasKardex ORDER BY IDSalidaKardex DESC LIMIT 1"))
                             .toDouble(),
                         3.3325);
    }
    // The third door computes the value without writing an exit, and must reach the same four
    // decimals.
    EXPECT_DOUBLE_EQ(ReglasVentanaKardex::ValorSalida(c(), item, D("2024-03-10"), 1.333), 3.3325);
}

TEST_F(SalidasDeTratamientos, RechazosYCasosSinSalida)
{
    const qint64 t = tratamiento(QStringLiteral("Ivermectina"));
    CKardexSalida corto(c());
    EXPECT_FALSE(corto.CrearSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 11, 1, 0, {}));
    EXPECT_TRUE(corto.Error().startsWith(QStringLiteral("No puede sacar 11 unidad(es) de Ivermectina")))
        << qPrintable(corto.Error());

    // A count of another item moves the closing date to 1 April for this one as well.
    conteo(elemento(QStringLiteral("Otro")), "2024-04-02", 1);  // closes March
    CKardexSalida cerrado(c());
    EXPECT_FALSE(cerrado.CrearSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 1, 1, 0, {}));
    EXPECT_EQ(cerrado.Error(), QStringLiteral("No se puede registrar la salida de kardex del "
                                              "tratamiento, pues la fecha "
                                              "de ingreso ya fue cerrada."));
    // This variable hides the elemento helper for the rest of the test, so new items must be
    // created above it.
    CKardexSalida elemento(c());
    EXPECT_FALSE(elemento.CrearSalidaKardexDesdeElementos(item, D("2024-03-10"), 8, 1, 0, {}));
    EXPECT_EQ(elemento.Error(), QStringLiteral("No se puede registrar la salida de kardex del "
                                               "elemento, pues la fecha "
                                               "de ingreso ya fue cerrada."));
    // None of the three refusals left a row behind.
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex")), 0);

    // A treatment without an item goes out as item 0, value 0, unchecked.
    const qint64 sinInsumo = tratamiento(QStringLiteral("Desparasitación"));
    // The date is in April because March is closed by now. With no item there is no stock to
    // compare, so 500 units pass.
    CKardexSalida libre(c());
    EXPECT_TRUE(libre.CrearSalidaKardexDesdePreventiva(sinInsumo, D("2024-04-10"), 3, 500, 1, 0, {}));
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex"),
                            QStringLiteral("IDElemento = 0 AND Valor = 0 AND Motivo = 'Desparasitación'")),
              1);

    // The switch off ("si" is not "SI"): nothing written, true.
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("si"));
    EXPECT_TRUE(CKardexSalida(c()).CrearSalidaKardexDesdePreventiva(t, D("2024-04-10"), 3, 1000, 1, 0, {}));
    // The single row is the exit without an item from above; the call for 1000 units added none.
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex")), 1);
}

TEST_F(SalidasDeTratamientos, DeshacerBorraLaSalidaMasNuevaQueCoincide)
{
    const qint64 t = tratamiento(QStringLiteral("Ivermectina"));
    // Inserts directly so that the account can be NULL or 0 and the rows can be exact twins apart
    // from their id.
    auto crear = [&](double cantidad, QVariant cuenta) {
        finca->ejecutar(QStringLiteral("INSERT INTO SalidasKardex (IDElemento, "
                                       "Fecha, IDMotivoSalidaKardex, "
                                       "IDListaCuentasKardex, Cantidad) VALUES (?, "
                                       "'2024-03-10', 3, ?, ?)"),
                        {item, cuenta, cantidad});
        return finca->escalar(QStringLiteral("SELECT max(IDSalidaKardex) FROM SalidasKardex")).toLongLong();
    };
    const qint64 primera = crear(2, 5);
    const qint64 segunda = crear(2, 5);
    const qint64 cuentaNula = crear(3, QVariant());
    const qint64 cuentaCero = crear(4, 0);
    auto queda = [&](qint64 id) {
        return finca->contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDSalidaKardex = ?"), {id}) == 1;
    };

    CKardexSalida s(c());
    // A call that finds no match still returns true, so the row count below is what tells. The
    // third one asks for account 7 against the row with account 0: zero is an ordinary account
    // here, not a wildcard.
    EXPECT_TRUE(s.EliminarSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 2, 6));
    EXPECT_TRUE(s.EliminarSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 2.5, 5));
    EXPECT_TRUE(s.EliminarSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 4, 7));
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex")), 4) << "otra cuenta u otra cantidad no coinciden";

    // Both twins match; the one with the higher id goes and the older one stays.
    EXPECT_TRUE(s.EliminarSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 2, 5));
    EXPECT_TRUE(queda(primera));
    EXPECT_FALSE(queda(segunda));
    // The row was stored with a NULL account, so asking for account 9 still finds it.
    EXPECT_TRUE(s.EliminarSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 3, 9));
    EXPECT_FALSE(queda(cuentaNula)) << "una salida sin cuenta coincide con cualquiera";
    EXPECT_TRUE(s.EliminarSalidaKardexDesdePreventiva(t, D("2024-03-10"), 3, 4, 0));
    EXPECT_FALSE(queda(cuentaCero));
    // One tombstone for each row really deleted; the three calls without a match left none.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 3);
}

}  // namespace

namespace {

TEST_F(Kardex, EntradaPorDescripcionCreaLoQueFaltaYNadaSiEstaCerrada)
{
    CKardexEntrada e(c());
    // No count exists yet, so no month is closed. Item, supplier and motive are given by name, and
    // the row must end up with the ids of the records created for them.
    ASSERT_TRUE(e.CrearEntradaKardexDesdeElementosPorDescripcion(QStringLiteral("Sal mineral"), QStringLiteral("2024-03-05"),
                                                                 QStringLiteral("Finca Norte"), 30,
                                                                 QStringLiteral("Traslado"), 3, QStringLiteral("ana")))
        << qPrintable(e.Error());
    EXPECT_EQ(finca->contar(QStringLiteral("EntradasKardex"),
                            QStringLiteral("Cantidad = 3 AND Valor = 30 AND Proveedor = 'Finca Norte' AND Usuario = 'ana' "
                                           "AND IDElemento = (SELECT IDElemento FROM ListaElementos WHERE "
                                           "Descripcion = 'Sal mineral') AND IDProveedor = (SELECT IDProveedores FROM "
                                           "Proveedores WHERE Nombre = 'Finca Norte') AND IDMotivoCompraKardex = "
                                           "(SELECT IDListaMotivosCompraKardex FROM ListaMotivosCompraKardex WHERE "
                                           "Descripcion = 'Traslado')")),
              1);
    // Creating the item also creates a treatment with the same text, the tie by which treatments
    // find their supplies.
    EXPECT_EQ(finca->contar(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Sal mineral'")),
              1);

    conteo(elemento(QStringLiteral("Avena")), "2024-04-01", 1);
    // Taken after "Avena" is added, so the comparison below sees just what the refused entry did.
    const qint64 antes = finca->contar(QStringLiteral("ListaElementos"));
    CKardexEntrada cerrada(c());
    EXPECT_FALSE(cerrada.CrearEntradaKardexDesdeElementosPorDescripcion(
        QStringLiteral("Urea"), QStringLiteral("2024-03-05"), QStringLiteral("Finca Sur"), 30, QStringLiteral("Traslado"),
        3, QString()));
    EXPECT_EQ(cerrada.Error(), QStringLiteral("No se puede registrar la entrada de kárdex, pues la fecha ya fue cerrada."));
    // The closing date must be checked before the missing names are created; otherwise a refused
    // entry would leave an item or a supplier behind.
    EXPECT_EQ(finca->contar(QStringLiteral("ListaElementos")), antes);
    EXPECT_EQ(finca->contar(QStringLiteral("Proveedores"), QStringLiteral("Nombre = 'Finca Sur'")), 0);
}

}  // namespace
