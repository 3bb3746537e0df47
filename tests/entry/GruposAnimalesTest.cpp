// The groups windows' lists and memberships, on a farm from the template.
#include "entry/GruposAnimales.h"

#include "core/db/Connection.h"
#include "records/CGrupoAnimal.h"
#include "records/CListaGrupo.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

// Starts each test with three animals and two empty groups. Ana and Cora are present, Bea has
// left, and the entry and exit dates are chosen to meet on 2024-03-01.
class GruposAnimalesTest : public fincaprueba::FincaTest {
public:
    db::Connection& c() { return fincaprueba::conexion(); }
    // The default condition "1" is true for every row in SQLite, so leaving out donde counts the
    // whole table.
    qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1")) { return finca->contar(tabla, donde, {}); }
    void SetUp() override
    {
        // The base creates finca, so it has to run before the first insert.
        FincaTest::SetUp();
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                                       "(1, 'Ana', -1, -1), (2, 'Bea', -1, 0), (3, 'Cora', -1, -1)"));
        finca->ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, '2024-01-01'), "
                                       "(2, '2024-01-01'), (3, '2024-03-01')"));
        finca->ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha) VALUES (2, '2024-03-01')"));
        // The apostrophe would end a quoted SQL string and the other signs mean something in
        // markup, so the name must come back from the lists exactly as written. It is created
        // before "Lote A" but sorts after it, which lets the tests tell name order from creation
        // order.
        lote = CListaGrupo::Crear(c(), QStringLiteral("O'Brien & <Hijos>"));
        otro = CListaGrupo::Crear(c(), QStringLiteral("Lote A"));
    }
    qint32 lote = 0;
    qint32 otro = 0;
};

QStringList textos(const QList<GruposAnimales::Fila>& filas)
{
    QStringList r;
    for (const auto& f : filas)
        r << f.texto;
    return r;
}

TEST_F(GruposAnimalesTest, PresentesEnLaFechaYTodos)
{
    // Bea's exit is on the day: gone; Cora's entry is on the day: listed.
    EXPECT_EQ(textos(GruposAnimales::Animales(c(), true, D("2024-03-01"))), (QStringList{QStringLiteral("Ana"), QStringLiteral("Cora")}));
    // One day earlier the picture turns round: Bea is still there and Cora has not come in. An
    // animal is thus present from its entry day up to, but not including, its exit day.
    EXPECT_EQ(textos(GruposAnimales::Animales(c(), true, D("2024-02-29"))), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bea")}));
    // With the flag false the date filters nothing, so Bea is listed too.
    EXPECT_EQ(GruposAnimales::Animales(c(), false, D("2024-03-01")).size(), 3);
    EXPECT_EQ(textos(GruposAnimales::Grupos(c())), (QStringList{QStringLiteral("Lote A"), QStringLiteral("O'Brien & <Hijos>")}));
}

TEST_F(GruposAnimalesTest, IngresoRechazadoEnSuGrupoYParaleloEnOtro)
{
    // Ingresar returns an empty string when the membership was written, and otherwise the message
    // to show.
    EXPECT_EQ(GruposAnimales::Ingresar(c(), 1, lote, D("2024-02-01")), QString());
    EXPECT_EQ(GruposAnimales::Ingresar(c(), 1, lote, D("2024-02-05")), QStringLiteral("El animal ya está presente en este grupo."));
    // Still one row: the refused entry wrote nothing, although its date differed from the first.
    EXPECT_EQ(contar(QStringLiteral("Grupos")), 1);
    EXPECT_EQ(GruposAnimales::Ingresar(c(), 1, otro, D("2024-02-05")), QString());
    // Both memberships are open at once, each with its own guid, since an animal may be in several
    // groups.
    EXPECT_EQ(contar(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = 1 AND FechaSalida IS NULL AND GuidGrupoAnimal IS NOT NULL")), 2);
    EXPECT_EQ(textos(GruposAnimales::GruposDelAnimal(c(), 1)), (QStringList{QStringLiteral("Lote A"), QStringLiteral("O'Brien & <Hijos>")}));

    // Closed on 2024-03-01: a member up to the day before, with its exit day.
    CGrupoAnimal::SacarDeGrupo(c(), 1, lote, D("2024-03-01"));
    const auto antes = GruposAnimales::Miembros(c(), lote, D("2024-02-29"));
    ASSERT_EQ(antes.size(), 1);
    EXPECT_EQ(antes[0].salida, D("2024-03-01"));
    EXPECT_TRUE(GruposAnimales::Miembros(c(), lote, D("2024-03-01")).isEmpty());
    // The day before the entry on 2024-02-01 is outside too, so the membership covers 1 to 29
    // February.
    EXPECT_TRUE(GruposAnimales::Miembros(c(), lote, D("2024-01-31")).isEmpty());
    // A new membership after the closed one; the history lists the closed one first.
    EXPECT_EQ(GruposAnimales::Ingresar(c(), 1, lote, D("2024-04-01")), QString());
    const auto historia = GruposAnimales::Historia(c(), 1);
    // The three are the closed stay from 2024-02-01, the open one in the other group from
    // 2024-02-05 and the new one from 2024-04-01.
    ASSERT_EQ(historia.size(), 3);
    EXPECT_EQ(historia.last().entrada, D("2024-04-01"));
    // An invalid date stands for a membership that is still open.
    EXPECT_FALSE(historia.last().salida.isValid());
    EXPECT_EQ(historia.first().salida, D("2024-03-01"));
}

TEST_F(GruposAnimalesTest, IngresoEnUnGrupoIdoOIlegibleDiceLoQuePaso)
{
    // A group deleted while the window still lists it is no membership already open.
    finca->ejecutar(QStringLiteral("DELETE FROM ListaGrupo WHERE IDGrupo = %1").arg(otro));
    EXPECT_EQ(GruposAnimales::Ingresar(c(), 1, otro, D("2024-02-05")), QStringLiteral("El grupo no es válido."));
    // Nor is a membership table that cannot be read.
    finca->ejecutar(QStringLiteral("ALTER TABLE Grupos RENAME TO GruposAparte"));
    EXPECT_EQ(GruposAnimales::Ingresar(c(), 1, lote, D("2024-02-05")), QStringLiteral("No se pudo leer el grupo."));
    // The name is restored so that the count can read the table; it then shows that neither
    // refused entry left a row.
    finca->ejecutar(QStringLiteral("ALTER TABLE GruposAparte RENAME TO Grupos"));
    EXPECT_EQ(contar(QStringLiteral("Grupos")), 0);
}

TEST_F(GruposAnimalesTest, ListaDeHistoriaYClaves)
{
    // Bea is marked as not present yet keeps her place between the other two. Sorting the shown
    // text by character code would put the bracket after Cora.
    EXPECT_EQ(textos(GruposAnimales::ListaHistoria(c())),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("[Bea  NP]"), QStringLiteral("Cora")}));
    // The number is padded with zeros to ten digits and the group to four, so 1234 in group 7
    // gives "0000001234" and "0007" after their letters.
    EXPECT_EQ(GruposAnimales::ClaveAnimal(1234), QStringLiteral("k0000001234"));
    EXPECT_EQ(GruposAnimales::ClaveMiembro(1234, 7), QStringLiteral("k0000001234G0007"));
    // Numbers beyond the old widths are read whole.
    const auto m = GruposAnimales::LeerClave(GruposAnimales::ClaveMiembro(123456789012, 12345));
    // The padding is a minimum width: this number has 12 digits and its group 5. A reader cutting
    // at fixed positions would return 1234567890 here.
    EXPECT_EQ(m.numero, 123456789012);
    EXPECT_EQ(m.grupo, 12345);
    // For a group's own key, the group number comes back in numero, not in grupo.
    EXPECT_EQ(GruposAnimales::LeerClave(GruposAnimales::ClaveGrupo(54321)).numero, 54321);
}

}  // namespace
