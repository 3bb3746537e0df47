/*
 * Checks how a newborn is offered for a calving and then assigned to it. Candidatas lists the
 * animals born on a given day, and Asignar puts the chosen one into the first free offspring slot
 * of the dam's calving of that day and records the dam on the animal. The tests share one calving
 * with two of its five slots taken and two animals born on its day.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/DialogService.h"

#include "records/CAsignacionCria.h"
#include "records/CParto.h"

using namespace fincaprueba;

namespace {

class CriasCandidatasTest : public FincaRegistros {
protected:
    void SetUp() override
    {
        FincaRegistros::SetUp();
        animal(1, true);
        parto(1, 1, D("2022-03-01"));
        // Offspring 50 and 51 fill two slots but get no animal row here, so they do not show up
        // among the candidates.
        sql("UPDATE Partos SET IDCria = 50, IDCria2 = 51, PesoCria2 = 3 WHERE IDAnimal = 1 AND IDParto = 1");
        animal(60, true, D("2022-03-01"));
        animal(61, false, D("2022-03-01"));
        sql("UPDATE Animales SET Nombre = 'Zoe', IDMadre = 1 WHERE IDAnimal = 60");
        sql("UPDATE Animales SET Nombre = 'Ábaco' WHERE IDAnimal = 61");
    }
};

TEST_F(CriasCandidatasTest, ListaTodosLosNacidosEseDiaEnOrdenEspanol)
{
    const auto lista = CAsignacionCria::Candidatas(D("2022-03-01"));
    ASSERT_EQ(lista.size(), 2u);
    // Sorted by plain character code, 'Á' would come after 'Z'. An animal without a dam keeps the
    // phrase with nothing after it.
    EXPECT_EQ(lista[0].Texto, "Ábaco cría de la ");
    EXPECT_EQ(lista[1].Texto, "Zoe cría de la A1");
    EXPECT_EQ(lista[1].IDAnimal, 60);
    EXPECT_TRUE(CAsignacionCria::Candidatas(D("2022-03-02")).empty());
}

// A list that cannot be read is told under the general list filler: going
// on leaves it empty, retrying reads it.
TEST_F(CriasCandidatasTest, UnaListaQueNoSeLeeSeDiceConSuCargador)
{
    const struct {
        int respuesta;
        size_t filas;
    } casos[] = {{Dialogos::vbIgnore, 0}, {Dialogos::vbAbort, 0}, {Dialogos::vbRetry, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(c.respuesta);
        LecturaRechazada rechazo(conexion(), QStringLiteral("Animales"));
        EXPECT_EQ(CAsignacionCria::Candidatas(D("2022-03-01")).size(), c.filas);
        // One report per case, the retried one included: its second read succeeds.
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGralDBFinca")});
    }
}

TEST_F(CriasCandidatasTest, AsignaEnElPrimerHuecoYRegistraLaMadre)
{
    QString m;
    ASSERT_TRUE(CAsignacionCria::Asignar(1, D("2022-03-01"), 60, &m));
    EXPECT_EQ(m, "Cría asignada al parto satisfactoriamente.");
    CParto p;
    p.Init(1, 60);
    // The array counts from 0, so index 2 is the column IDCria3.
    EXPECT_EQ(p.IDCria[2], 60);
    EXPECT_TRUE(p.SexoCria[2]);
    // The weight already stored for the second offspring must survive the assignment.
    EXPECT_EQ(p.PesoCria[1], 3);
    EXPECT_EQ(p.IDCria[3], 0);
    ASSERT_TRUE(CAsignacionCria::Asignar(1, D("2022-03-01"), 61, &m));
    // Animal 60 had its dam from the setup; 61 had none, so it is the one that shows the dam being
    // written.
    EXPECT_EQ(uno("SELECT IDMadre FROM Animales WHERE IDAnimal = 61").toInt(), 1);
}

// No birth that day, five slots taken or no chosen animal are refused
// with a message, and nothing is written.
TEST_F(CriasCandidatasTest, RechazosSinEscribirNada)
{
    struct Caso {
        qint32 madre;
        const char* fecha;
        qint32 cria;
        const char* mensaje;
    };
    // Takes the last three slots, so the calving is full.
    sql("UPDATE Partos SET IDCria3 = 52, IDCria4 = 53, IDCria5 = 54 WHERE IDAnimal = 1 AND IDParto = 1");
    // The last case also meets the full calving, yet expects kSinCria: the missing animal is
    // reported ahead of the lack of room.
    const Caso casos[] = {
        {1, "2022-03-02", 60, CAsignacionCria::kSinParto},
        {1, "2022-03-01", 60, CAsignacionCria::kSinCupo},
        {1, "2022-03-01", 0, CAsignacionCria::kSinCria},
    };
    for (const Caso& c : casos) {
        QString m;
        EXPECT_FALSE(CAsignacionCria::Asignar(c.madre, D(c.fecha), c.cria, &m));
        EXPECT_EQ(m, QString::fromUtf8(c.mensaje));
    }
    EXPECT_EQ(cuenta("Partos", "IDAnimal = 0 OR IDAnimal IS NULL"), 0);
    EXPECT_EQ(uno("SELECT IDMadre FROM Animales WHERE IDAnimal = 61").toInt(), 0);
}

}  // namespace
