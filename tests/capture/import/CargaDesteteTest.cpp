// The weaning import on a farm made from the template: the weaning, its
// date on the record, the weighing, the dam's drying-off, and each refusal.

#include "capture/import/CargaDestete.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// Fixture for a small family: Madre is the dam of Cordero and Pesada, and Huerfano has no dam. The
// tests load rows and then check the weaning, the animal's record, the weighings and the dam's
// drying-off separately, since one row can touch all four.
class CargaDesteteTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so that whatever it takes from HOME is already the temporary
        // directory.
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo, IDMadre) VALUES "
            "(1, 'Madre', NULL, -1, -1, NULL), (2, 'Cordero', '982 000123456789', -1, 0, 1), "
            "(3, 'Huerfano', NULL, -1, -1, NULL), (4, 'Gemela', NULL, -1, -1, 1), (5, 'Pesada', NULL, -1, -1, 1)"));
        finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01')"));
        // Has the same date as Pesada's row in the refusals test, so that her new weight collides
        // with one already held.
        finca->ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (5, '2024-03-15', 20)"));
    }
    // The six positions follow the heading added here, counted from 1, so rows must keep that
    // column order.
    ResultadoCarga cargar(const QByteArray& filas)
    {
        CargaDestete carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto("Nombre,Chip,Fecha,Peso,Secar,Tipo\n" + filas, QStringLiteral("destetes.csv")), 0,
                            {1, 2, 3, 4, 5, 6}, QDate());
    }
    // Reads a single value as text. Queries over several rows fold them with group_concat, so one
    // comparison covers them all.
    QString uno(const QString& sql) { return finca->escalar(sql).toString(); }
};

}  // namespace

// The two rows vary the spelling: "Sí" and "s" both ask for drying-off, and "precoz" is matched in
// lower case. Huerfano asks for it without having a dam, which is passed over without a refusal.
TEST_F(CargaDesteteTest, DesteteYSecadoDeLaMadre)
{
    const ResultadoCarga r = cargar(",982000123456789,2024-03-01,18.5,Sí,Natural\n"   // weighed, the dam dried
                                    "Huerfano,,2024-03-02,0,s,precoz\n");            // no weighing, no dam
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    // The inner query sorts by animal so that the joined text has a steady order. Natural is
    // stored as type 1 and precoz as type 2.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT IDAnimal || ' ' || substr(Fecha, 1, 10) || ' ' || "
                                 "idTipoDestete || ' ' || (GuidDestete IS NOT NULL) AS x FROM Destetes ORDER BY IDAnimal)")),
              QStringLiteral("2 2024-03-01 1 1; 3 2024-03-02 2 1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaDestete, 1, 10) FROM Animales WHERE IDAnimal = 2")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(finca->contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 2 AND Peso = 18.5")), 1);
    // A weight of 0 means that no weighing is recorded, unlike an empty weight, which refuses the
    // row in the next test.
    EXPECT_EQ(finca->contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 3")), 0);
    // The dam's drying-off holds her and the date only: no days in milk.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal || ' ' || substr(Fecha, 1, 10) || ' ' || IFNULL(DiasLactancia, 'nulo')) "
                                 "FROM Secado")),
              QStringLiteral("1 2024-03-01 nulo"));
}

TEST_F(CargaDesteteTest, FilasRechazadas)
{
    // The Cordero rows build on each other: the first three must store nothing, or the fourth,
    // which is valid, would be refused as repeated. The fifth then is, despite its later date.
    const ResultadoCarga r = cargar("Nadie,,2024-03-01,10,No,Natural\n"
                                    "Cordero,,2024-03-01,,No,Natural\n"        // no weight: refused
                                    "Cordero,,2024-02-30,10,No,Natural\n"
                                    "Cordero,,2024-03-01,10,No,Otro\n"         // no such type: nothing written
                                    "Cordero,,2024-03-01,10,No,Natural\n"
                                    "Cordero,,2024-04-01,10,No,Natural\n"      // weaned once, whatever the date
                                    "Pesada,,2024-03-15,30,S,Natural\n");      // weighing refused, the rest goes in
    // Seven rows give six lines, as the valid Cordero row adds none. Pesada's line comes from her
    // weighing alone.
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se encontró el animal con nombre Nadie"),
                            QStringLiteral("No se puede ingresar el destete del animal con nombre Cordero. El peso no es válido."),
                            QStringLiteral("No se puede ingresar el destete del animal con nombre Cordero. La fecha no es válida."),
                            QStringLiteral("El tipo destete Otro para el animal con nombre Cordero no existe "),
                            QStringLiteral("Se intento registrar un destete repetido para el animal con nombre Cordero en la fecha 2024-04-01"),
                            QStringLiteral("Se intento registrar un destete repetido para el animal con nombre Pesada en la fecha 2024-03-15"),
                        }));
    // Cordero and Pesada: her refused weighing does not undo her weaning.
    EXPECT_EQ(finca->contar(QStringLiteral("Destetes")), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaDestete, 1, 10) FROM Animales WHERE IDAnimal = 5")), QStringLiteral("2024-03-15"));
    // Still only the weighing of 20 from SetUp; the 30 was not added beside it.
    EXPECT_EQ(finca->contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 5")), 1);
    // This drying-off comes from Pesada's row, the only one with "S", so it too goes ahead after
    // the refused weighing.
    EXPECT_EQ(finca->contar(QStringLiteral("Secado"), QStringLiteral("IDAnimal = 1")), 1);
}
