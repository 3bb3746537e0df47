// The drop-down lists of the entry grid read from a farm file: which
// females, sires and list rows each tab offers on a date, and growing lists
// that find a typed name before adding it.
#include "support/FincaPrueba.h"

#include "core/db/DbError.h"
#include "entry/ListasEntrada.h"

#include <gtest/gtest.h>

namespace {

QStringList textos(const ListasEntrada::Items& items)
{
    QStringList r;
    for (const auto& i : items)
        r << i.texto;
    return r;
}

class ListasEntradaTest : public ::testing::Test {
protected:
    void SetUp() override { fincaprueba::abrirConHistoriaEntrada(); }
    void TearDown() override { fincaprueba::cerrarFinca(); }
    db::Connection& c() { return fincaprueba::conexion(); }
};

TEST_F(ListasEntradaTest, HembrasSegunLaPestanaYLaFecha)
{
    struct Caso {
        const char* clave;
        QDate fecha;
        bool noPresentes;
        QStringList esperadas;
    };
    const std::vector<Caso> casos = {
        {"Palpaciones", {2024, 3, 1}, false, {"Aurora", "Canela", "Lucero", "Nieve"}},
        {"Palpaciones", {2024, 3, 1}, true, {"Aurora", "Canela", "Lucero", "Nieve", "[Brisa]"}},
        // First milking: a real calving on or before the day.
        {"Ordeno", {2024, 3, 1}, false, {"Canela"}},
        {"Ordeno", {2024, 2, 10}, false, {"Canela"}},
        {"Ordeno", {2024, 2, 9}, false, {}},
        // Milk and drying-off: born by the day, calved at any date, gone or not.
        {"Leche", {2024, 3, 1}, false, {"Aurora", "Brisa", "Canela"}},
        {"Secado", {2020, 3, 1}, false, {"Brisa", "Canela"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.clave) + " " + k.fecha.toString(Qt::ISODate).toStdString());
        QStringList r = textos(ListasEntrada::Hembras(c(), QString::fromUtf8(k.clave), 0, 1, "Nombre", k.fecha,
                                                      k.noPresentes));
        EXPECT_EQ(r, k.esperadas);
    }
}

TEST_F(ListasEntradaTest, TorosYListasGenerales)
{
    EXPECT_EQ(textos(ListasEntrada::Toros(c(), "Calores", 0, 1, "Nombre", {2024, 3, 1})),
              (QStringList{"(Calor no servido)", "Pajilla Sol", "Trueno"}));
    EXPECT_EQ(textos(ListasEntrada::Toros(c(), "Palpaciones", 0, 1, "Nombre", {2018, 3, 1})),
              QStringList{"Pajilla Sol"});

    // Findings by the column's part; the text is the list's fifth field.
    EXPECT_EQ(textos(ListasEntrada::General(c(), "Palpaciones", "ListaHallazgos", 5, 0, 4, "Descripcion")),
              (QStringList{"Cuerpo lúteo", "Quiste"}));
    EXPECT_EQ(textos(ListasEntrada::General(c(), "Palpaciones", "ListaHallazgos", 6, 0, 4, "Descripcion")),
              QStringList{"Metritis"});
    // Animals on the farm that are not straws; weaning leaves out the weaned.
    EXPECT_EQ(textos(ListasEntrada::General(c(), "Preventiva", "Animales", 1, 0, 1, "Nombre")),
              (QStringList{"Aurora", "Canela", "Capón", "Lucero", "Nieve", "Trueno"}));
    EXPECT_EQ(textos(ListasEntrada::General(c(), "Destetes", "Animales", 1, 0, 1, "Nombre")),
              (QStringList{"Aurora", "Canela", "Capón", "Nieve", "Trueno"}));
    EXPECT_EQ(textos(ListasEntrada::General(c(), "Destetes", "TipoDestete", 2, 0, 1, "TipoDestete")).size(), 3);

    // Names that reach SQL must be the list's own.
    EXPECT_THROW(ListasEntrada::General(c(), "Preventiva", "Animales", 1, 0, 1, "Nombre; DELETE FROM Animales"),
                 db::Error);
    EXPECT_THROW(ListasEntrada::General(c(), "Preventiva", "NoHay", 1, 0, 1, ""), db::Error);
}

// A name typed in a growing list is found once folded: spaces, letter case
// and accents aside, ñ a letter of its own, among the rows of its part.
TEST_F(ListasEntradaTest, UnNombreTecleadoSeHallaPlegado)
{
    // "Cría momificada" is in the template list.
    EXPECT_EQ(ListasEntrada::Buscar(c(), "ListaDiagnosticos", "IDDiagnostico", "Descripcion", "  CRIA   MOMIFICADA "), 20);
    EXPECT_EQ(ListasEntrada::Buscar(c(), "ListaDiagnosticos", "IDDiagnostico", "Descripcion", "Neumonía"), 0);

    c().execute("INSERT INTO ListaDiagnosticos (Descripcion) VALUES ('Año')");
    const qint64 anio = c().lastInsertRowId();
    EXPECT_EQ(ListasEntrada::Buscar(c(), "ListaDiagnosticos", "IDDiagnostico", "Descripcion", "AÑO"), anio);
    EXPECT_EQ(ListasEntrada::Buscar(c(), "ListaDiagnosticos", "IDDiagnostico", "Descripcion", "Ano"), 0);

    EXPECT_EQ(ListasEntrada::Buscar(c(), "ListaHallazgos", "IDHallazgo", "Descripcion", "metritis", {{"Parte", 1}}), 3);
    EXPECT_EQ(ListasEntrada::Buscar(c(), "ListaHallazgos", "IDHallazgo", "Descripcion", "metritis", {{"Parte", 0}}), 0);
}

}  // namespace
