// The entry grid's computed columns: what each unbound cell shows for a row
// of the tab, from the animal's stored records.

#include "FilaPrueba.h"

#include "entry/ReglasEntradaCalculadas.h"
#include "entry/ReglasEntradaUtil.h"
#include "support/LecturaRechazada.h"

#include "core/basFuncionesDatos.h"

#include <QMap>

using namespace entradaprueba;
using ReglasEntradaUtil::FormatoDiaMes;

namespace {

constexpr qint32 kHembra = 100;
constexpr qint32 kCria = 300;
const QDate kDia = D("2022-05-20");

struct Caso {
    const char* nombre;
    const char* tab;
    int col;
    QMap<QString, QVariant> campos;
    std::optional<QVariant> valor;  // nullopt: the cell stays empty
};

class CalculadasTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(kHembra, true);
        animal(kCria, true, D("2022-01-01"));
        sql(QStringLiteral("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?"), {kHembra, kCria});
        // Weighings 30 and 32.5 ten days apart, an empty one in between.
        pesaje(kCria, D("2022-05-10"), 30);
        pesaje(kCria, D("2022-05-15"), 0);
        pesaje(kCria, kDia, 32.5);
        // The dam's lactation: calving, first milking, two recordings.
        parto(kHembra, 1, D("2022-01-10"));
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, '2022-01-15', 4, -1),"
                           " (?, '2022-05-01', 3.5, 0), (?, '2022-05-20', 2.75, 0)"),
            {kHembra, kHembra, kHembra});
        sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2022-05-20', 3.25)"), {kHembra});
        sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2022-05-20')"), {kHembra});
    }
    std::optional<QVariant> calcular(const Caso& c)
    {
        const auto campo = [&c](const QString& nombre) { return c.campos.value(nombre); };
        return ReglasEntradaCalculadas::ValorColumna(QString::fromLatin1(c.tab), c.col, campo, vars);
    }
};

QMap<QString, QVariant> fila(qint32 animal, const QDate& fecha, QMap<QString, QVariant> otros = {})
{
    otros[QStringLiteral("IDAnimal")] = animal;
    otros[QStringLiteral("Fecha")] = fecha;
    return otros;
}

TEST_F(CalculadasTest, CadaColumnaMuestraSuValor)
{
    const QVariant nada;
    const std::vector<Caso> casos = {
        // Offspring names of a birth.
        {"birth_name", "Partos", 7, {{"IDCria2", kCria}}, QStringLiteral("A300")},
        {"birth_zero", "Partos", 3, {{"IDCria", 0}}, std::nullopt},
        {"birth_unknown", "Partos", 11, {{"IDCria3", 999}}, std::nullopt},
        {"birth_bound_column", "Partos", 4, {{"IDCria", kCria}}, std::nullopt},
        // Daily gain since the previous weighing with a weight.
        {"weight_days", "Peso", 3, fila(kCria, D("2022-05-20"), {{"Peso", 32.5}}), 10},
        {"weight_gain", "Peso", 4, fila(kCria, D("2022-05-20"), {{"Peso", 32.5}}), QStringLiteral(".25")},
        {"weight_loss", "Peso", 4, fila(kCria, D("2022-05-20"), {{"Peso", 28}}), QStringLiteral("-.2")},
        {"weight_first", "Peso", 3, fila(kCria, D("2022-05-10"), {{"Peso", 30}}), std::nullopt},
        {"weight_empty", "Peso", 4, fila(kCria, D("2022-05-20"), {{"Peso", nada}}), std::nullopt},
        // Previous milking of a milk recording.
        {"milk_days", "Leche", 4, fila(kHembra, kDia, {{"EsPrimero", 0}}), 19},
        {"milk_date", "Leche", 5, fila(kHembra, kDia, {{"EsPrimero", 0}}), FormatoDiaMes(D("2022-05-01"))},
        {"milk_litres", "Leche", 6, fila(kHembra, kDia, {{"EsPrimero", 0}}), 3.5},
        {"milk_first_days", "Leche", 4, fila(kHembra, D("2022-01-15"), {{"EsPrimero", -1}}), 0},
        {"milk_first_date", "Leche", 5, fila(kHembra, D("2022-01-15"), {{"EsPrimero", -1}}),
         FormatoDiaMes(D("2022-01-15"))},
        {"milk_first_litres", "Leche", 6, fila(kHembra, D("2022-01-15"), {{"EsPrimero", true}}), 0},
        // Nothing earlier in the lactation: the gap and the date from the zero date.
        {"milk_nothing_before_days", "Leche", 4, fila(kHembra, D("2022-01-12"), {{"EsPrimero", 0}}),
         QDate(1899, 12, 30).daysTo(D("2022-01-12"))},
        {"milk_nothing_before_date", "Leche", 5, fila(kHembra, D("2022-01-12"), {{"EsPrimero", 0}}),
         FormatoDiaMes(QDate(1899, 12, 30))},
        {"milk_nothing_before_litres", "Leche", 6, fila(kHembra, D("2022-01-12"), {{"EsPrimero", 0}}), 0.0},
        // Production and condition at drying-off.
        {"dry_litres", "Secado", 3, fila(kHembra, kDia), 2.75},
        {"dry_no_milking", "Secado", 3, fila(kHembra, D("2022-05-21")), 0.0},
        {"dry_condition", "Secado", 4, fila(kHembra, kDia), 3.25},
        {"dry_no_condition", "Secado", 4, fila(kHembra, D("2022-05-21")), std::nullopt},
        // Mastitis total.
        {"mastitis_one_side", "Mastitis", 4, {{"Izquierdo", QStringLiteral("2")}, {"Derecho", nada}}, 2.0},
        {"mastitis_both", "Mastitis", 4, {{"Izquierdo", QStringLiteral("2.5")}, {"Derecho", QStringLiteral("1")}}, 3.5},
        {"mastitis_empty", "Mastitis", 4, {{"Izquierdo", nada}, {"Derecho", QStringLiteral(" ")}}, std::nullopt},
        // The weaned animal and its dam on the weaning day.
        {"wean_weight", "Destetes", 3, fila(kCria, kDia), 32.5},
        {"wean_no_weight", "Destetes", 3, fila(kCria, D("2022-05-21")), QString()},
        {"wean_dry_dam", "Destetes", 4, fila(kCria, kDia), 1},
        {"wean_dam_not_dried", "Destetes", 4, fila(kCria, D("2022-05-21")), 0},
        {"wean_dam_condition", "Destetes", 5, fila(kCria, kDia), 3.25},
        {"wean_dam_no_condition", "Destetes", 5, fila(kCria, D("2022-05-21")), QString()},
        {"wean_dam_milk", "Destetes", 6, fila(kCria, kDia), 2.75},
        // Dam number 0: no drying-off of hers, "No", and her cells blank.
        {"wean_no_dam", "Destetes", 4, fila(kHembra, kDia), 0},
        {"wean_no_dam_condition", "Destetes", 5, fila(kHembra, kDia), QString()},
        {"wean_unknown_animal", "Destetes", 4, fila(555, kDia), 0},
        {"wean_unknown_animal_condition", "Destetes", 5, fila(555, kDia), std::nullopt},
        // Tabs without computed columns.
        {"other_tab", "Usuarios", 3, fila(kHembra, kDia), std::nullopt},
        {"transfer_tab", "Transferencia", 4, fila(kHembra, kDia), std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto v = calcular(c);
        EXPECT_EQ(v.has_value(), c.valor.has_value()) << (v ? v->toString().toStdString() : "");
        if (!v || !c.valor)
            continue;
        if (c.valor->typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v->toDouble(), c.valor->toDouble());
        else
            EXPECT_EQ(v->toString(), c.valor->toString());
    }
    EXPECT_TRUE(mensajes().isEmpty());
}

// Two weighings of one moment before the row's day: the previous one is the
// first row the file returns newest first (through its index by animal, date
// and weight, the heavier), not the last one entered.
TEST_F(CalculadasTest, ElPesajePrevioDeUnMomentoEsElPrimeroQueDaLaFinca)
{
    constexpr qint32 kOtra = 400;
    animal(kOtra, true);
    pesaje(kOtra, D("2022-05-10"), 32);
    pesaje(kOtra, D("2022-05-10"), 30);
    ASSERT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 AND Fecha < ? "
                                         "ORDER BY Fecha DESC"),
                          {kOtra, QStringLiteral("2022-05-20")})
                  .toDouble(),
              32);
    const auto v = calcular({"", "Peso", 4, fila(kOtra, D("2022-05-20"), {{"Peso", 35}}), {}});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->toString(), QStringLiteral(".3"));
}

TEST_F(CalculadasTest, LaBusquedaDeOrdenoDejaFechaYLitros)
{
    Caso c{"", "Leche", 6, fila(kHembra, kDia, {{"EsPrimero", 0}}), {}};
    calcular(c);
    EXPECT_EQ(vars.FechaOrdeno, D("2022-05-01"));
    EXPECT_DOUBLE_EQ(EstadoEntrada::numLitrosControl, 3.5);
    Caso s{"", "Secado", 3, fila(kHembra, D("2022-05-21")), {}};
    calcular(s);
    EXPECT_DOUBLE_EQ(EstadoEntrada::numLitrosControl, 0);
}

TEST_F(CalculadasTest, UnaLecturaQueSigueFallandoSeReintentaPocasVecesYLaCeldaQuedaVacia)
{
    // The farmer answers "Reintentar" to every box; the cell must not loop.
    sql(QStringLiteral("ALTER TABLE Pesajes RENAME TO PesajesFuera"));
    for (int i = 0; i < 10; ++i)
        responder(Dialogos::vbRetry);
    Caso c{"", "Peso", 3, fila(kCria, kDia, {{"Peso", 32.5}}), {}};
    EXPECT_FALSE(calcular(c).has_value());
    EXPECT_EQ(mensajes().size(), 3);
}

// A cell whose read fails is told under the grid's fetch at step 4, where
// the column's value is worked out; gone on from, the cell stays empty.
TEST_F(CalculadasTest, UnaLecturaFallidaDeUnaCeldaSeDiceEnElPasoCuatro)
{
    const struct {
        Caso caso;
        const char* tabla;
    } casos[] = {
        {{"birth_name", "Partos", 7, {{"IDCria2", kCria}}, {}}, "Animales"},
        {{"weight_days", "Peso", 3, fila(kCria, kDia, {{"Peso", 32.5}}), {}}, "Pesajes"},
        {{"dry_condition", "Secado", 4, fila(kHembra, kDia), {}}, "CondicionCorporal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso.nombre);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        dialogos.limpiar();
        responder(ControlErrores::Continuar);
        std::optional<QVariant> valor;
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QString::fromLatin1(c.tabla));
            valor = calcular(c.caso);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmDatos.grdDatos_UnboundColumnFetch")});
        EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Procedimiento || ':' || Paso) FROM RegistroErrores")).toString().toStdString(),
                  "grdDatos_UnboundColumnFetch:4");
        EXPECT_FALSE(valor.has_value());
    }
}

}  // namespace
