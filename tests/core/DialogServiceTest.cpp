/*
 * Drives MsgBox and the servicio() calls against a scripted dialog service, so that no window has
 * to be answered, and checks the clock that can be pinned. The scripted tests install a local
 * ScriptedDialogService through a ServicioInstalado guard; calls then go through the global
 * service while the test reads what was recorded from its own object. The guard is declared after
 * the service, so it is destroyed first and the installed pointer does not outlive what it points
 * to. The clock test changes shared state and has to release it.
 */
#include "core/DialogService.h"
#include "core/Reloj.h"

#include <gtest/gtest.h>

using namespace Dialogos;

struct CasoEstilo {
    const char* nombre;
    int estilo;
    // porDefecto counts from 1 and holds the button asked for, even beyond the last:
    // okcancel_default3 expects 3 here although the answer is vbCancel, the second button.
    int botones, icono, porDefecto;
    int respuestaEnter;
};

class EstiloMsgBox : public ::testing::TestWithParam<CasoEstilo> {};

TEST_P(EstiloMsgBox, SplitsTheStyleWordAndAnswersTheDefaultButtonWhenNothingIsQueued)
{
    const CasoEstilo& c = GetParam();
    ScriptedDialogService s;
    ServicioInstalado guard(&s);

    EXPECT_EQ(MsgBox("¿Seguro?", c.estilo, "Título"), c.respuestaEnter);
    // ASSERT stops the test here, because front() on an empty list is undefined.
    ASSERT_EQ(s.mensajes().size(), 1u);
    const Mensaje& m = s.mensajes().front();
    EXPECT_EQ(m.texto, "¿Seguro?");
    EXPECT_EQ(m.titulo, "Título");
    EXPECT_EQ(m.botones, c.botones);
    EXPECT_EQ(m.icono, c.icono);
    EXPECT_EQ(m.botonPorDefecto, c.porDefecto);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogos, EstiloMsgBox,
    ::testing::Values(
        CasoEstilo{"ok", vbOKOnly, vbOKOnly, SinIcono, 1, vbOK},
        CasoEstilo{"yesno_question", vbYesNo | vbQuestion, vbYesNo, vbQuestion, 1, vbYes},
        CasoEstilo{"yesno_default2", vbYesNo | vbQuestion | vbDefaultButton2, vbYesNo, vbQuestion, 2, vbNo},
        CasoEstilo{"yesnocancel_default3", vbYesNoCancel | vbExclamation | vbDefaultButton3, vbYesNoCancel,
                   vbExclamation, 3, vbCancel},
        CasoEstilo{"abortretryignore_default3", vbAbortRetryIgnore | vbInformation | vbDefaultButton3,
                   vbAbortRetryIgnore, vbInformation, 3, vbIgnore},
        // A default beyond the buttons falls back to the last one.
        CasoEstilo{"okcancel_default3", vbOKCancel | vbCritical | vbDefaultButton3, vbOKCancel, vbCritical, 3,
                   vbCancel}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Dialogos, QueuedAnswersComeOutInOrderThenDefaultsResume)
{
    ScriptedDialogService s;
    ServicioInstalado guard(&s);
    s.encolarRespuesta(vbNo);
    // A queued nullopt is a cancelled box and is used up like any answer; only an empty queue
    // gives back the proposed text, "5" below.
    s.encolarEntrada(std::nullopt);
    s.encolarEntrada(QString("12"));
    s.encolarRuta("/tmp/a.fin");

    EXPECT_EQ(MsgBox("a", vbYesNo), vbNo);
    EXPECT_EQ(MsgBox("b", vbYesNo), vbYes);
    EXPECT_EQ(servicio().InputBox("Edad", "T", "5"), std::nullopt);
    EXPECT_EQ(servicio().InputBox("Edad", "T", "5"), QString("12"));
    EXPECT_EQ(servicio().InputBox("Edad", "T", "5"), QString("5"));
    EXPECT_EQ(servicio().AbrirArchivo("Abrir", "/tmp", "Granjas (*.fin)"), "/tmp/a.fin");
    EXPECT_EQ(servicio().GuardarArchivo("Guardar", "/tmp", "Texto (*.txt)", "x.txt"), "");

    EXPECT_EQ(s.textosMostrados(), QStringList({"a", "b"}));
    // Three InputBox calls, one open and one save make five; the two MsgBox calls are not counted
    // here, so index 4 is the save.
    ASSERT_EQ(s.solicitudes().size(), 5u);
    EXPECT_EQ(s.solicitudes()[4].tipo, Solicitud::Guardar);
    EXPECT_EQ(s.solicitudes()[4].nombre, "x.txt");
    EXPECT_TRUE(s.colasVacias());
}

TEST(Dialogos, GuardRestoresThePreviousServiceAndTheDefaultNeverBlocks)
{
    IDialogService* antes = &servicio();
    {
        ScriptedDialogService s;
        ServicioInstalado guard(&s);
        EXPECT_EQ(&servicio(), &s);
    }
    EXPECT_EQ(&servicio(), antes);
    EXPECT_EQ(MsgBox("sin pantalla", vbOKCancel | vbDefaultButton2), vbCancel);
}

TEST(Reloj, PinnedClockGivesTheSameMomentUntilReleased)
{
    const QDateTime momento(QDate(2024, 2, 29), QTime(23, 59, 58));
    Reloj::Fijar(momento);
    EXPECT_EQ(Reloj::Ahora(), momento);
    EXPECT_EQ(Reloj::Hoy(), QDate(2024, 2, 29));
    Reloj::Liberar();
    EXPECT_FALSE(Reloj::EstaFijo());
    // Two seconds of slack cover the dropped milliseconds and the time between the two clock
    // readings.
    EXPECT_LE(qAbs(Reloj::Ahora().secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(Reloj::Ahora().time().msec(), 0);
}
