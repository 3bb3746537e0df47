/*
 * Drives CAnimal through GrabarPajilla and validarDatosAnimal against the fixture's farm database,
 * then reads the tables back with SQL through escalar and contar. A test fills the object with its
 * setters, saves it, and compares stored columns rather than the object's own fields. The failure
 * tests put a SQLite trigger in the way of one write and queue the answer to the error dialog
 * before saving. They then read from RegistroErrores which procedure and step logged the error.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "records/CAnimal.h"
#include "core/ControlErrores.h"
#include "core/ProgramSettings.h"
#include "core/basSincronizador.h"

#include <functional>

using fincaprueba::FincaAnimales;

// ----- straws: their own save path ------------------------------------------------------

TEST_F(FincaAnimales, PajillaNuevaYExistente)
{
    CAnimal p;
    p.setNombreAnimal(QStringLiteral("Toro Pajilla"));
    p.setFechaIngresoSistema(QDate(2024, 2, 1));
    p.setFechaNacimiento(QDate(2024, 2, 1));
    p.setFechaIngresoGranja(QDate(2024, 2, 1));
    p.setEsPajilla(true);
    p.setEsReproductor(true);
    ASSERT_TRUE(p.GrabarPajilla());
    // No number was set on the object, so the save itself must assign one; in an empty table that
    // is 1.
    EXPECT_EQ(p.IDAnimal(), 1);
    // The five columns run together: Presente 0, Vivo 0, EsPajilla -1, Rep -1, Sexo 0 give
    // "00-1-10". True is stored as -1, and a NULL in one column would turn the whole string NULL
    // and fail the comparison.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Presente || Vivo || EsPajilla || Rep || Sexo FROM Animales WHERE IDAnimal = 1")).toString(),
              "00-1-10");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Puntaje FROM Animales WHERE IDAnimal = 1")).toString(), "0");

    // A fresh object without a number, its name differing only in case. The save must find the
    // stored straw by name, take over its number 1 and leave a single row.
    CAnimal otra;
    otra.setNombreAnimal(QStringLiteral("toro pajilla"));
    otra.setFechaIngresoSistema(QDate(2024, 2, 1));
    otra.setFechaNacimiento(QDate(2024, 2, 1));
    otra.setFechaIngresoGranja(QDate(2024, 2, 1));
    otra.setEsPajilla(true);
    ASSERT_TRUE(otra.GrabarPajilla());
    EXPECT_EQ(otra.IDAnimal(), 1);
    EXPECT_EQ(contar(QStringLiteral("Animales")), 1);
}

// A straw's name of blanks only is stored as its number; any other
// character, a tab or a no-break space among them, is a name.
TEST_F(FincaAnimales, PajillaSinNombreTomaSuNumero)
{
    struct Caso {
        QString nombre;
        bool porNumero;
    };
    // QString::trimmed would strip all three of these, so a save that used it to detect an empty
    // name would fail the last two cases.
    const Caso casos[] = {{QStringLiteral("   "), true}, {QStringLiteral("\t"), false}, {QString(QChar(0xA0)), false}};
    for (const Caso& c : casos) {
        CAnimal p;
        p.setNombreAnimal(c.nombre);
        p.setFechaIngresoSistema(QDate(2024, 2, 1));
        p.setFechaNacimiento(QDate(2024, 2, 1));
        p.setFechaIngresoGranja(QDate(2024, 2, 1));
        p.setEsPajilla(true);
        ASSERT_TRUE(p.GrabarPajilla());
        const QString guardado = escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {qlonglong(p.IDAnimal())}).toString();
        // The code of the first character (32, 9 or 160) is printed because the names themselves
        // would look blank in a failure message.
        EXPECT_EQ(guardado, c.porNumero ? QString::number(qlonglong(p.IDAnimal())) : c.nombre) << int(c.nombre.at(0).unicode());
    }
}

// The check of a new animal: the first problem's line, in order; a straw
// with its breed is recorded by the check itself.
TEST_F(FincaAnimales, ValidarDatosAnimalDaElPrimerProblemaYGrabaLaPajilla)
{
    // The only stored animal: the duplicate cases below collide with it, and the final count of 1
    // refers to it.
    animal(1, QStringLiteral("Lola"), true, QDate(2020, 1, 1));
    struct Caso {
        // The name held by the object, as opposed to the one passed to the check. Both messages
        // about the number depend on this one: empty asks for a number, and "Lola" reports it as
        // taken.
        const char* nombreObjeto;
        const char* nombre;
        bool pajilla;
        const char* raza;
        const char* destete;
        const char* esperado;
    };
    // An empty expected text means the data is accepted. " Lola " collides because outer blanks
    // are dropped, and the message shows the name without them. 31/02/2024 fails because that
    // February has 29 days. The missing breed has a different message for a straw than for other
    // animals.
    const Caso casos[] = {
        {"", "Nueva", false, "Lacaune", "", "Debe asignar un número al animal.\r\n"},
        {"Otra", " Lola ", false, "Lacaune", "", "Ya Existe un animal con el nombre Lola en la finca.\r\n"},
        {"Otra", "Lola\t", false, "Lacaune", "", ""},  // a tab is no blank: another name
        {"Lola", "Nueva", false, "Lacaune", "", "Ya Existe un animal con este número en la finca.\r\n"},
        {"Toro", "Toro", true, "", "", "Debe especificar la raza del animal.\r\n"},
        {"Cordera", "Cordera", false, "Lacaune", "31/02/2024", "La fecha de destete no es válida.\r\n"},
        {"Cordera", "Cordera", false, "", "", "Debe especificar la raza del animal para poderlo crear o modificar.\r\n"},
        {"Cordera", "Cordera", false, "Lacaune", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        CAnimal a;
        a.setNombreAnimal(QString::fromUtf8(c.nombreObjeto));
        EXPECT_EQ(a.validarDatosAnimal(QString::fromUtf8(c.nombre), c.pajilla, QString::fromUtf8(c.raza),
                                       QString::fromUtf8(c.destete), false),
                  QString::fromUtf8(c.esperado));
    }
    // Neither the refused straw nor the accepted animals were stored: for an animal that is not a
    // straw, the check only checks.
    EXPECT_EQ(contar(QStringLiteral("Animales")), 1);

    // This check ends in a save, so the object carries its dates and straw flag beforehand, as for
    // a direct GrabarPajilla.
    CAnimal toro;
    toro.setNombreAnimal(QStringLiteral("Toro"));
    toro.setFechaIngresoSistema(QDate(2024, 2, 1));
    toro.setFechaNacimiento(QDate(2024, 2, 1));
    toro.setFechaIngresoGranja(QDate(2024, 2, 1));
    toro.setEsPajilla(true);
    EXPECT_EQ(toro.validarDatosAnimal(QStringLiteral("Toro"), true, QStringLiteral("Lacaune"), QString(), false), "");
    // The object that was checked is itself marked as stored, not just its row written.
    EXPECT_FALSE(toro.EsNuevoAnimal());
    EXPECT_EQ(escalar(QStringLiteral("SELECT EsPajilla || '/' || Presente FROM Animales WHERE Nombre = 'Toro'")).toString(),
              "-1/0");
}

// A straw's save writes each named parent's registry number and stamps it,
// whether or not the association set it and even when it is unchanged; an
// empty number leaves the parent alone.
TEST_F(FincaAnimales, PajillaEscribeElNumeroDeSusPadres)
{
    // Both stamps lie in 2000 so that a new one is recognisable. The sire is marked as set by the
    // association and the dam is not, which covers both situations in one save.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, NumAsoc, RegistradoPorAsociacion, Modificado) VALUES "
                            "(50, 'Padre', 0, 'R-1', -1, '2000-01-01 00:00:00'), (51, 'Madre', -1, 'D-9', 0, '2000-01-01 00:00:00')"));
    auto pajilla = [](const QString& nombre, const QString& numPadre) {
        CAnimal p;
        p.setNombreAnimal(nombre);
        p.setFechaIngresoSistema(QDate(2024, 2, 1));
        p.setFechaNacimiento(QDate(2024, 2, 1));
        p.setFechaIngresoGranja(QDate(2024, 2, 1));
        p.setEsPajilla(true);
        p.setIdPadre(50);
        p.setNumeroAsociacionPadre(numPadre);
        p.setIdMadre(51);
        p.setNumeroAsociacionMadre(QStringLiteral("D-9"));
        return p.GrabarPajilla();
    };
    ASSERT_TRUE(pajilla(QStringLiteral("Pajilla A"), QStringLiteral("R-2")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 50")).toString(), QStringLiteral("R-2"));
    // Dates stored as text compare in order: '2000-01-01 00:00:00' sorts before '2001' and a
    // present-day stamp after it. Counting 2 requires the dam's stamp too, although her number
    // stayed D-9.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal IN (50, 51) AND Modificado > '2001'")), 2);
    ASSERT_TRUE(pajilla(QStringLiteral("Pajilla B"), QString()));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 50")).toString(), QStringLiteral("R-2"));
}

// A failed write of the straw's row, its sire's or its dam's number is told
// with the step that says how far the record got: 13, 14 and 15; going on
// the rest is still written.
TEST_F(FincaAnimales, PajillaCuentaElPasoDeCadaEscrituraFallida)
{
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, NumAsoc) VALUES (50, 'Padre', 0, 'R-1'), "
                            "(51, 'Madre', -1, 'D-1')"));
    struct Caso {
        qlonglong falla;  // the row whose update is refused
        int paso;
    };
    // 1051 is the straw itself, 50 its sire and 51 its dam.
    const Caso casos[] = {{1051, 13}, {50, 14}, {51, 15}};
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.paso);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        // The trigger of the previous round must go first, since creating another with the same
        // name would fail.
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS no_escribir"));
        // An update trigger fires only on an existing row, and 1051 is not seeded. The first round
        // therefore relies on the save inserting the straw's row before updating it. ABORT undoes
        // just the refused statement.
        ejecutar(QStringLiteral("CREATE TRIGGER no_escribir BEFORE UPDATE ON Animales WHEN OLD.IDAnimal = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'no'); END")
                     .arg(caso.falla));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        CAnimal p;
        p.setIDAnimal(1051);
        // The counter advances here, so the numbers built below already use the new value. Only
        // the first round creates 1051; later rounds save it again.
        p.setEsNuevoAnimal(++n == 1);
        p.setNombreAnimal(QStringLiteral("Pajilla"));
        p.setFechaIngresoSistema(QDate(2024, 2, 1));
        p.setFechaNacimiento(QDate(2024, 2, 1));
        p.setFechaIngresoGranja(QDate(2024, 2, 1));
        p.setEsPajilla(true);
        p.setIdPadre(50);
        p.setNumeroAsociacionPadre(QStringLiteral("R-%1").arg(n + 1));
        p.setIdMadre(51);
        p.setNumeroAsociacionMadre(QStringLiteral("D-%1").arg(n + 1));
        EXPECT_FALSE(p.GrabarPajilla());
        // A second logged error would add a comma and another entry, so this also proves that
        // exactly one was recorded.
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  QStringLiteral("GrabarPajilla/%1").arg(caso.paso));
        // The dam goes from D-1 to D-2 and D-3 in the first two rounds, even when the sire's write
        // fails. In the third her own write is refused, so D-3 stays instead of D-4.
        EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 51")).toString(),
                  caso.falla == 51 ? QStringLiteral("D-%1").arg(n) : QStringLiteral("D-%1").arg(n + 1));
    }
    ejecutar(QStringLiteral("DROP TRIGGER no_escribir"));
}

// A straw's breed row: the composition left pending runs under step 15, one
// generated from its breed slots under 16.
TEST_F(FincaAnimales, PajillaCuentaElPasoDeSuComposicion)
{
    ejecutar(QStringLiteral("CREATE TRIGGER no_raza BEFORE INSERT ON RazaAnimales BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (const bool pendiente : {true, false}) {
        SCOPED_TRACE(pendiente);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        CAnimal p;
        p.setNombreAnimal(pendiente ? QStringLiteral("Pajilla P") : QStringLiteral("Pajilla G"));
        p.setFechaIngresoSistema(QDate(2024, 2, 1));
        p.setFechaNacimiento(QDate(2024, 2, 1));
        p.setFechaIngresoGranja(QDate(2024, 2, 1));
        p.setEsPajilla(true);
        if (pendiente) {
            // This pending composition is shared state outside the object. The second round sets
            // none and expects step 16, so it depends on the first save leaving nothing pending,
            // even though its insert failed.
            basAnimales::SentenciaRazaPendiente =
                ComposicionRaza{-1, QStringLiteral("Pajilla P"), {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
        } else {
            p.setIDRaza(1, 1);
            p.setNum(1, 1);
            p.setDen(1, 1);
        }
        EXPECT_FALSE(p.GrabarPajilla());
        // Step 15 is also the one logged for a failed write of the dam's number, so the step alone
        // does not tell the two apart.
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  pendiente ? QStringLiteral("GrabarPajilla/15") : QStringLiteral("GrabarPajilla/16"));
    }
    ejecutar(QStringLiteral("DROP TRIGGER no_raza"));
}

// A straw's identification is written by GrabarIdentificacion under the
// straw's last step: leaving it ends that write only; the straw is stored
// and the save answers False.
TEST_F(FincaAnimales, PajillaCuyaIdentificacionFallaSeGuarda)
{
    ejecutar(QStringLiteral("CREATE TRIGGER no_ident BEFORE INSERT ON Identificacion BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The answer is Abort here, not Ignore as in the tests above, and the straw's row must survive
    // it all the same.
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    CAnimal p;
    p.setNombreAnimal(QStringLiteral("Pajilla I"));
    p.setFechaIngresoSistema(QDate(2024, 2, 1));
    p.setFechaNacimiento(QDate(2024, 2, 1));
    p.setFechaIngresoGranja(QDate(2024, 2, 1));
    p.setEsPajilla(true);
    EXPECT_FALSE(p.GrabarPajilla());
    // The error is logged under the inner procedure's name but with the step number reached by the
    // straw's save.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || '/' || Paso) FROM RegistroErrores"))
                  .toString(),
              QStringLiteral("CAnimal.GrabarIdentificacion/16"));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Nombre = 'Pajilla I' AND EsPajilla <> 0")), 1);
    EXPECT_EQ(contar(QStringLiteral("Identificacion")), 0);
    ejecutar(QStringLiteral("DROP TRIGGER no_ident"));
}
