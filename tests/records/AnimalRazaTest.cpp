// The one write of a breed composition: one RazaAnimales row per animal,
// whoever writes it (the breed window, the animal's save, a newborn's
// composition from its parents).

#include "FincaRegistros.h"

#include "records/CAnimalRaza.h"
#include "records/basDatosRegistros.h"

namespace {

using namespace registrosprueba;

class AnimalRazaTest : public FincaRegistros {
protected:
    db::Connection& c() { return *finca->conexion(); }
    // Reads one column of an animal's composition. The column name is pasted into the SQL and only
    // the id is bound; animal 50 is the one these tests write.
    QVariant campo(const QString& columna, qint32 id = 50)
    {
        return uno(QStringLiteral("SELECT %1 FROM RazaAnimales WHERE IDAnimal = ?").arg(columna), {id});
    }
};

// The cases share one row and depend on their order: the first inserts it and the others must
// update it in place.
TEST_F(AnimalRazaTest, UnaFilaPorAnimalSeaQuienSeaQuienEscribe)
{
    sql(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (2, 'Lacaune'), (3, 'Manchega')"));
    // Animals 10 and 11 are each wholly of one breed, 2 and 3, so their calf must come out as 1/2
    // of breed 2 and 1/2 of breed 3.
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 2, 1, 1), (11, 3, 1, 1)"));
    struct Caso {
        const char* nombre;
        std::function<void()> escribir;
        qint64 raza1;
        double num1, den1;
        qint64 raza2;
    };
    const Caso casos[] = {
        {"sin fila: se añade",
         [&] { CAnimalRaza::Escribir(c(), 50, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}); }, 2, 1, 1, 0},
        {"con fila: se actualiza en su sitio",
         [&] { CAnimalRaza::Escribir(c(), 50, {3, 2, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}); }, 3, 1, 2, 2},
        {"la ventana de razas: huecos sin raza (-1) quedan en 0",
         [&] {
             CAnimalRaza r;
             r.IDAnimal = 50;
             r.IDRaza = {2, -1, -1, -1};
             r.Num = {1, -1, -1, -1};
             r.Den = {1, -1, -1, -1};
             // ASSERT_TRUE only leaves this lambda, not the test; the checks in the loop still run
             // after a failure here.
             ASSERT_TRUE(r.Guardar()) << r.Error.toStdString();
         },
         2, 1, 1, 0},
        {"la cría desde sus padres", [&] { basDatos::CalcularRazaCria(50, 10, 11); }, 2, 1, 2, 3},
    };
    // Makes sure that the first case meets no row, whatever the fixture holds.
    sql(QStringLiteral("DELETE FROM RazaAnimales WHERE IDAnimal = 50"));
    QString guid;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case gets its own minute, so the Modificado check fails if a write leaves the
        // previous stamp in place.
        Reloj::Fijar(Reloj::Ahora().addSecs(60));
        k.escribir();
        EXPECT_EQ(cuenta(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = 50")), 1);
        EXPECT_EQ(campo(QStringLiteral("IDRaza1")).toLongLong(), k.raza1);
        EXPECT_EQ(campo(QStringLiteral("Num1")).toDouble(), k.num1);
        EXPECT_EQ(campo(QStringLiteral("Den1")).toDouble(), k.den1);
        EXPECT_EQ(campo(QStringLiteral("IDRaza2")).toLongLong(), k.raza2);
        // The fourth slot is unused in all cases; for the breed window this shows that its -1 was
        // stored as 0.
        EXPECT_EQ(campo(QStringLiteral("Num4")).toDouble(), 0.0);
        EXPECT_EQ(campo(QStringLiteral("Modificado")).toDateTime(), Reloj::Ahora());
        // The row keeps its identity: the GUID of its first save.
        if (guid.isEmpty())
            guid = campo(QStringLiteral("GuidAnimalRaza")).toString();
        EXPECT_FALSE(guid.isEmpty());
        EXPECT_EQ(campo(QStringLiteral("GuidAnimalRaza")).toString(), guid);
    }
    // A write that deleted the row and added it again could leave a tombstone; there must be none.
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), 0);
}

TEST_F(AnimalRazaTest, EnLaTransaccionDelLlamadorSeDeshaceConElla)
{
    {
        // Never committed, so leaving the block rolls it back. The row would survive if Escribir
        // committed on its own. The count of 0 also needs animal 50 to have no row beforehand.
        db::Transaction t(finca->conexion());
        CAnimalRaza::Escribir(c(), 50, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0});
    }
    EXPECT_EQ(cuenta(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = 50")), 0);
}

}  // namespace
