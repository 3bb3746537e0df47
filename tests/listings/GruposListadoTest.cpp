/*
 * Checks that sending the animals listed in the work table Personalizado to some groups opens one
 * stay in Grupos per animal and group, and returns how many it opened. Each test fills the tables
 * by SQL through finca, calls EnviarAnimalesAGrupo and counts the rows left in Grupos. An open
 * stay blocks a second one, a closed stay does not, and a failure returns -1 with no row written.
 */
#include "FincaListados.h"

#include "listings/pipeline/GruposListado.h"

#include "core/ControlErrores.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

class GruposListado : public FincaListadosTest {};

TEST_F(GruposListado, UnaMembresiaSelladaPorAnimalYGrupoYNingunaMasAlRepetir)
{
    const qint32 a = animal("a"), b = animal("b");
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote 1'), (2, 'Lote 2')");
    // b is already in group 2.
    finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (2, ?, '2024-01-01')", {b});
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT, Nombre TEXT)");
    // Animal a is listed twice but counts once: a opens stays in groups 1 and 2, b only in 1,
    // which makes the 3 expected below.
    finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'a'), (?, 'a otra vez'), (?, 'b')", {a, a, b});
    EXPECT_EQ(EnviarAnimalesAGrupo(finca->conexion(), {1, 2}), 3);
    EXPECT_EQ(finca->contar("Grupos", "IDGrupo = 1"), 2);
    EXPECT_EQ(finca->contar("Grupos", "IDGrupo = 2"), 2);
    EXPECT_EQ(finca->contar("Grupos", "FechaEntrada = '2024-06-15' AND Creado = '2024-06-15 10:00:00' "
                                      "AND Modificado = Creado AND GuidGrupoAnimal LIKE '{%}'"), 3);
    // COUNT(DISTINCT) skips nulls, so 4 means that the seeded stay has a GUID too, though its
    // INSERT gave none.
    EXPECT_EQ(finca->escalar("SELECT COUNT(DISTINCT GuidGrupoAnimal) FROM Grupos").toInt(), 4);
    EXPECT_EQ(EnviarAnimalesAGrupo(finca->conexion(), {1, 2}), 0);
    EXPECT_EQ(finca->contar("Grupos"), 4);
}

TEST_F(GruposListado, UnaEstanciaCerradaNoImpideVolverAlGrupo)
{
    // a left group 1 in March: sending her again opens a stay of her own;
    // b, still in it, gets no second one.
    const qint32 a = animal("a"), b = animal("b");
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote 1')");
    finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                    "(1, ?, '2024-01-01', '2024-03-01'), (1, ?, '2024-01-01', NULL)",
                    {a, b});
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT)");
    finca->ejecutar("INSERT INTO Personalizado VALUES (?), (?)", {a, b});
    EXPECT_EQ(EnviarAnimalesAGrupo(finca->conexion(), {1}), 1);
    EXPECT_EQ(finca->contar("Grupos", "IDAnimal = ? AND FechaEntrada = '2024-06-15' AND FechaSalida IS NULL", {a}), 1);
    EXPECT_EQ(finca->contar("Grupos", "IDAnimal = ?", {b}), 1);
}

TEST_F(GruposListado, UnFalloNoEscribeNada)
{
    const qint32 a = animal("a");
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT)");
    finca->ejecutar("INSERT INTO Personalizado VALUES (?)", {a});
    // ABORT undoes only the statement that fails, so stays written for group 1 by an earlier
    // statement would remain unless the whole sending is rolled back.
    finca->ejecutar("CREATE TRIGGER falla AFTER INSERT ON Grupos WHEN NEW.IDGrupo = 2 "
                    "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    QStringList informes;
    // The lambda refers to the local list, so the observer is removed before the test ends.
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
    EXPECT_EQ(EnviarAnimalesAGrupo(finca->conexion(), {1, 2}), -1);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("CPersonalizado.EnviarAnimalesAGrupo")});
    EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = 'EnviarAnimalesAGrupo' AND Paso = 1"), 1);
    EXPECT_EQ(finca->contar("Grupos"), 0);
    EXPECT_FALSE(mensajes().isEmpty());
}

}  // namespace
