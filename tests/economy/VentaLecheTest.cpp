// A milk invoice: its price with the quota and the bonuses, its checks, its
// save and load on a farm from the template, and the walk over the sales.

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include "economy/VentaLeche.h"

#include <gtest/gtest.h>

namespace {

using namespace VentaLeche;

TEST(VentaLeche, ElPrecioConLaCuotaYLasBonificaciones)
{
    const struct {
        const char *base, *litros, *cuota, *precioCuota, *volumen, *grasa, *ccss;
        double total;
        const char* promedio;
    } casos[] = {
        {"0.5", "1200", "1000", "0.3", "", "", "", 560, ".467"},
        {"0.5", "1200", "1000", "0.3", "0.02", "0.01", "-0.004", 586, ".488"},
        {"0.5", "800", "1000", "0.3", "0.02", "", "", 416, ".52"},
        {"0.5", "1200", "", "", "0.02", "", "", 624, ".52"},
        {"12", "1", "", "", "", "", "", 12, "12."},
        {"0.5", "0", "", "", "", "", "", 0, "0"},
        // A quota without its price still limits the bonus; a bonus that is no number adds nothing.
        {"0.5", "1200", "1000", "", "0.02", "x", "", 620, ".517"},
        {"0.5", "1,200", "", "", "", "", "", 600, ".5"},
        // A half as the figure reads goes up, though held just below it.
        {"1.2345", "1", "", "", "", "", "", 1.2345, "1.235"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.litros) + " " + c.volumen);
        Controles v;
        v.precioBase = QString::fromLatin1(c.base);
        v.litrosLeche = QString::fromLatin1(c.litros);
        v.litrosCuota = QString::fromLatin1(c.cuota);
        v.precioCuota = QString::fromLatin1(c.precioCuota);
        v.bonVolumen = QString::fromLatin1(c.volumen);
        v.bonGrasa = QString::fromLatin1(c.grasa);
        v.bonCcss = QString::fromLatin1(c.ccss);
        QString promedio = QStringLiteral("antes");
        EXPECT_NEAR(CalcularPrecioTotal(v, promedio), c.total, 1e-9);
        EXPECT_EQ(promedio, QString::fromLatin1(c.promedio));
    }
    // Without a base price the total is 0 and the average stays.
    Controles v;
    v.litrosLeche = QStringLiteral("100");
    QString promedio = QStringLiteral(".4");
    EXPECT_EQ(CalcularPrecioTotal(v, promedio), 0);
    EXPECT_EQ(promedio, QStringLiteral(".4"));
}

// A price beyond a double's range is an overflow for the handler: leaving
// gives no total and keeps the average; going on leaves the base out.
TEST(VentaLeche, UnPrecioFueraDeRangoVaAlManejador)
{
    Controles v;
    v.precioBase = u'1' + QString(200, u'0');
    v.litrosLeche = u'1' + QString(200, u'0');
    v.bonVolumen = QStringLiteral("0.02");
    {
        TrampaEscuchada t({Dialogos::vbAbort});
        QString promedio = QStringLiteral(".4");
        bool sinValor = false;
        CalcularPrecioTotal(v, promedio, &sinValor);
        EXPECT_TRUE(sinValor);
        EXPECT_EQ(promedio, QStringLiteral(".4"));
        EXPECT_EQ(t.atrapados, QStringList({"frmMercadoLeche.CalcularPrecioTotal"}));
    }
    {
        TrampaEscuchada t({Dialogos::vbIgnore});
        QString promedio;
        bool sinValor = true;
        EXPECT_DOUBLE_EQ(CalcularPrecioTotal(v, promedio, &sinValor), 2e198);
        EXPECT_FALSE(sinValor);
        EXPECT_EQ(promedio, QStringLiteral(".02"));
        EXPECT_EQ(t.atrapados, QStringList({"frmMercadoLeche.CalcularPrecioTotal"}));
    }
}

TEST(VentaLeche, LosNumerosDelGranjero)
{
    const struct {
        const char* texto;
        std::optional<double> valor;
    } casos[] = {{"1,500", 1500}, {"-0.004", -0.004}, {".5", 0.5}, {"+12", 12}, {"1,50", std::nullopt},
                 {"", std::nullopt}, {"12,5", std::nullopt}, {"1.2.3", std::nullopt}, {"abc", std::nullopt}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Numero(QString::fromLatin1(c.texto)), c.valor);
    }
}

class Mercado : public fincaprueba::FincaTest {
public:
    Mercado() : FincaTest({QDateTime(QDate(2024, 3, 31), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        finca->ejecutar(QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (71, 'Lácteos del Valle')"));
    }
    Controles venta()
    {
        Controles v;
        v.comprador = 71;
        v.factura = QStringLiteral("F-10'A");
        v.fecha = v.fechaInicio = v.fechaFinal = QDate(2024, 3, 31);
        v.fechaInicio = QDate(2024, 3, 1);
        v.precioBase = QStringLiteral("0.5");
        v.litrosLeche = QStringLiteral("1200");
        v.bonVolumen = QStringLiteral("0");
        v.precioTotal = QStringLiteral("600");
        return v;
    }
    db::Connection& c() { return fincaprueba::conexion(); }
};

TEST_F(Mercado, UnaVentaNuevaRevisadaGuardadaYVueltaACargar)
{
    const QDate hoy(2024, 3, 31);
    Controles vacia;
    vacia.fecha = vacia.fechaInicio = vacia.fechaFinal = hoy;
    EXPECT_EQ(Validar(c(), vacia, true, hoy),
              QStringLiteral("\r\n- Debe ingresar algún comprador\r\n- Debe ingresar un número de factura"
                             "\r\n- Debe ingresar un Precio Base para la leche"
                             "\r\n- Debe ingresar un número en Litros de Leche vendidos"
                             "\r\n- Debe ingresar un número en Precio Total"));
    Controles v = venta();
    ASSERT_EQ(Validar(c(), v, true, hoy), QString());
    const qint64 id = Guardar(c(), v);
    EXPECT_EQ(finca->contar(QStringLiteral("Mercado"), QStringLiteral("Numero = 'F-10''A' AND UFC = 0 AND Modificado IS NOT NULL")), 1);

    // The same invoice, in any case, is refused on a new sale only.
    Controles otra = venta();
    otra.factura = QStringLiteral("f-10'a");
    EXPECT_EQ(Validar(c(), otra, true, hoy), QStringLiteral("\r\n- El número de factura ya existe con este comprador, en esta fecha"));
    EXPECT_EQ(Validar(c(), otra, false, hoy), QString());

    // Saved again as the stored sale: one row, updated.
    const auto cargada = Cargar(c(), id);
    ASSERT_TRUE(cargada);
    EXPECT_EQ(cargada->litrosCuota, QString());
    EXPECT_EQ(cargada->ufc, QStringLiteral("0"));
    EXPECT_EQ(cargada->bonOtros, QString());
    EXPECT_EQ(cargada->factura, QStringLiteral("F-10'A"));
    Controles cambio = *cargada;
    cambio.litrosLeche = QStringLiteral("1300");
    EXPECT_EQ(Guardar(c(), cambio), id);
    EXPECT_EQ(finca->contar(QStringLiteral("Mercado")), 1);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT LitrosLeche FROM Mercado")).toDouble(), 1300);
    // A new number on the stored sale is another sale.
    cambio.factura = QStringLiteral("F-11");
    EXPECT_GT(Guardar(c(), cambio), id);
    EXPECT_EQ(finca->contar(QStringLiteral("Mercado")), 2);
}

// The invoice number compares as the farm compares texts: accented capitals
// fold like the plain ones, so "fé-7" is the stored "FÉ-7" both for the
// duplicate check and for the save, which updates that sale.
TEST_F(Mercado, UnNumeroDeFacturaConTildeEnOtraCajaEsElMismo)
{
    const QDate hoy(2024, 3, 31);
    Controles v = venta();
    v.factura = QStringLiteral("FÉ-7");
    const qint64 id = Guardar(c(), v);
    Controles otra = venta();
    otra.factura = QStringLiteral("fé-7");
    EXPECT_EQ(Validar(c(), otra, true, hoy), QStringLiteral("\r\n- El número de factura ya existe con este comprador, en esta fecha"));
    otra.factura = QStringLiteral("FE-7");
    EXPECT_EQ(Validar(c(), otra, true, hoy), QString()) << "an accent still counts";

    auto cambio = *Cargar(c(), id);
    cambio.factura = QStringLiteral("fé-7");
    cambio.litrosLeche = QStringLiteral("1300");
    EXPECT_EQ(Guardar(c(), cambio), id);
    EXPECT_EQ(finca->contar(QStringLiteral("Mercado")), 1);
}

TEST(VentaLeche, LaNavegacionSobreCeroUnaYTresVentas)
{
    using P = Navegacion::Paso;
    auto es = [](const P& p, std::optional<qint64> cargar, bool nueva) { return p.cargar == cargar && p.nueva == nueva; };
    Navegacion cero({});
    EXPECT_TRUE(es(cero.Primero(), std::nullopt, false));
    EXPECT_TRUE(es(cero.Anterior(false), std::nullopt, false));
    EXPECT_TRUE(es(cero.Siguiente(), std::nullopt, true));
    EXPECT_TRUE(es(cero.Nueva(), std::nullopt, true));

    Navegacion una({5});
    EXPECT_TRUE(es(una.Siguiente(), std::nullopt, true));  // from the opening, past the only sale
    EXPECT_TRUE(es(una.Anterior(false), 5, false));

    Navegacion tres({5, 8, 9});
    EXPECT_TRUE(es(tres.Anterior(false), 5, false));  // a new sale on screen: the pointer stays
    EXPECT_TRUE(es(tres.Siguiente(), 8, false));
    EXPECT_TRUE(es(tres.Ultimo(), 9, false));
    EXPECT_TRUE(es(tres.Siguiente(), std::nullopt, true));
    EXPECT_TRUE(es(tres.Anterior(false), 9, false));
    EXPECT_TRUE(es(tres.Primero(), 5, false));
    EXPECT_TRUE(es(tres.Anterior(true), 5, false));
    EXPECT_TRUE(es(tres.Nueva(), std::nullopt, true));
    EXPECT_EQ(tres.Posicion(), 2);
}

}  // namespace
