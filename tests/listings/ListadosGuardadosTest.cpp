/*
 * Checks how a listing's SQL text is taken apart and what happens to a saved listing from saving
 * to deletion. The first two tests feed text straight to the parsing functions. The rest run on
 * the farm database of the FincaListadosTest fixture, where a listing lives in two places: a
 * stored query with its SQL, and rows of GruposPersonalizado that carry its name. A rename has to
 * move both together, so the tests look at both sides, after a failed call too.
 */
#include "FincaListados.h"

#include "core/FarmHandles.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DaoSchema.h"
#include "core/db/SavedQueries.h"
#include "listings/custom/ListadosGuardados.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

// Words are numbered from 1. A comma with the space after it, or a carriage return with its line
// feed, parts two words once, but a second space opens an empty word: in "a  b;" word 2 is empty
// and "b" is word 3.
TEST(SiguientePalabra, SeparadoresYCorchetes)
{
    int total = 0;
    EXPECT_EQ(SiguientePalabra(2, "a, b;", total), "b");
    EXPECT_EQ(total, 2);
    EXPECT_EQ(SiguientePalabra(3, "a  b;", total), "b");
    EXPECT_EQ(SiguientePalabra(2, "a  b;", total), "");
    // Inside brackets neither the comma nor the space parts words, and the brackets stay on the
    // word returned.
    EXPECT_EQ(SiguientePalabra(2, "SELECT [Peso, vivo] FROM x;", total), "[Peso, vivo]");
    EXPECT_EQ(SiguientePalabra(2, "a\r\nb;", total), "b");
}

TEST(ClasificarCampos, CamposYOrden)
{
    // Only bracketed names are taken, so IDAnimal is absent from the first case. Names after GROUP
    // BY and ORDER BY both go to orden, in text order and with repeats kept, hence Raza, Peso,
    // Peso. The lower-case keywords of the last case are not recognised, and both lists stay
    // empty.
    const struct {
        const char* sql;
        QStringList campos, orden;
    } casos[] = {
        {"SELECT [Nombre], [Peso vivo], IDAnimal FROM Personalizado ORDER BY [Peso vivo];\r\n",
         {"Nombre", "Peso vivo"}, {"Peso vivo"}},
        {"SELECT [Raza], [Peso] FROM Personalizado GROUP BY [Raza], [Peso] ORDER BY [Peso];\r\n",
         {"Raza", "Peso"}, {"Raza", "Peso", "Peso"}},
        {"select [Nombre] from Personalizado;\r\n", {}, {}},
    };
    for (const auto& c : casos) {
        QStringList campos, orden;
        ClasificarCampos(QString::fromUtf8(c.sql), campos, orden);
        EXPECT_EQ(campos, c.campos) << c.sql;
        EXPECT_EQ(orden, c.orden) << c.sql;
    }
}

class ListadosGuardados : public FincaListadosTest {
protected:
    // Writes the row directly, whether or not a listing of that name is saved. The 2020 dates let
    // a test tell a row whose Modificado was renewed from one left alone.
    void grupo(const QString& listado, const QString& campo)
    {
        finca->ejecutar("INSERT INTO GruposPersonalizado (Listado, Campo, Creado, Modificado) "
                        "VALUES (?, ?, '2020-01-01', '2020-01-01')", {listado, campo});
    }
};

TEST_F(ListadosGuardados, GuardarLeerYRenombrarConSusGrupos)
{
    // A text naming columns only the work table has is saved all the same.
    ASSERT_TRUE(GuardarListado("Pesos", "SELECT [Raza], [Peso vivo] FROM Personalizado ORDER BY [Peso vivo];\r\n"));
    ASSERT_TRUE(GuardarListado("Otro", "SELECT [Nombre] FROM Personalizado;"));
    grupo("Pesos", "Raza");
    grupo("Otro", "Nombre");
    // The function needs its namespace here: inside the fixture's tests the bare name means the
    // fixture class.
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({"Otro", "Pesos"}));
    const PropiedadesListado p = LeerPropiedades("Pesos");
    EXPECT_EQ(p.campos, QStringList({"Raza", "Peso vivo"}));
    EXPECT_EQ(p.orden, QStringList({"Peso vivo"}));
    EXPECT_EQ(p.grupos, QStringList({"Raza"}));
    EXPECT_TRUE(p.creado.isValid());

    ASSERT_TRUE(RenombrarListado("Pesos", "Pesos vivos"));
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({"Otro", "Pesos vivos"}));
    // The group row follows the new name and its Modificado is renewed, while the listing's own
    // creation date, checked next, survives the rename.
    EXPECT_EQ(finca->contar("GruposPersonalizado", "Listado = 'Pesos vivos' AND Modificado > '2024-01-01'"), 1);
    EXPECT_EQ(LeerPropiedades("Pesos vivos").creado, p.creado);
    ASSERT_TRUE(RenombrarListado("Pesos vivos", "PESOS VIVOS"));  // letter case alone
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({"Otro", "PESOS VIVOS"}));
    EXPECT_TRUE(mensajes().isEmpty());
}

// A stored query that cannot be read goes to the handler; gone on past
// it, the grouping fields are still listed; left, nothing more is read.
TEST_F(ListadosGuardados, UnaConsultaQueNoSeLeeDejaLeerLosGruposSiSeSigue)
{
    grupo("Perdido", "Raza");
    {
        TrampaEscuchada trampa({int(Dialogos::vbIgnore)});
        const PropiedadesListado p = LeerPropiedades("Perdido");
        EXPECT_EQ(trampa.atrapados, QStringList({"frmPropListados.Form_Load"}));
        EXPECT_TRUE(p.campos.isEmpty());
        EXPECT_EQ(p.grupos, QStringList({"Raza"}));
    }
    {
        TrampaEscuchada trampa({int(Dialogos::vbAbort)});
        const PropiedadesListado p = LeerPropiedades("Perdido");
        EXPECT_EQ(trampa.atrapados, QStringList({"frmPropListados.Form_Load"}));
        EXPECT_TRUE(p.grupos.isEmpty());
    }
}

// A taken name changes nothing; the name is not checked otherwise: an
// empty one leaves the stored query "p_", with nothing asked.
TEST_F(ListadosGuardados, NombreTomadoNoCambiaNadaYUnoVacioQuedaComoP_)
{
    ASSERT_TRUE(GuardarListado("Pesos", "SELECT [Peso] FROM Personalizado;"));
    ASSERT_TRUE(GuardarListado("Otro", "SELECT [Nombre] FROM Personalizado;"));
    grupo("Pesos", "Peso");
    // Names are compared without regard to case, so "otro" collides with "Otro".
    EXPECT_FALSE(RenombrarListado("Pesos", "otro"));
    EXPECT_TRUE(mensajes().last().startsWith("Ya existe un listado con el nombre \"otro\","));
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({"Otro", "Pesos"}));
    EXPECT_EQ(finca->contar("GruposPersonalizado", "Listado = 'Pesos'"), 1);
    // The refusal has already left a message, so the next rename is checked against this count and
    // not against an empty list.
    const auto avisos = mensajes().size();
    ASSERT_TRUE(RenombrarListado("Pesos", ""));
    EXPECT_EQ(mensajes().size(), avisos);
    EXPECT_TRUE(db::findSavedQuery(*finca->conexion(), "p_").has_value());
    EXPECT_EQ(finca->contar("GruposPersonalizado", "Listado = ''"), 1);
}

// Group rows and stored query must both be back under the old name after a failure; otherwise the
// groups would belong to a listing that does not exist.
TEST_F(ListadosGuardados, UnFalloAMitadDevuelveLosGruposASuNombre)
{
    ASSERT_TRUE(GuardarListado("Pesos", "SELECT [Peso] FROM Personalizado;"));
    grupo("Pesos", "Peso");
    // Another object of the farm already bears the new query's name.
    finca->ejecutar("CREATE TABLE p_Nuevo (x)");
    EXPECT_FALSE(RenombrarListado("Pesos", "Nuevo"));
    EXPECT_EQ(finca->contar("GruposPersonalizado", "Listado = 'Pesos'"), 1);
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({"Pesos"}));
}

TEST_F(ListadosGuardados, EliminaListadoDejaLaLapidaDeCadaGrupo)
{
    grupo("Pesos", "Peso");
    grupo("Pesos", "Raza");
    grupo("Otro", "Nombre");
    // No stored query "Pesos" was saved, and the deletion still succeeds. It leaves one
    // RegistroEliminado row for each group row removed, two here, and does not touch those of
    // "Otro".
    ASSERT_TRUE(EliminaListado("Pesos"));
    EXPECT_EQ(finca->contar("GruposPersonalizado"), 1);
    EXPECT_EQ(finca->contar("RegistroEliminado", "NombreTabla = 'GruposPersonalizado'"), 2);
}

}  // namespace
