/*
 * Checks three things about a farm file: the automatic copy beside a week's rule, the reminder and
 * making of an external backup, and the restore of a chosen file. The two date rules are tested
 * first as plain functions, then through real files in a fixture. There each test queues the
 * answers and paths the user would give, makes the call, and reads back the messages, the files
 * and the date kept in ParametrosVarios. The replies must be queued before the call, and the clock
 * fixed before a step that depends on today's date.
 */
#include "support/FincaPrueba.h"

#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace CopiasSeguridad;

namespace {

// Local time on the hour, 10:00 unless an hour is given, so dates built here differ by whole days.
QDateTime en(int y, int m, int d, int h = 10)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// The limit is strict: a gap of exactly seven days keeps the copy and one second more renews it. A
// farm file dated 30 days before its copy gives a negative gap, which does not renew either.
TEST(CopiaAutomatica, RenovacionPasadosSieteDias)
{
    const QDateTime copia = en(2024, 3, 1);
    EXPECT_FALSE(DebeRenovarse(copia.addDays(7), copia));
    EXPECT_TRUE(DebeRenovarse(copia.addDays(7).addSecs(1), copia));
    EXPECT_FALSE(DebeRenovarse(copia.addDays(-30), copia));
}

// The rule counts calendar months, not days: a backup falls due on the first day of the second
// month after its own. So 2024-01-01 is not yet due on 29 February, 59 days later, while
// 2024-01-31 is due on 1 March, after 30. December to February shows the count crossing a year's
// end.
TEST(Recordatorio, MesesYDias)
{
    struct Caso {
        const char* valor;
        bool nulo;
        QDateTime ahora;
        bool debido;
        int dias;  // -1: unchanged
    } casos[] = {
        // Never backed up, or no date: due at every opening.
        {"", true, en(2024, 5, 1), true, 0},
        {"basura", false, en(2024, 5, 1), true, 0},
        {"2024-03-15", false, en(2024, 4, 30), false, -1},
        {"2024-03-15", false, en(2024, 5, 1), true, 47},
        {"2024-01-31", false, en(2024, 2, 29), false, -1},
        {"2024-01-31", false, en(2024, 3, 1), true, 30},
        {"2024-01-01", false, en(2024, 2, 29), false, -1},
        {"2023-12-20", false, en(2024, 2, 1), true, 43},
    };
    for (const auto& c : casos) {
        // Set anew for each case, so that a -1 afterwards proves the call left it alone when no
        // backup is due.
        int dias = -1;
        EXPECT_EQ(EsTiempoCopia(QString::fromUtf8(c.valor), c.nulo, c.ahora, dias), c.debido) << c.valor;
        EXPECT_EQ(dias, c.dias) << c.valor;
    }
}

// Gives each test its own farm file copied from the template, with scripted dialogs in place of
// real ones. The farm is left closed: a test that needs the database opens it itself.
class CopiasFincaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta = fincaprueba::copiarPlantilla(QStringLiteral("Copias.fin"));
        // A copy left from an earlier run would be judged by its age and perhaps kept, and the
        // test would then look at the wrong file.
        QFile::remove(rutaCopiaAutomatica(ruta));
    }
    void TearDown() override
    {
        AperturaFinca::CerrarBaseDatos();
        // A date fixed by one test would otherwise still hold in the next.
        Reloj::Liberar();
    }
    // Reads through the farm's open connection, so the farm must be open when this is called. A
    // row without a date gives a null value.
    QVariant fechaRegistrada()
    {
        return fincaprueba::conexionAbierta()->scalar(
            QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna'"));
    }
    QString ruta;
    Dialogos::ScriptedDialogService dialogos;
    // Holds a pointer to dialogos, so it must stay declared after it: members are destroyed in
    // reverse order, and this one has to go first.
    Dialogos::ServicioInstalado instalado{&dialogos};
};

TEST_F(CopiasFincaTest, CopiaAutomaticaConservaFechaYSeRenuevaTrasUnaSemana)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime base = QDateTime::currentDateTime().addDays(-40);
    // Qt sets a file's time only while the file is open, hence the open before and the close
    // after.
    ASSERT_TRUE(f.setFileTime(base, QFileDevice::FileModificationTime));
    f.close();

    QString error;
    ASSERT_TRUE(SacarCopiaSeguridad(ruta, &error)) << error.toStdString();
    const QString copia = rutaCopiaAutomatica(ruta);
    // The copy takes the farm file's modification time, not the moment of copying. The next steps
    // measure the week from that time.
    EXPECT_EQ(QFileInfo(copia).lastModified().toSecsSinceEpoch(), base.toSecsSinceEpoch());
    EXPECT_EQ(QFileInfo(copia).size(), QFileInfo(ruta).size());

    // ReadWrite without truncation leaves the contents as they are; g closes when the lambda ends.
    auto tocar = [&](const QDateTime& cuando) {
        QFile g(ruta);
        g.open(QIODevice::ReadWrite);
        g.setFileTime(cuando, QFileDevice::FileModificationTime);
    };
    // The week runs between the two files' times, not up to today. The copy's date is about 40
    // days old by the real clock, yet it is kept because the farm file is just seven days newer.
    tocar(base.addDays(7));
    ASSERT_TRUE(SacarCopiaSeguridad(ruta));
    EXPECT_EQ(QFileInfo(copia).lastModified().toSecsSinceEpoch(), base.toSecsSinceEpoch()) << "7 days: kept";
    tocar(base.addDays(7).addSecs(1));
    ASSERT_TRUE(SacarCopiaSeguridad(ruta));
    EXPECT_EQ(QFileInfo(copia).lastModified().toSecsSinceEpoch(), base.addDays(7).addSecs(1).toSecsSinceEpoch());
}

// A farm without the row gets it, with no date, and is asked at once; with
// no date it is asked at every opening; a recent backup asks nothing.
TEST_F(CopiasFincaTest, RecordatorioCreaLaFilaYPregunta)
{
    const QString pregunta = QStringLiteral("Es tiempo de sacar backup de su base de datos. Desea hacerlo en este "
                                            "momento? (Se recomienda grabar en un CD, memoria USB u otro dispositivo "
                                            "externo.)");
    ASSERT_TRUE(AperturaFinca::AbrirBaseDatos(ruta).ok);
    auto c = fincaprueba::conexionAbierta();
    // Puts the farm in the state of one that has no reminder row yet.
    c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna'"));
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(SacarCopiaExterna(ruta, true));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, pregunta);
    // The row is made even though the answer was No. Its date must be NULL, its GuidFincaParametro
    // filled in, and there must be exactly one.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM ParametrosVarios WHERE Nombre = "
                                       "'FechaUltimaCopiaExterna' AND Valor IS NULL AND GuidFincaParametro IS NOT NULL"))
                  .toInt(),
              1);

    // Declined, the question comes again at the next opening.
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(SacarCopiaExterna(ruta, true));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, pregunta);

    // Two months after the last backup it says how many days ago it was.
    Reloj::Fijar(en(2024, 5, 1));
    c->execute(QStringLiteral("UPDATE ParametrosVarios SET Valor = '2024-03-15' WHERE Nombre = 'FechaUltimaCopiaExterna'"));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(SacarCopiaExterna(ruta, true));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    // Only the start is compared, as more text follows the question. The 47 days run from 15 March
    // to 1 May.
    EXPECT_TRUE(dialogos.mensajes()[0].texto.startsWith(
        QStringLiteral("Han pasado 47 días desde el último backup. Desea sacar backup en este momento? ")))
        << dialogos.mensajes()[0].texto.toStdString();

    // A recent backup is not due: no question at all.
    Reloj::Fijar(en(2024, 4, 30));
    dialogos.limpiar();
    // No answer is queued, for no question is expected. 30 April is one day short of the due date,
    // 1 May.
    EXPECT_FALSE(SacarCopiaExterna(ruta, true));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// The backup of the open farm holds its data, records the date, and restores.
TEST_F(CopiasFincaTest, CopiaExternaYRestauracion)
{
    ASSERT_TRUE(AperturaFinca::AbrirBaseDatos(ruta).ok);
    Reloj::Fijar(en(2024, 6, 3));
    auto c = fincaprueba::conexionAbierta();
    // Written through the connection that stays open during the backup, so finding Lucera in the
    // copy shows that the backup holds the current data.
    c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Presente) VALUES ('Lucera', -1)"));
    // The row the reminder makes at the farm's first opening takes the date.
    CParametrosVarios::Escribir(*c, ajustes::finca::FechaUltimaCopiaExterna, QVariant());
    const QString destino = testenv::newTempDir() + QStringLiteral("/Respaldo.fin");

    // The farm's own path is refused until another one is chosen.
    dialogos.encolarRuta(ruta);
    dialogos.encolarRuta(destino);
    ASSERT_TRUE(SacarCopiaExterna(ruta, false));
    const QStringList vistos = dialogos.textosMostrados();
    EXPECT_TRUE(vistos.contains(kDestinoIgual));
    EXPECT_EQ(vistos.last(), kExito);
    EXPECT_EQ(fechaRegistrada().toString(), QStringLiteral("2024-06-03"));
    // Two requests: the refused path led to a second save dialog rather than ending the backup.
    ASSERT_EQ(dialogos.solicitudes().size(), 2u);
    EXPECT_TRUE(dialogos.solicitudes()[0].titulo.isEmpty()) << dialogos.solicitudes()[0].titulo.toStdString();
    EXPECT_EQ(dialogos.solicitudes()[0].nombre, QFileInfo(ruta).fileName());
    {
        auto copia = fincaprueba::abrir(destino);
        EXPECT_EQ(copia->scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = 'Lucera'")).toInt(), 1);
    }
    // An unencrypted SQLite file begins with these 16 bytes, the text's 15 characters and its
    // closing zero.
    EXPECT_NE(fincaprueba::cabecera(destino), QByteArray("SQLite format 3", 16)) << "the backup keeps the key";

    AperturaFinca::CerrarBaseDatos();
    const QString restaurada = testenv::newTempDir() + QStringLiteral("/Restaurada.fin");
    {
        // The destination already exists, with other contents, so the restore has to replace it.
        QFile viejo(restaurada);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("viejo");
    }
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbOK);
    dialogos.encolarRuta(destino);
    dialogos.encolarRespuesta(Dialogos::vbOK);
    dialogos.encolarRuta(restaurada);
    // Answers the question about replacing the existing file. The restore tests whose destination
    // is new queue no such answer.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(RestaurarCopiaExterna());
    EXPECT_EQ(dialogos.textosMostrados().last(), QStringLiteral("La base de datos se ha restaurado con éxito."));
    // Both dialogs show farm files under their standard titles; the save
    // proposes the backup's name.
    ASSERT_EQ(dialogos.solicitudes().size(), 2u);
    for (const Dialogos::Solicitud& s : dialogos.solicitudes()) {
        EXPECT_TRUE(s.titulo.isEmpty()) << s.titulo.toStdString();
        EXPECT_EQ(s.texto, QStringLiteral("Archivos de granja Veskarol|*.fin"));
    }
    EXPECT_EQ(dialogos.solicitudes()[0].tipo, Dialogos::Solicitud::Abrir);
    EXPECT_EQ(dialogos.solicitudes()[1].tipo, Dialogos::Solicitud::Guardar);
    EXPECT_EQ(dialogos.solicitudes()[1].nombre, QStringLiteral("Respaldo.fin"));
    auto r = fincaprueba::abrir(restaurada);
    EXPECT_EQ(r->scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = 'Lucera'")).toInt(), 1);
}

// A copy that fails goes to the central handler under the backup's name;
// told to go on or to leave, nothing is recorded and no success is said.
TEST_F(CopiasFincaTest, CopiaFallidaNoRegistraNiFelicita)
{
    ASSERT_TRUE(AperturaFinca::AbrirBaseDatos(ruta).ok);
    const QString antes = fechaRegistrada().toString();
    // The folder does not exist, so the copy cannot be created there.
    const QString destino = testenv::newTempDir() + QStringLiteral("/no/existe/Respaldo.fin");
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        QStringList atrapados;
        // The lambda keeps a reference to atrapados, which ends with this pass of the loop, so the
        // observer must be removed before then.
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { atrapados << modulo + u'.' + proc; });
        dialogos.encolarRuta(destino);
        dialogos.encolarRespuesta(Dialogos::vbOK);  // the recommendation
        dialogos.encolarRespuesta(respuesta);
        const bool escrito = SacarCopiaExterna(ruta, false);
        ControlErrores::setObservador(nullptr);
        EXPECT_FALSE(escrito);
        // Exactly one entry: the failure reaches the handler once, and under this name.
        EXPECT_EQ(atrapados, QStringList{QStringLiteral("frmPrincipal.SacarCopiaExterna")});
        EXPECT_FALSE(dialogos.textosMostrados().contains(kExito));
        EXPECT_FALSE(dialogos.textosMostrados().join(u' ').contains(QStringLiteral("No se pudo sacar el backup")));
        EXPECT_EQ(fechaRegistrada().toString(), antes);
    }
}

// The backup's date goes only into the row the reminder made; a write that
// fails is the handler's under the backup's name: going on still says the
// backup was made (it was), leaving ends without a word.
TEST_F(CopiasFincaTest, LaFechaDelBackupSoloEnSuFilaYSuFalloVaAlManejador)
{
    ASSERT_TRUE(AperturaFinca::AbrirBaseDatos(ruta).ok);
    Reloj::Fijar(en(2024, 6, 3));
    auto c = fincaprueba::conexionAbierta();
    c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna'"));
    const QString destino = testenv::newTempDir() + QStringLiteral("/Respaldo.fin");
    dialogos.encolarRuta(destino);
    // With no row to hold the date the backup still succeeds, and the row is not created on the
    // way.
    ASSERT_TRUE(SacarCopiaExterna(ruta, false));
    EXPECT_EQ(dialogos.textosMostrados().last(), kExito);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna'"))
                  .toInt(),
              0);

    // Puts the row back without a date. This must come before the trigger, which is there to make
    // the later update fail.
    CParametrosVarios::Escribir(*c, ajustes::finca::FechaUltimaCopiaExterna, QVariant());
    // A TEMP trigger belongs to this connection and is not stored in the farm file. It aborts each
    // UPDATE of the table, so the backup is written but its date cannot be.
    c->execute(QStringLiteral("CREATE TEMP TRIGGER sin_fecha BEFORE UPDATE ON ParametrosVarios "
                              "BEGIN SELECT RAISE(ABORT, 'sin fecha'); END"));
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        QStringList atrapados;
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { atrapados << modulo + u'.' + proc; });
        dialogos.encolarRuta(destino);
        dialogos.encolarRespuesta(Dialogos::vbOK);  // the recommendation
        dialogos.encolarRespuesta(respuesta);
        // True for both answers, since the result tells whether the backup file was written, not
        // whether its date was recorded.
        EXPECT_TRUE(SacarCopiaExterna(ruta, false));
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(atrapados, QStringList{QStringLiteral("frmPrincipal.SacarCopiaExterna")});
        EXPECT_EQ(dialogos.textosMostrados().contains(kExito), respuesta == Dialogos::vbIgnore);
        EXPECT_FALSE(dialogos.textosMostrados().join(u' ').contains(QStringLiteral("no se pudo registrar")));
        EXPECT_TRUE(fechaRegistrada().isNull());
    }
    c->execute(QStringLiteral("DROP TRIGGER sin_fecha"));
}

// The restore copies whatever file is chosen, byte for byte: it opens none.
TEST_F(CopiasFincaTest, RestaurarCopiaElArchivoElegido)
{
    const QString otro = testenv::newTempDir() + QStringLiteral("/otro.fin");
    // These bytes are no SQLite database, so a restore that tried to read the file as one would
    // fail here.
    const QByteArray datos(2048, 'z');
    {
        // The block closes the file, which flushes its bytes to disk before the restore reads
        // them.
        QFile f(otro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    const QString destino = testenv::newTempDir() + QStringLiteral("/Destino.fin");
    dialogos.encolarRespuesta(Dialogos::vbOK);
    dialogos.encolarRuta(otro);
    dialogos.encolarRespuesta(Dialogos::vbOK);
    dialogos.encolarRuta(destino);
    EXPECT_TRUE(RestaurarCopiaExterna());
    EXPECT_EQ(dialogos.textosMostrados().last(), QStringLiteral("La base de datos se ha restaurado con éxito."));
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), datos);
}

// A restore whose copy fails goes to the central handler under the
// restore's name: retry copies again (the backup is there by then), and
// going on or leaving ends with nothing made and no success said.
TEST_F(CopiasFincaTest, RestauracionFallidaVaAlManejador)
{
    const QString falta = testenv::newTempDir() + QStringLiteral("/no esta.fin");
    const QString destino = testenv::newTempDir() + QStringLiteral("/Destino.fin");
    const QString exito = QStringLiteral("La base de datos se ha restaurado con éxito.");
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort), int(Dialogos::vbRetry)}) {
        SCOPED_TRACE(respuesta);
        // The observer creates this file in each pass, so it is removed here to make the first
        // copy fail again.
        QFile::remove(falta);
        dialogos.limpiar();
        QStringList atrapados;
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
            atrapados << modulo + u'.' + proc;
            // Before the retry the backup is put where it was chosen.
            QFile f(falta);
            if (f.open(QIODevice::WriteOnly))
                f.write("copia");
        });
        dialogos.encolarRespuesta(Dialogos::vbOK);
        dialogos.encolarRuta(falta);
        dialogos.encolarRespuesta(Dialogos::vbOK);
        dialogos.encolarRuta(destino);
        dialogos.encolarRespuesta(respuesta);
        const bool hecho = RestaurarCopiaExterna();
        ControlErrores::setObservador(nullptr);
        const bool reintento = respuesta == Dialogos::vbRetry;
        // The backup is in place after the failure in all three passes, so a false result for
        // ignore and abort shows that they do not copy again.
        EXPECT_EQ(hecho, reintento);
        EXPECT_EQ(atrapados, QStringList{QStringLiteral("frmPrincipal.RestaurarCopiaExterna")});
        EXPECT_EQ(dialogos.textosMostrados().contains(exito), reintento);
        EXPECT_FALSE(dialogos.textosMostrados().join(u' ').contains(QStringLiteral("No se pudo restaurar")));
        EXPECT_EQ(QFileInfo::exists(destino), reintento);
        // Clears the result so that each pass starts without a destination file, as the check
        // above and the queued answers expect.
        QFile::remove(destino);
    }
}

}  // namespace
