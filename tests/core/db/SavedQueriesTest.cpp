// The saved queries of a farm file, read and written through the connection.
#include "DbTestUtil.h"

#include "core/db/DbError.h"
#include "core/db/SavedQueries.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the saved queries of a farm file through their whole life: stored, listed, found,
// replaced, renamed and deleted. Each test opens its own farm and checks the result through
// savedQueryNames and findSavedQuery, so a write is judged by what a later read returns. The first
// test follows the normal path, with a query kept as text beside one kept as a view; the others
// cover refused writes and a catalogue that cannot be read.
TEST(SavedQueries, TextsAndViewsAreListedReplacedRenamedAndDeleted)
{
    auto c = db::Connection::open(dbtest::makeFarm(), dbtest::farmKey());
    // This one has a parameter, which SQLite does not allow in a view, so it is kept as text.
    db::saveQueryText(c, QStringLiteral("p_Pesos"), QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ?"));
    db::replaceSavedQuery(c, QStringLiteral("vista"), QStringLiteral("SELECT Nombre FROM Animales"));
    EXPECT_EQ(db::savedQueryNames(*c), (QStringList{QStringLiteral("p_Pesos"), QStringLiteral("vista")}));

    // Letter case aside, and a view's text is what follows its AS.
    auto q = db::findSavedQuery(*c, QStringLiteral("VISTA"));
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->isView);
    EXPECT_EQ(q->sql, QStringLiteral("SELECT Nombre FROM Animales"));
    EXPECT_TRUE(q->created.isValid());
    EXPECT_FALSE(db::findSavedQuery(*c, QStringLiteral("otra")));

    db::replaceSavedQuery(c, QStringLiteral("vista"), QStringLiteral("SELECT Peso FROM Pesajes"));
    EXPECT_EQ(db::findSavedQuery(*c, QStringLiteral("vista"))->sql, QStringLiteral("SELECT Peso FROM Pesajes"));
    // Selecting from the view shows that the view itself was replaced and not only its listed
    // text: it now counts the three weighings.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM vista")).toInt(), 3);

    db::renameSavedQuery(c, QStringLiteral("p_Pesos"), QStringLiteral("p_Kilos"));
    EXPECT_EQ(db::findSavedQuery(*c, QStringLiteral("p_Kilos"))->sql,
              QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ?"));
    db::deleteSavedQuery(c, QStringLiteral("p_Kilos"));
    db::deleteSavedQuery(c, QStringLiteral("vista"));
    EXPECT_TRUE(db::savedQueryNames(*c).isEmpty());
    EXPECT_FALSE(c->hasView(QStringLiteral("vista")));
}

TEST(SavedQueries, RefusedWritesChangeNothing)
{
    auto c = db::Connection::open(dbtest::makeFarm(), dbtest::farmKey());
    db::saveQueryText(c, QStringLiteral("p_a"), QStringLiteral("SELECT 1"));
    struct Caso {
        const char* nombre;
        std::function<void()> escribir;
        long numero;
    };
    // P_A collides with p_a because names are compared without regard to case, and Notas because
    // queries share their names with tables. Each lambda only runs inside the loop below.
    const Caso casos[] = {
        {"name in use", [&] { db::saveQueryText(c, QStringLiteral("P_A"), QStringLiteral("SELECT 2")); }, db::err::kObjectExists},
        {"a table's name", [&] { db::saveQueryText(c, QStringLiteral("Notas"), QStringLiteral("SELECT 2")); }, db::err::kObjectExists},
        {"leading blank", [&] { db::saveQueryText(c, QStringLiteral(" b"), QStringLiteral("SELECT 2")); }, db::err::kInvalidName},
        {"delete a missing one", [&] { db::deleteSavedQuery(c, QStringLiteral("nada")); }, db::err::kItemNotFound},
        {"rename onto a table", [&] { db::renameSavedQuery(c, QStringLiteral("p_a"), QStringLiteral("Notas")); }, db::err::kObjectExists},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        try {
            caso.escribir();
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, caso.numero);
        }
        // Checked after each case, so a refused write that still left something behind shows up
        // under its own name.
        EXPECT_EQ(db::savedQueryNames(*c), QStringList{QStringLiteral("p_a")});
    }
    // A replacement that does not compile keeps the query it was to replace.
    EXPECT_THROW(db::replaceSavedQuery(c, QStringLiteral("p_a"), QStringLiteral("SELECT FROM")), db::Error);
    EXPECT_EQ(db::findSavedQuery(*c, QStringLiteral("p_a"))->sql, QStringLiteral("SELECT 1"));
}

TEST(SavedQueries, AReadThatFailsIsAnErrorNotAnEmptyList)
{
    auto c = db::Connection::open(dbtest::makeFarm(), dbtest::farmKey());
    db::saveQueryText(c, QStringLiteral("p_a"), QStringLiteral("SELECT 1"));
    // A catalogue the engine cannot read as one.
    c->executeScript(QStringLiteral("DROP TABLE VeskObjetos; CREATE TABLE VeskObjetos (Nombre TEXT);"));
    // Deleting is tried with the reads: it too must raise when the catalogue is unreadable. Only
    // the type db::Error is checked, not its number.
    const std::function<void()> lecturas[] = {
        [&] { db::savedQueryNames(*c); },
        [&] { db::findSavedQuery(*c, QStringLiteral("p_a")); },
        [&] { db::deleteSavedQuery(c, QStringLiteral("p_a")); },
    };
    for (const auto& leer : lecturas)
        EXPECT_THROW(leer(), db::Error);
}

}  // namespace
