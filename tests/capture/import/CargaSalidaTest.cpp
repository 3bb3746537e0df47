// The exit import on a farm made from the template: what one exit writes,
// the destination added once, the weight's rounding and each refusal.

#include "capture/import/CargaSalida.h"

#include "ImportFixtures.h"
#include "core/DialogService.h"
#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// The exit reason handed to every run that goes through cargar; it comes back as IDMotivoSalida in
// the exit row and as MotivoSalida on the animal, which is the 1 in the expected strings.
constexpr int kVenta = 1;

// Five present animals, of which only Lola has a chip and a stay on a paddock. The others are
// found by name, so a row's outcome depends on its own cells and on what earlier rows wrote.
class CargaSalidaTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // HOME has to point at the new directory before the base SetUp runs, so that whatever is
        // set up from there on sees it.
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
            "(1, 'Lola', '982 000123456789', -1, -1), (2, 'Nube', NULL, -1, -1), (3, 'Mora', NULL, -1, -1), "
            "(4, 'Copo', NULL, -1, 0), (5, 'Luna', NULL, -1, -1)"));
        // The stay has no FechaSalida, so Lola's exit has an open stay to close.
        finca->ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDAnimal, IDPotrero, FechaEntrada) VALUES (1, 1, '2024-01-01')"));
    }
    ResultadoCarga cargar(const QByteArray& filas, const QDate& fija = {})
    {
        CargaSalida carga(fincaprueba::conexionAbierta());
        // Columns count from 1 and 0 stands for a column the file lacks. A valid fija switches the
        // date column off, so the date cells and the fixed date are never both given.
        CargaSalida::Columnas col{1, 2, fija.isValid() ? 0 : 3, 4, 5, 6};
        return carga.Cargar(LeerTexto("Nombre,Chip,Fecha,Destino,Peso,Valor\n" + filas, QStringLiteral("salidas.csv")), 0,
                            col, kVenta, fija);
    }
    // One value as text; with group_concat a test folds a whole table into one string and compares
    // every row at once.
    QString uno(const QString& sql) { return finca->escalar(sql).toString(); }
};

}  // namespace

TEST_F(CargaSalidaTest, CadaSalidaConSusRegistros)
{
    // Each row varies something else: found by chip with an empty name; a second use of Feria
    // without its blanks; no destination, a quoted decimal comma and an unreadable value; a new
    // destination with an unreadable weight.
    const ResultadoCarga r = cargar(",982000123456789,15/03/2024,Feria  ,35.5,1200.5\n"
                                    "Nube,,2024-03-16,Feria,36.5,\n"
                                    "Mora,,2024-03-17,,\"35,5\",abc\n"
                                    "Copo,,2024-03-18,Matadero,kg 40,10\n");
    // The unreadable "abc" and "kg 40" cost the run nothing: the exits are saved and the message
    // is still the one for success.
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    // One destination per text (trailing blanks aside), none for an empty cell.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Descripcion, '|') FROM (SELECT Descripcion FROM ListaDestino "
                                 "WHERE Descripcion IN ('Feria', 'Matadero') ORDER BY IDDestino)")),
              QStringLiteral("Feria|Matadero"));
    // The number is read back because it is given when the row is added; the expected strings take
    // it through %1.
    const QString feria = uno(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Feria'"));
    // In SQLite a NULL operand makes the whole || NULL and group_concat skips NULLs, so without
    // IFNULL Mora's row would drop out of the string instead of showing a dash.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT IDAnimal || ' ' || substr(Fecha, 1, 10) || ' ' || "
                                 "IDMotivoSalida || ' ' || IFNULL(Destino, '-') || ' ' || (GuidAnimalSalida IS NOT NULL) AS x "
                                 "FROM SalidaAnimales ORDER BY IDAnimal)")),
              QStringLiteral("1 2024-03-15 1 %1 1; 2 2024-03-16 1 %1 1; 3 2024-03-17 1 - 1; 4 2024-03-18 1 %2 1")
                  .arg(feria, uno(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Matadero'"))));
    // 1200.5 → 1200 (half to even), an empty or unreadable value → 0.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT IDAnimal || ' ' || CAST(Presente AS INTEGER) || ' ' || "
                                 "substr(FechaDeSalida, 1, 10) || ' ' || CAST(ValorSalida AS INTEGER) || ' ' || CAST(MotivoSalida AS INTEGER) || ' ' || "
                                 "IFNULL(Destino, '-') AS x FROM Animales WHERE IDAnimal <= 4 ORDER BY IDAnimal)")),
              QStringLiteral("1 0 2024-03-15 1200 1 %1; 2 0 2024-03-16 0 1 %1; 3 0 2024-03-17 0 1 -; 4 0 2024-03-18 10 1 %2")
                  .arg(feria, uno(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Matadero'"))));
    // 35.5 → 36, 36.5 → 36, "35,5" → 36 as 35.5 does, "kg 40" → no weighing.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT IDAnimal || ' ' || substr(Fecha, 1, 10) || ' ' || "
                                 "CAST(Peso AS INTEGER) AS x FROM Pesajes ORDER BY IDAnimal)")),
              QStringLiteral("1 2024-03-15 36; 2 2024-03-16 36; 3 2024-03-17 36"));
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaSalida, 1, 10) FROM Pastoreo WHERE IDAnimal = 1")),
              QStringLiteral("2024-03-15"));
}

TEST_F(CargaSalidaTest, FilasRechazadas)
{
    // A weighing on the very day of Luna's exit, so that the weight 40 in her row meets one
    // already stored.
    finca->ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (5, '2024-03-15', 30)"));
    const ResultadoCarga r = cargar("Lola,982000999999999,15/03/2024,,,\n"   // chip not found: no fall-back
                                    "Nube,,31/02/2024,Nuevo,,\n"             // bad date: nothing, not the destination
                                    "Mora,,2024-03-15,,,\n"
                                    "Mora,,2024-04-15,,,5\n"                 // a second exit
                                    "Luna,,2024-03-15,,40,\n");              // the exit goes in, the weighing not
    // Lines come in file order, and Mora's names 2024-04-15, the date of the refused row, not that
    // of the exit she already has.
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se encontró el animal con Microchip 982000999999999"),
                            QStringLiteral("No se puede registrar la salida del animal con nombre Nube. La fecha no es válida."),
                            QStringLiteral("Ya existía una salida para el animal con nombre Mora en la fecha 2024-04-15"),
                            QStringLiteral("Ya existía un pesaje para el animal con nombre Luna en la fecha 2024-03-15"),
                        }));
    EXPECT_EQ(finca->contar(QStringLiteral("ListaDestino"), QStringLiteral("Descripcion = 'Nuevo'")), 0);
    // The refused second exit carried the value 5 and a later date; finding the first date and 0
    // shows it did not touch the animal.
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaDeSalida, 1, 10) || ' ' || CAST(ValorSalida AS INTEGER) FROM Animales WHERE IDAnimal = 3")),
              QStringLiteral("2024-03-15 0"));
    // Luna is gone although her weight was refused: a repeated weighing does not undo the exit of
    // its row.
    EXPECT_EQ(uno(QStringLiteral("SELECT CAST(Presente AS INTEGER) FROM Animales WHERE IDAnimal = 5")), QStringLiteral("0"));
    EXPECT_EQ(finca->contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 5")), 1);
}

// Only trailing blanks leave a destination: a tab or a no-break space at its
// end is part of the text, so it names a destination of its own.
TEST_F(CargaSalidaTest, ElDestinoSoloPierdeSusBlancosFinales)
{
    // Qt's trimmed() would strip all three endings and leave a single Feria. In the last row the
    // plain blank goes and the no-break space before it, written as its two UTF-8 bytes, stays.
    const ResultadoCarga r = cargar("Nube,,2024-03-16,Feria  ,,\n"
                                    "Mora,,2024-03-17,Feria\t,,\n"
                                    "Copo,,2024-03-18,Feria\xc2\xa0 ,,\n");
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(replace(replace(Descripcion, char(9), '<tab>'), char(160), '<nbsp>'), '|') "
                                 "FROM (SELECT Descripcion FROM ListaDestino WHERE Descripcion LIKE 'Feria%' ORDER BY IDDestino)")),
              QStringLiteral("Feria|Feria<tab>|Feria<nbsp>"));
    // The join shows that each exit points at its own spelling, not merely that three destinations
    // were added.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT s.IDAnimal || ' ' || "
                                 "replace(replace(d.Descripcion, char(9), '<tab>'), char(160), '<nbsp>') AS x "
                                 "FROM SalidaAnimales s JOIN ListaDestino d ON d.IDDestino = s.Destino ORDER BY s.IDAnimal)")),
              QStringLiteral("2 Feria; 3 Feria<tab>; 4 Feria<nbsp>"));
}

TEST_F(CargaSalidaTest, SinColumnaDeFechaLaDelSelector)
{
    // Called directly because cargar always names the chip, destination, weight and value columns
    // and passes kVenta; here only the name column exists and the reason is 2.
    CargaSalida carga(fincaprueba::conexionAbierta());
    const ResultadoCarga r = carga.Cargar(LeerTexto("Nombre\nNube\n", QStringLiteral("s.csv")), 0, {1, 0, 0, 0, 0, 0}, 2,
                                          QDate(2024, 5, 2));
    EXPECT_TRUE(r.lineas.isEmpty());
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(Fecha, 1, 10) || ' ' || IDMotivoSalida FROM SalidaAnimales WHERE IDAnimal = 2")),
              QStringLiteral("2024-05-02 2"));
}

// A weight past 16 bits or a value past 32 goes to the central handler
// under SalvarSalida: going on reads it as 0, leaving ends the row unsaved.
TEST_F(CargaSalidaTest, UnPesoOValorDesbordadoVaAlManejador)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList avisos;
    // The lambda holds avisos by reference, so the observer must be cleared before this test
    // returns.
    ControlErrores::setObservador([&](long numero, const QString& p, const QString& m) {
        avisos << QString::number(numero) + u'/' + p + u'/' + m;
    });
    // Answers are taken in the order the errors arise, so this order must follow the rows.
    dialogos.encolarRespuesta(Dialogos::vbIgnore);  // Nube's weight: go on, 0
    dialogos.encolarRespuesta(Dialogos::vbAbort);   // Mora's value: leave
    // 40000 is past 32767 and 3000000000 past 2147483647, while Nube's 10 and Mora's 30 fit, so
    // each row raises exactly one error.
    const ResultadoCarga r = cargar("Nube,,2024-03-16,,40000,10\nMora,,2024-03-17,,30,3000000000\n");
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(avisos, QStringList({"6/SalvarSalida/frmCargaSalida", "6/SalvarSalida/frmCargaSalida"}));
    // Empty queues mean both answers were asked for.
    EXPECT_TRUE(dialogos.colasVacias());
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal) FROM SalidaAnimales")), QStringLiteral("2"));
    // A weight read as 0 writes no weighing here, whereas the weight import stores a 0.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 2")), QStringLiteral("0"));
    // Nube's value was still saved, so going on resumes the same row after the overflow.
    EXPECT_EQ(uno(QStringLiteral("SELECT CAST(ValorSalida AS INTEGER) FROM Animales WHERE IDAnimal = 2")),
              QStringLiteral("10"));
    EXPECT_NE(r.mensaje, kMensajeExito);
}

// Of two animals of one name the present one is meant, as the farm stood when
// the run began: an exit earlier in the file does not turn the name over to
// the other animal.
TEST_F(CargaSalidaTest, ElNombreRepetidoEsElDelPresenteAlEmpezar)
{
    // The absent Sol has the lower number, so choosing by number alone would give 6 instead of 7.
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
                                   "(6, 'Sol', NULL, 0, -1), (7, 'Sol', '982 000111111111', -1, -1)"));
    // The first row takes 7 out by its chip, leaving both Sols absent. A look-up made afresh for
    // the second row would then fall to 6; the one fixed at the start still gives 7, which already
    // has an exit.
    const ResultadoCarga r = cargar(",982000111111111,2024-03-15,,,\n"
                                    "Sol,,2024-03-16,,,\n");
    EXPECT_EQ(r.lineas, (QStringList{QStringLiteral(
                            "Ya existía una salida para el animal con nombre Sol en la fecha 2024-03-16")}));
    EXPECT_EQ(finca->contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 6")), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM SalidaAnimales WHERE IDAnimal = 7")),
              QStringLiteral("2024-03-15"));
}

// A statement of the row that the engine refuses goes to the handler under
// SalvarSalida at the step of the row's saving that makes it: the
// destination 4, the exit row 6, the animal and its stays 7.
TEST_F(CargaSalidaTest, UnaSentenciaQueFallaSeDiceEnSuPaso)
{
    // The order matters: the first two cases stop before Lola has an exit row, so the next run is
    // not refused as a second exit and gets as far as its own trigger.
    const struct {
        const char* disparador;
        int paso;
    } casos[] = {{"BEFORE INSERT ON main.ListaDestino", 4},
                 {"BEFORE INSERT ON main.SalidaAnimales", 6},
                 {"BEFORE UPDATE ON main.Pastoreo", 7}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.disparador);
        // A row trigger fires only if its statement touches a row: the Pastoreo case works because
        // Lola has an open stay, and the ListaDestino case because Vecino is not yet a
        // destination.
        finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER Falla %1 BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END")
                            .arg(QLatin1String(c.disparador)));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        // A single answer, to leave, so the row ends at its first failure and one record is
        // expected.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        QStringList registrados;
        // The writer in place is kept and put back after the run, since the one set below refers
        // to registrados, which lasts only for this pass of the loop.
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            registrados << r.Procedimiento + u':' + QString::number(r.Paso);
            return true;
        });
        cargar("Lola,,2024-03-16,Vecino,,\n");
        ControlErrores::setRegistroWriter(escritor);
        // The next case creates a trigger of the same name, and this one would otherwise go on
        // refusing its statement.
        finca->ejecutar(QStringLiteral("DROP TRIGGER temp.Falla"));
        EXPECT_EQ(registrados, QStringList{QStringLiteral("SalvarSalida:%1").arg(c.paso)});
    }
}
