/*
 * Checks the ANTEPASADOS table, which holds each animal's ancestors up to three generations back
 * in one flat row. The tests store small pedigrees, let CAntepasado build the table from them, and
 * read the result through Valor() or straight from SQL. Animals must be stored before the object
 * is created or the rebuild is called, because later ones are not in the table until the next
 * rebuild.
 */
#include "support/FincaPrueba.h"

#include "records/CAntepasado.h"

using namespace fincaprueba;

namespace {

class AntepasadoTest : public FincaRegistros {
protected:
    // Stores an animal with its identification; 0 means no known parent. Each text is a letter
    // plus the id, so a value tells both its source column and its animal: "E13" is the Orejera of
    // animal 13. Parents may be stored after their offspring.
    void conPadres(qint32 id, qint32 padre, qint32 madre)
    {
        sql("INSERT INTO Animales (IDAnimal, Nombre, NumAsoc, IDPadre, IDMadre) VALUES (?, ?, ?, ?, ?)",
            {id, QStringLiteral("N%1").arg(id), QStringLiteral("R%1").arg(id), padre, madre});
        sql("INSERT INTO Identificacion (IDAnimal, Orejera, IdentificacionNacional) VALUES (?, ?, ?)",
            {id, QStringLiteral("E%1").arg(id), QStringLiteral("S%1").arg(id)});
    }
};

TEST_F(AntepasadoTest, TresGeneracionesConLineaRota)
{
    // 1 <- sire 2, dam 3; 2 <- 4, 5; 3 <- 6, 77 (77 unknown); 4 <- 8, 9; 5 <- 10, 0; 6 <- 12, 13
    conPadres(1, 2, 3);
    conPadres(2, 4, 5);
    conPadres(3, 6, 77);
    conPadres(4, 8, 9);
    conPadres(5, 10, 0);
    conPadres(6, 12, 13);
    for (qint32 id : {8, 9, 10, 12, 13})
        conPadres(id, 0, 0);
    CAntepasado a;
    a.Init(1);
    struct Caso {
        const char* columna;
        const char* valor;
    };
    // Suffixes read from right to left, starting at the animal: MPM is dam 3, her sire 6, his dam
    // 13. Unknown animal 77 keeps its number in IDMadreMadre but has no name, and the line stops
    // there, so NombrePMM is empty.
    const Caso casos[] = {
        {"NombrePadre", "N2"}, {"NombreMadre", "N3"},   {"NombrePP", "N4"},          {"NombreMP", "N5"},
        {"NombrePM", "N6"},    {"IDMadreMadre", "77"},  {"NombreMM", ""},            {"NombrePPP", "N8"},
        {"NombreMPP", "N9"},   {"NombrePMP", "N10"},    {"IDMadreMadrePadre", "0"},  {"NombrePPM", "N12"},
        {"NombreMPM", "N13"},  {"NombrePMM", ""},       {"NumAsocPP", "R4"},         {"NombreFamiliarMPM", "E13"},
        {"SiniigaPPP", "S8"},  {"NombreFamiliar", "E1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(a.Valor(QString::fromLatin1(c.columna)).toString(), QString::fromLatin1(c.valor)) << c.columna;
    // Id counts down from the highest animal number.
    EXPECT_EQ(uno("SELECT Id FROM ANTEPASADOS WHERE IDAnimal = 13").toInt(), 1);
    // Eleven animals are stored, so 13 gets 1 and animal 1 gets 11.
    EXPECT_EQ(uno("SELECT Id FROM ANTEPASADOS WHERE IDAnimal = 1").toInt(), 11);
    // A second identification row gives the animal a second row.
    sql("INSERT INTO Identificacion (IDAnimal, Orejera) VALUES (1, 'E1b')");
    CAntepasado::ReconstruirAntepasados();
    EXPECT_EQ(cuenta("ANTEPASADOS", "IDAnimal = 1"), 2);
}

// The rebuild is one transaction; a failure part-way keeps the table
// as it was instead of leaving it empty or half filled.
TEST_F(AntepasadoTest, ReconstruccionFallidaNoDejaLaTablaAMedias)
{
    conPadres(1, 2, 3);
    conPadres(2, 0, 0);
    // Creating the object is what fills the table here; it is not used again.
    CAntepasado a;
    ASSERT_EQ(cuenta("ANTEPASADOS"), 2);
    const QVariant antes = uno("SELECT NombrePadre FROM ANTEPASADOS WHERE IDAnimal = 1");
    // A rebuild that went through would now give three rows, so a count of 2 shows that the old
    // content stayed.
    conPadres(3, 0, 0);
    // ABORT undoes only the failing statement and leaves the transaction open, so the rebuild
    // itself must roll back its earlier steps. A TEMP trigger exists only on this connection.
    sql("CREATE TEMP TRIGGER falla BEFORE UPDATE OF IDPadrePadre ON ANTEPASADOS BEGIN SELECT RAISE(ABORT, 'falla'); END");
    EXPECT_FALSE(CAntepasado::ReconstruirAntepasados());
    EXPECT_EQ(cuenta("ANTEPASADOS"), 2);
    EXPECT_EQ(uno("SELECT NombrePadre FROM ANTEPASADOS WHERE IDAnimal = 1"), antes);
}

}  // namespace
