/*
 * Feeds microchip reads to LecturaPotrero on a seeded farm database and checks what each read
 * leaves behind: the animal returned, the boxes shown, the stays in Pastoreo and the rows in
 * PreventivaAplicada. The fixture seeds the herd and supplies the shared destination and date, and
 * estancias() flattens Blanca's stays into one string so that a whole move is compared at once.
 * Reads build on each other through the database, so a second read in a test sees the stay the
 * first one opened. The last test runs the same moves through CapturaReproduccion as well and
 * expects both routes to leave identical stays.
 */
#include "support/FincaPrueba.h"

#include "capture/CapturaReproduccion.h"
#include "capture/LecturaPotrero.h"

using namespace fincaprueba;

namespace {

// Date of the moves. The expected strings below spell it out as 2024-03-15, and the seeded stays
// are placed before or after it on purpose, so changing it means changing those too.
const QDate kDia(2024, 3, 15);

// Paddocks 1 (template) and 2 "Alto"; Blanca (chip ...001) in paddock 1
// since January, Nube (...002) in no paddock, Vieja (...003) gone.
class LecturaPotreroTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (2, 'Alto', -1)"));
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2021, 1, 1));
        animal(50, QStringLiteral("Vieja"), true, QDate(2018, 1, 1));
        // Integer division turns the id into the last digit: 30 gives 1, 40 gives 2, 50 gives 3,
        // so Blanca carries 982 000000000001. The pattern holds for ids from 30 to 119; 120 would
        // add a thirteenth digit after the space.
        ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 00000000000' || (IDAnimal / 10 - 2)"));
        ejecutar(QStringLiteral("UPDATE Animales SET Presente = 0 WHERE IDAnimal = 50"));
        ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2024-01-01')"));
        ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (7, 'Ivermectina')"));
        // Drops whatever boxes the seeding recorded, because the tests compare the complete list
        // of boxes.
        m_dialogos.limpiar();
    }
    LecturaPotrero::Opciones opciones(SlotsTratamiento tratamientos = {}) const
    {
        return {2, QStringLiteral("Alto"), kDia, tratamientos};
    }
    // Writes each stay as paddock:entry-exit, oldest entry first and lower paddock first on a tie.
    // An open stay ends in a bare dash, as in 2:2024-03-15-. The IFNULL matters: joining a NULL
    // exit would make the whole item NULL, and group_concat would leave the open stay out.
    QString estancias() const
    {
        return escalar(QStringLiteral("SELECT group_concat(IDPotrero || ':' || date(FechaEntrada) || '-' || "
                                      "IFNULL(date(FechaSalida), ''), ' ') FROM (SELECT * FROM Pastoreo WHERE IDAnimal = 30 "
                                      "ORDER BY FechaEntrada, IDPotrero)"))
            .toString();
    }
};

TEST_F(LecturaPotreroTest, UnaLecturaCambiaDePotreroYLaSegundaDelDiaSeRechaza)
{
    LecturaPotrero lectura(con());
    const auto a = lectura.ProcesarMicrochip(QStringLiteral("982 000000000001"), opciones());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nombre, "Blanca");
    EXPECT_EQ(estancias(), "1:2024-01-01-2024-03-15 2:2024-03-15-");
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    EXPECT_FALSE(escalar(QStringLiteral("SELECT Modificado FROM Pastoreo WHERE IDPotrero = 1 AND IDAnimal = 30")).isNull());

    // The chip comes without its space this time and still finds Blanca. She is refused because
    // the first read already gave her an entry to paddock 2 on this date.
    EXPECT_FALSE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), opciones()));
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{"El animal Blanca tuvo un ingreso al potrero Alto en la fecha seleccionada."});
    EXPECT_EQ(estancias(), "1:2024-01-01-2024-03-15 2:2024-03-15-");
}

TEST_F(LecturaPotreroTest, LasLecturasQueNoPuedenMoverNoEscribenNada)
{
    struct Caso {
        const char* chip;
        SlotsTratamiento tratamientos;
        QStringList mensajes;
    };
    // Chip 9 belongs to no animal. In the last case slots one and three hold text that is not a
    // number while the empty slot two passes, so both faults are told, in slot order, and Blanca
    // is not moved although her chip is good.
    const std::vector<Caso> casos = {
        {"982 000000000009", {}, {"El animal con microchip 982 000000000009 no se encuentra registrado. Presione Aceptar para seleccionar otra orejera."}},
        {"982 000000000003", {}, {"El animal Vieja no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera."}},
        // No open stay on the date: refused without a word.
        {"982 000000000002", {}, {}},
        {"982 000000000001", {SlotTratamiento{7, QStringLiteral("abc"), 0}, SlotTratamiento{}, SlotTratamiento{7, QStringLiteral("1,5,"), 0}},
         {"El valor del tratamiento uno no es válido", "El valor del tratamiento tres no es válido"}},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        // A new reader for each case keeps one refusal from influencing the next.
        LecturaPotrero lectura(con());
        EXPECT_FALSE(lectura.ProcesarMicrochip(QString::fromLatin1(c.chip), opciones(c.tratamientos))) << c.chip;
        EXPECT_EQ(m_dialogos.textosMostrados(), c.mensajes) << c.chip;
    }
    EXPECT_EQ(estancias(), "1:2024-01-01-");
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
}

TEST_F(LecturaPotreroTest, LosTratamientosSeRegistranConElCambioYUnLoginRechazadoSoloLosDeja)
{
    // A quantity of 0 is still a treatment given and gets its row; a slot with no treatment chosen
    // gets none. These three slots therefore yield two rows, with values 2.5 and 0.
    SlotsTratamiento tratamientos{SlotTratamiento{7, QStringLiteral("2.5"), 0}, SlotTratamiento{7, QStringLiteral("0"), 0}, SlotTratamiento{}};
    LecturaPotrero lectura(con());
    ASSERT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982 000000000001"), opciones(tratamientos)));
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(IDPreventiva || '/' || IDAnimal || '/' || date(Fecha) || '/' || Valor, ' ') "
                                     "FROM PreventivaAplicada"))
                  .toString(),
              "7/30/2024-03-15/2.5 7/30/2024-03-15/0");
    EXPECT_FALSE(escalar(QStringLiteral("SELECT GuidPreventivaAplicada FROM PreventivaAplicada LIMIT 1")).isNull());

    // With the in-system login asked and refused (no screen: cancel), the move stays, no treatment.
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    // Removes the rows of the first read so that the final count of zero speaks for the second
    // read alone.
    ejecutar(QStringLiteral("DELETE FROM PreventivaAplicada"));
    // Nube needs an open stay here: without one her read is refused silently, as the test above
    // shows.
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 40, '2024-01-01')"));
    m_dialogos.limpiar();
    LecturaPotrero otra(con());
    // The read still returns the animal: the refused login costs the treatments, not the move.
    ASSERT_TRUE(otra.ProcesarMicrochip(QStringLiteral("982 000000000002"), opciones(tratamientos)));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{"No está autorizado para registrar salidas de kárdex."});
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 40 AND IDPotrero = 2 AND FechaSalida IS NULL")), 1);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
}


// The moves of the paddock reader window and of the pregnancy-check window
// close only the open stay in the paddock their check found (the open stay
// begun by the date): an open stay begun later, or in another paddock, is
// left as it is; an animal already in the destination gets that stay closed
// and opened anew there.
TEST_F(LecturaPotreroTest, ElTrasladoCierraSoloLaEstanciaQueHallo)
{
    // A third paddock gives a destination where Blanca has no stay yet.
    ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (3, 'Bajo', -1)"));
    struct Caso {
        const char* que;
        const char* estancias;  // IDPotrero:FechaEntrada, all open, besides paddock 1 from January
        qint32 destino;
        const char* despues;
    };
    // In the first case the January stay is closed and the one begun on 2024-04-01 stays open,
    // sorting last by its entry date. In the third, both stays are open on the date, and the one
    // begun later, in paddock 2, is closed while paddock 1 stays open.
    const Caso casos[] = {
        {"an open stay begun after the move", "2:2024-04-01", 3,
         "1:2024-01-01-2024-03-15 3:2024-03-15- 2:2024-04-01-"},
        {"the paddock she stands in", "", 1, "1:2024-01-01-2024-03-15 1:2024-03-15-"},
        {"open stays in two paddocks", "2:2024-02-01", 3, "1:2024-01-01- 2:2024-02-01-2024-03-15 3:2024-03-15-"},
    };
    for (bool lector : {true, false}) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.que) + (lector ? " (reader)" : " (pregnancy check)"));
            // The previous round left moved stays behind, so each of the six rounds starts again
            // from the single January stay.
            ejecutar(QStringLiteral("DELETE FROM Pastoreo WHERE IDAnimal = 30"));
            ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2024-01-01')"));
            // Splits 2:2024-04-01 at the colon into paddock 2 and its entry date. An empty text
            // adds no second stay.
            if (const QString e = QString::fromLatin1(k.estancias); !e.isEmpty())
                ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (?, 30, ?)"),
                         {e.section(u':', 0, 0).toInt(), e.section(u':', 1)});
            m_dialogos.limpiar();
            if (lector) {
                LecturaPotrero lectura(con());
                EXPECT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982 000000000001"), {k.destino, QStringLiteral("X"), kDia, {}}));
            } else {
                // The check fills origen with the paddock whose stay is to be closed, and the move
                // takes it from there, so the check has to run first and answer Mover.
                qint32 origen = 0;
                ASSERT_EQ(CapturaReproduccion::ValidarCambioPotrero(*con(), QStringLiteral("Blanca"), 30, k.destino,
                                                                    QStringLiteral("X"), kDia, origen),
                          CapturaReproduccion::Traslado::Mover);
                CapturaReproduccion::TrasladarPotreroDestino(*con(), 30, origen, k.destino, kDia);
            }
            EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
            EXPECT_EQ(estancias(), QString::fromLatin1(k.despues));
        }
    }
}

} // namespace
