// A treatment row saved through the entry rules takes its supplies out of the
// ledger with the installed exit service; a refused exit leaves the
// treatment written, unasked.
#include "entry/FilaPrueba.h"

#include "entry/GuardarEntrada.h"
#include "inventory/SalidaKardexEntrada.h"

using namespace entradaprueba;

namespace {

// Both tests date the treatment after the stock count of 2024-03-01, so the counted units are
// there to be taken.
const QDate kHoy = D("2024-03-10");

// The exit service is held by ServiciosEntrada and outlives a fixture, so SetUp installs it and
// TearDown puts null back; otherwise later tests would run with it.
class SalidaDesdeEntrada : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        SalidaKardexEntrada::Instalar();
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        animal(10, true);
        sql(QStringLiteral(
            "INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (1, 'Ivermectina')"));
        sql(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Ivermectina')"));
        // Five units worth 20 make 4 each, so an exit of three is worth 12.
        sql(
            QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                           "VALUES (7, '2024-03-01', 5, 20)"));
    }
    void TearDown() override
    {
        ServiciosEntrada::instalarSalidaKardex(nullptr);
        EntradaPrueba::TearDown();
    }
    // True means the row was not cancelled: AntesDeActualizar answers whether to cancel, hence the
    // negation. The columns are date, animal, treatment, quantity and ledger account.
    bool guardar(double cantidad)
    {
        FilaMemoria f(QStringLiteral("Preventiva"), 5);
        f.con(0, kHoy).con(1, 10).con(2, 1).con(3, cantidad).con(4, 2);
        return !GuardarEntrada::AntesDeActualizar(f, vars);
    }
};

TEST_F(SalidaDesdeEntrada, UnTratamientoGuardadoSacaSuInsumo)
{
    ASSERT_TRUE(guardar(3));
    EXPECT_TRUE(mensajes().isEmpty()) << qPrintable(mensajes().join(u'|'));
    // Treatment 1 and item 7 share no number; in this data only the text Ivermectina joins them.
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex"),
                     QStringLiteral("IDElemento = 7 AND IDMotivoSalidaKardex = 3 AND IDListaCuentasKardex = 2 "
                                    "AND IDAnimal = 10 AND Cantidad = 3 AND Valor = 12 AND Motivo = 'Ivermectina'")),
              1);

    ISalidaKardex* k = ServiciosEntrada::salidaKardex();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->EliminarSalidaKardexDesdePreventiva(1, kHoy, 3, 3, 2));
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), 1);
}

TEST_F(SalidaDesdeEntrada, FaltaDeExistenciaNoPreguntaYNoSaleNada)
{
    // Six exceed the five in stock, yet the save still answers true.
    EXPECT_TRUE(guardar(6));
    EXPECT_TRUE(mensajes().isEmpty()) << qPrintable(mensajes().join(u'|'));
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 0);
}

}  // namespace
