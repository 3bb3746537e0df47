// The basDatos procedures over event records, on a real farm file.

#include "core/FincaPrueba.h"

#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "records/basDatosRegistros.h"

using fincaprueba::FincaAbierta;

namespace {

// padre and madre are animal IDs, and -1 stands for an unknown parent. nombre becomes part of the
// generated test's name, so it must be unique and hold only letters, digits or underscores.
struct CasoRaza {
    const char* nombre;
    long padre;
    long madre;
    const char* esperado;
};

class RazaCria : public ::testing::TestWithParam<CasoRaza> {};

TEST_P(RazaCria, CompositionTextAndRowFollowSireAndDam)
{
    const CasoRaza c = GetParam();
    FincaAbierta finca;
    // The expected texts are built from these names, and breed 0 in the rows below marks an unused
    // slot.
    finca.ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (2, 'Lacaune'), (3, 'Manchega')"));
    finca.ejecutar(QStringLiteral(
        "INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3, IDRaza4, Num4, Den4) VALUES "
        "(10, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0),"   // pure Lacaune
        "(11, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0),"   // pure Manchega
        "(12, 2, 1, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0)"));  // half and half
    // Each parent gives half of its own fractions: for 10 x 12 that is 1/2 + 1/4 = 75% Lacaune and
    // 1/4 = 25% Manchega. Sire 99 has no breed row, so the dam's breed counts as the whole, 100%
    // and not 50%. The text keeps a blank after each breed.
    EXPECT_EQ(basDatos::CalcularRazaCria(50, c.padre, c.madre), QString::fromUtf8(c.esperado));
    // The call also leaves its text in this shared variable, which the next call overwrites.
    EXPECT_EQ(basDatos::strRazaAnimal, QString::fromUtf8(c.esperado));
    const int filas = finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 50")).toInt();
    // With an unknown parent the text is empty and no row is written.
    EXPECT_EQ(filas, c.padre == -1 || c.madre == -1 ? 0 : 1);
    // Again: the row is updated, never doubled.
    basDatos::CalcularRazaCria(50, c.padre, c.madre);
    // Compared with filas and not with 1, so that a case without a row must still have none after
    // the second call.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 50")).toInt(), filas);
}

INSTANTIATE_TEST_SUITE_P(BasDatos, RazaCria,
                         ::testing::Values(CasoRaza{"cruce", 10, 11, "50% Lacaune 50% Manchega "},
                                           CasoRaza{"retrocruce", 10, 12, "75% Lacaune 25% Manchega "},
                                           CasoRaza{"padreSinRaza", 99, 11, "100% Manchega "},
                                           CasoRaza{"padreDesconocido", -1, 11, ""},
                                           CasoRaza{"madreDesconocida", 10, -1, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(BasDatos, LastCalvingOnOrBeforeTheDateAndItsNumber)
{
    FincaAbierta finca;
    // Calving 0 has no date and must not be taken for a calving; number 2 carries a time of day.
    finca.ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (0, 5, NULL), (1, 5, '2022-03-01'), "
                                  "(2, 5, '2023-04-10 07:30:00'), (3, 5, '2024-05-20'), (1, 6, '2023-01-01')"));
    struct Caso { QDate fecha; QDate esperado; int numero; };
    // The limit is inclusive and goes by day: 2023-04-10 finds the calving stored at 07:30. With
    // no calving up to the date, the result is FechaCero and number 0.
    for (const Caso& c : {Caso{QDate(2023, 4, 10), QDate(2023, 4, 10), 2}, Caso{QDate(2024, 1, 1), QDate(2023, 4, 10), 2},
                          Caso{QDate(2024, 5, 20), QDate(2024, 5, 20), 3}, Caso{QDate(2021, 1, 1), basFunciones::FechaCero(), 0}}) {
        EXPECT_EQ(basDatos::FechaUltimoParto(5, c.fecha), c.esperado) << c.fecha.toString().toStdString();
        // Set by the call just above. The 2021 case runs after the one that gives 3, so it also
        // shows that the number goes back to 0.
        EXPECT_EQ(basDatos::IDUltimoParto, c.numero);
    }
}

TEST(BasDatos, EmbryonicLossWritesBothRowsAndTransferDeletionLeavesTombstones)
{
    FincaAbierta finca;
    ASSERT_TRUE(basDatos::CreaReabsorcionEmbrionaria(8, 40, QDate(2024, 2, 2)));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDAnimal = 8 AND IDDiagnostico = 23 AND Tratamiento = '+'")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT IDHallazgoUtero FROM Palpaciones WHERE IDAnimal = 8 AND DiasGestacion = 0")).toInt(), 44);

    // Animal 9 shares a date with animal 8, so its surviving row shows that the deletion goes by
    // animal. Each of the two deleted rows leaves its own tombstone.
    finca.ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha) VALUES (8, '2024-01-01'), (8, '2024-01-15'), (9, '2024-01-01')"));
    ASSERT_TRUE(basDatos::EliminarTransferenciaEmbrion(8));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaEmbriones")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'TransferenciaEmbriones'")).toInt(), 2);
}

}  // namespace
