/*
 * Runs chip reads through LecturaGrupo against a farm database and checks both the messages shown
 * and the rows left in Grupos and PreventivaAplicada. The fixture gives three animals different
 * histories in one group, and a flag in the options chooses between entering and leaving on a
 * fixed day. From there the tests go through refused moves, a full entry and exit, moves the
 * database rejects, and a read with no group chosen.
 */
#include "support/FincaPrueba.h"

#include "capture/LecturaGrupo.h"

using namespace fincaprueba;

namespace {

// The day of the moves. The dates in SetUp are chosen around it: Luna's stay falls on it and
// Nube's entry comes five days later.
const QDate kDia(2024, 3, 15);

// Group 5 "Lote A". Blanca (chip ...001) outside it; Nube (...002) in it
// since 2024-03-20; Luna (...003) entered and left it on the day.
class LecturaGrupoTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2021, 1, 1));
        animal(50, QStringLiteral("Luna"), true, QDate(2021, 1, 1));
        // The chip follows from the ID: 30 / 10 - 2 = 1 gives "982 000000000001" for Blanca. The
        // parentheses are needed because || binds tighter than / in SQLite. The stored form has a
        // blank after 982 that the codes passed by the tests lack, so the look-up has to bridge
        // that.
        ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 00000000000' || (IDAnimal / 10 - 2) WHERE IDAnimal >= 30"));
        ejecutar(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (5, 'Lote A')"));
        // A NULL FechaSalida marks a stay still open, which is what makes Nube present and Luna
        // not.
        ejecutar(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                                "(5, 40, '2024-03-20', NULL), (5, 50, '2024-03-15', '2024-03-15')"));
        m_dialogos.limpiar();
    }
    // The empty last member means no treatments; tests that want one fill slot 0 afterwards.
    static LecturaGrupo::Opciones opciones(bool ingreso) { return {5, QStringLiteral("Lote A"), ingreso, kDia, {}}; }
};

TEST_F(LecturaGrupoTest, LasCuatroNegativasDicenPorQueYNoEscribenNada)
{
    struct Caso {
        const char* chip;
        bool ingreso;
        QString mensaje;
    };
    // Nube has an open stay, so she cannot enter again. Luna has none, but an entry on the same
    // day blocks another. Blanca has no stay to end, and Nube cannot leave on the 15th because she
    // enters on the 20th.
    const std::vector<Caso> casos = {
        {"982000000000002", true, QStringLiteral("El animal Nube ya se encuentra presente en el grupo Lote A")},
        {"982000000000003", true, QStringLiteral("El animal Luna tuvo un ingreso al grupo Lote A en la fecha seleccionada.")},
        {"982000000000001", false, QStringLiteral("El animal Blanca no se encuentra presente en el grupo.")},
        {"982000000000002", false, QStringLiteral("El animal Nube ingreso al grupo Lote A en la fecha 2024-03-20")},
    };
    // A snapshot of the table as one string. Without ifnull, Nube's NULL exit date would make her
    // whole entry NULL, and group_concat would skip it.
    const QString antes = escalar(QStringLiteral("SELECT group_concat(IDAnimal || FechaEntrada || ifnull(FechaSalida, '-')) FROM Grupos")).toString();
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        LecturaGrupo lectura(con());
        EXPECT_FALSE(lectura.ProcesarMicrochip(QString::fromLatin1(c.chip), opciones(c.ingreso))) << c.mensaje.toStdString();
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{c.mensaje});
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(IDAnimal || FechaEntrada || ifnull(FechaSalida, '-')) FROM Grupos")).toString(), antes);
}

TEST_F(LecturaGrupoTest, EntraYSaleElMismoDiaConSusTratamientos)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (7, 'Vitamina')"));
    LecturaGrupo lectura(con());
    auto o = opciones(true);
    // Treatment 7 with its quantity as text; it must reach PreventivaAplicada as the number 1.5.
    o.tratamientos[0] = {7, QStringLiteral("1.5"), 0};
    ASSERT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), o));
    EXPECT_EQ(contar(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = 30 AND IDGrupo = 5 AND date(FechaEntrada) = '2024-03-15' "
                                                             "AND FechaSalida IS NULL AND GuidGrupoAnimal IS NOT NULL")),
              1);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = 30 AND IDPreventiva = 7 AND Valor = 1.5")), 1);

    // Leaving on the day of entry is allowed, since the entry is not later than the exit. The exit
    // is written to the existing row, which also gets its Modificado.
    ASSERT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), opciones(false)));
    EXPECT_EQ(contar(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = 30 AND date(FechaSalida) = '2024-03-15' AND Modificado IS NOT NULL")), 1);
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
}

// The treatment was given at the chute: a move the farm file refuses is
// told, and the treatment is recorded all the same, as in the paddock move.
TEST_F(LecturaGrupoTest, UnMovimientoQueNoSeGuardaLoDiceYElTratamientoQueda)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (7, 'Vitamina')"));
    // Gives Luna an open stay from before kDia, so that her exit passes the checks and gets as far
    // as the UPDATE.
    ejecutar(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (5, 50, '2024-03-01')"));
    struct Caso {
        const char* chip;
        bool ingreso;
        // The write to block: an entry inserts into Grupos, an exit updates it.
        const char* disparador;
        qint32 animal;
    };
    const std::vector<Caso> casos = {
        {"982000000000001", true, "BEFORE INSERT ON Grupos", 30},
        {"982000000000003", false, "BEFORE UPDATE ON Grupos", 50},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.disparador);
        // RAISE(ABORT) makes the write fail with an error. The trigger is temporary, so it belongs
        // to this database connection and is not stored in the farm file.
        ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechaza %1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                     .arg(QLatin1String(c.disparador)));
        m_dialogos.limpiar();
        LecturaGrupo lectura(con());
        auto o = opciones(c.ingreso);
        o.tratamientos[0] = {7, QStringLiteral("1.5"), 0};
        // False tells of the move alone; the treatment is still expected below.
        EXPECT_FALSE(lectura.ProcesarMicrochip(QString::fromLatin1(c.chip), o));
        EXPECT_TRUE(m_dialogos.textosMostrados().join(u'|').contains(u"No se pudo registrar el movimiento del animal"))
            << m_dialogos.textosMostrados().join(u'|').toStdString();
        EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = %1 AND IDPreventiva = 7").arg(c.animal)), 1);
        // The next round creates a trigger of the same name, so this one has to go first.
        ejecutar(QStringLiteral("DROP TRIGGER temp.rechaza"));
    }
}

TEST_F(LecturaGrupoTest, SinGrupoElegidoLaLecturaTerminaSinDecirNada)
{
    LecturaGrupo lectura(con());
    // A bad quantity is not even looked at: the read ends before its checks.
    EXPECT_FALSE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"),
                                           {0, QStringLiteral("Lote Z"), true, kDia, {SlotTratamiento{7, QStringLiteral("x"), 0}}}));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    // Blanca could have entered a real group, so a row here would mean the read went on without
    // one.
    EXPECT_EQ(contar(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = 30")), 0);
}

} // namespace
