/*
 * Checks that LecturaSalida turns a chip read into an animal's exit from the farm. An accepted
 * read touches three tables together: the exit row in SalidaAnimales, the open stay in Pastoreo
 * and the presence and exit fields in Animales. The tests look at all three after a good read, and
 * again after refused reads to see that none has changed. An animal has a single exit row, so an
 * exit after a return rewrites that row.
 */
#include "support/FincaPrueba.h"

#include "capture/LecturaSalida.h"

using namespace fincaprueba;

namespace {

// Falls five days before Nube's recorded exit, which lets the refusal test show that a later exit
// also blocks an earlier one.
const QDate kDia(2024, 3, 15);

// Blanca (chip ...001) grazing in paddock 1; Nube (...002) with an exit
// recorded for later in the month; destination 5 "Feria".
class LecturaSalidaTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2021, 1, 1));
        // Covers the animals present at this point; one added later by a test, such as Mora, must
        // be given her chip there.
        ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 00000000000' || (IDAnimal / 10 - 2)"));
        ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2024-01-01')"));
        // Inserted directly, so Nube keeps her mark as present. Her read is then refused for the
        // exit row and not for being away.
        ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (40, '2024-03-20', 1)"));
        ejecutar(QStringLiteral("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (5, 'Feria')"));
        m_dialogos.limpiar();
    }
};

TEST_F(LecturaSalidaTest, UnaLecturaDaLaSalidaCierraLaEstanciaYLaSegundaYaNoEncuentraAlAnimal)
{
    // A destination left on the animal by an older file is not this exit's.
    ejecutar(QStringLiteral("UPDATE Animales SET Destino = 9 WHERE IDAnimal = 30"));
    LecturaSalida lectura(con());
    // The options are reason 1, destination 5 and the date, in that order.
    const auto a = lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), {1, 5, kDia});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nombre, "Blanca");
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    // Joining with a NULL gives NULL, so a missing date, reason or destination makes the whole
    // comparison fail.
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(Fecha) || '/' || IDMotivoSalida || '/' || Destino FROM SalidaAnimales WHERE IDAnimal = 30"))
                  .toString(),
              "2024-03-15/1/5");
    EXPECT_FALSE(escalar(QStringLiteral("SELECT GuidAnimalSalida FROM SalidaAnimales WHERE IDAnimal = 30")).isNull());
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(FechaSalida) FROM Pastoreo WHERE IDAnimal = 30")).toString(), "2024-03-15");
    // The animal's row takes the date and reason, but its destination is emptied, clearing the old
    // 9; destination 5 is kept on the exit row alone.
    const QVariantMap fila = filaAnimal(30);
    EXPECT_EQ(fila.value("Presente").toInt(), 0);
    EXPECT_EQ(fila.value("FechaDeSalida").toDate(), kDia);
    EXPECT_EQ(fila.value("MotivoSalida").toInt(), 1);
    EXPECT_TRUE(fila.value("ValorSalida").isNull());
    EXPECT_TRUE(fila.value("Destino").isNull());

    EXPECT_FALSE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), {1, 5, kDia}));
    // The refusal now comes from her absence, which the first read recorded, and not from the
    // existing exit row.
    EXPECT_EQ(m_dialogos.textosMostrados().value(0),
              "El animal Blanca no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.");
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 30")), 1);
}

// Mora left in 2023 and came back: her one exit row (unique per animal)
// takes the new exit's date, reason and destination; the invoice and weight
// of the earlier exit, which this window does not write, are not carried over.
TEST_F(LecturaSalidaTest, UnaSegundaSalidaReescribeLaFilaDelAnimal)
{
    animal(50, QStringLiteral("Mora"), true, QDate(2019, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 000000000003' WHERE IDAnimal = 50"));
    // The 2023 row is seeded with an invoice, a weight and an old modification date so that the
    // test can see the first two emptied and the last renewed.
    ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDSalidaAnimales, IDAnimal, Fecha, IDMotivoSalida, Destino, Factura, "
                            "Peso, Modificado) VALUES (77, 50, '2023-05-01', 2, NULL, 'F-1', 40, '2023-05-01')"));
    LecturaSalida lectura(con());
    ASSERT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982000000000003"), {1, 5, kDia}));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    // Id 77 shows that the same row was rewritten. The two dashes are the emptied invoice and
    // weight, and the final 1 is the date comparison being true; the seeded 2023-05-01 would give
    // 0.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDSalidaAnimales || '/' || date(Fecha) || '/' || IDMotivoSalida || '/' || Destino || '/' "
                                     "|| IFNULL(Factura, '-') || '/' || IFNULL(Peso, '-') || '/' || (Modificado > '2024') "
                                     "FROM SalidaAnimales WHERE IDAnimal = 50"))
                  .toString(),
              "77/2024-03-15/1/5/-/-/1");
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 50")), 1);
    EXPECT_EQ(filaAnimal(50).value("Presente").toInt(), 0);
}

TEST_F(LecturaSalidaTest, LasLecturasRechazadasDicenPorQueYNoEscribenNada)
{
    struct Caso {
        const char* chip;
        LecturaSalida::Opciones o;
        const char* mensaje;
    };
    // A null mensaje stands for no box at all.
    const std::vector<Caso> casos = {
        {"982 000000000002", {1, 5, kDia}, "Ya existe una salida en la fecha #2024-03-20# para el animal . Nube"},
        // No reason or no destination selected: the read ends without a word.
        {"982 000000000001", {0, 5, kDia}, nullptr},
        {"982 000000000001", {1, 0, kDia}, nullptr},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        LecturaSalida lectura(con());
        EXPECT_FALSE(lectura.ProcesarMicrochip(QString::fromLatin1(c.chip), c.o)) << c.chip;
        EXPECT_EQ(m_dialogos.textosMostrados(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{});
    }
    // The one exit is Nube's seeded row, and the one open stay below is Blanca's from January.
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("FechaSalida IS NULL")), 1);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Presente = 0")), 0);
}

} // namespace
