/*
 * Runs the capture checks for weighing, body condition and weaning against a seeded database,
 * comparing both the returned verdict and the exact dialog texts. The tests share the fixture's
 * connection and its dialog recorder, m_dialogos. Recorded texts accumulate until limpiar() is
 * called, so an expected list covers everything shown since the last clear.
 */
#include "support/FincaPrueba.h"

#include "capture/CapturaProduccion.h"

using namespace fincaprueba;

namespace {

// Must stay the same day as the 2024-03-01 literals inserted in SetUp, or the duplicate-per-day
// cases no longer find a stored record.
const QDate kHoy(2024, 3, 1);

// Blanca (30) weighed and scored today, Nube (40) weaned, Lucero (50) with nothing.
class CapturaProduccionTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2023, 9, 1));
        animal(50, QStringLiteral("Lucero"), false, QDate(2023, 9, 1));
        // The 08:00 time matters: the checks receive a plain date, so this row is found only if
        // weighings are matched by day rather than by exact timestamp.
        ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-03-01 08:00:00', 40)"));
        ejecutar(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (30, '2024-03-01', 3)"));
        ejecutar(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (40, '2024-01-10')"));
        ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (1, 'Ivermectina')"));
        // Clears the recorder last, so nothing shown during seeding can count in a test's first
        // assertion.
        m_dialogos.limpiar();
    }
    // Static, so the captureless lambdas in the case table can call it without a fixture instance.
    static SlotsTratamiento conSegundo(const QString& cantidad)
    {
        SlotsTratamiento s;
        // Index 1 is the second slot, which the messages call "dos"; the other slots keep their
        // default values.
        s[1] = {1, cantidad, 0};
        return s;
    }
};

const QString kOtroPesaje = QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada.");
const QString kOtraCondicion = QStringLiteral("El animal tiene otra condición corporal registrada en la fecha seleccionada.");

TEST_F(CapturaProduccionTest, ElPesajeRevisaAlAnimalLeidoYLaFila)
{
    struct Caso {
        const char* nombre;
        std::function<bool(db::Connection&)> correr;
        bool pasa;
        QStringList mensajes;
    };
    // The final bool of ValidaFila marks a row that is already stored. Animal 30 at 41.0 passes
    // with true, because the weighing found that day is its own, and is refused with false.
    // Message order counts too: the duplicate weighing comes before the treatment error.
    const std::vector<Caso> casos = {
        {"otro pesaje el dia, aunque tenga hora", [](db::Connection& c) { return CapturaPesaje::ValidaCaptura(c, 30, kHoy, {}); },
         false, {kOtroPesaje}},
        {"otro dia pasa", [](db::Connection& c) { return CapturaPesaje::ValidaCaptura(c, 30, kHoy.addDays(-1), {}); }, true, {}},
        {"cantidad no numerica y pesaje: ambos mensajes",
         [](db::Connection& c) { return CapturaPesaje::ValidaCaptura(c, 30, kHoy, conSegundo(QStringLiteral("x"))); }, false,
         {kOtroPesaje, QStringLiteral("El valor del tratamiento dos no es válido")}},
        {"fila guardada de nuevo: su propio pesaje no cuenta",
         [](db::Connection& c) { return CapturaPesaje::ValidaFila(c, 30, kHoy, 41.0, true); }, true, {}},
        {"fila nueva del animal ya pesado", [](db::Connection& c) { return CapturaPesaje::ValidaFila(c, 30, kHoy, 41.0, false); },
         false, {kOtroPesaje}},
        {"sin peso", [](db::Connection& c) { return CapturaPesaje::ValidaFila(c, 50, kHoy, std::nullopt, false); }, false,
         {QStringLiteral("Debe capturar el peso para continuar.")}},
        {"peso cero de la bascula", [](db::Connection& c) { return CapturaPesaje::ValidaFila(c, 50, kHoy, 0.0, false); }, false,
         {QStringLiteral("El peso debe ser mayor a 0")}},
        {"peso negativo", [](db::Connection& c) { return CapturaPesaje::ValidaFila(c, 50, kHoy, -0.25, false); }, false,
         {QStringLiteral("El peso debe ser mayor a 0")}},
    };
    for (const Caso& c : casos) {
        // Without this clear, a refusal from one case would also appear in the list of the next.
        m_dialogos.limpiar();
        EXPECT_EQ(c.correr(*con()), c.pasa) << c.nombre;
        EXPECT_EQ(m_dialogos.textosMostrados(), c.mensajes) << c.nombre;
    }
}

TEST_F(CapturaProduccionTest, LaCondicionJuntaSusRechazosEnUnMensaje)
{
    TratamientosLector login;
    // A quantity of "0" is accepted here, while the empty quantity below is refused.
    EXPECT_TRUE(CapturaCondicion::ValidarCaptura(*con(), 50, kHoy, conSegundo(QStringLiteral("0")), login));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());

    EXPECT_FALSE(CapturaCondicion::ValidarCaptura(*con(), 30, kHoy, conSegundo(QString()), login));
    // One list entry holds both refusals, each ended by "\r\n", unlike the weighing check, which
    // shows one dialog per refusal.
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{kOtraCondicion + "\r\nEl valor del tratamiento dos no es válido\r\n"});

    // Row checks: a score, and no second score of the animal that day.
    m_dialogos.limpiar();
    EXPECT_FALSE(CapturaCondicion::ValidaFila(*con(), 50, kHoy, std::nullopt, false));
    EXPECT_FALSE(CapturaCondicion::ValidaFila(*con(), 30, kHoy, 3.5, false));
    EXPECT_TRUE(CapturaCondicion::ValidaFila(*con(), 30, kHoy, 3.5, true));
    // Three calls leave two texts, which shows that the stored-row call was accepted silently. The
    // outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(m_dialogos.textosMostrados(),
              (QStringList{QStringLiteral("Debe capturar la condición corporal para continuar."), kOtraCondicion}));
}

TEST_F(CapturaProduccionTest, ElLoginCanceladoRechazaCadaLecturaHastaQueSeAcepte)
{
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    TratamientosLector login;
    const QString kNoAutorizado = QStringLiteral("No está autorizado para registrar salidas de kárdex.\r\n");
    // Both passes reuse the same login object, so the second shows that a refused login is not
    // remembered as accepted. Animal 50 has no score, leaving the authorization text as the only
    // message.
    for (int lectura = 0; lectura < 2; ++lectura) {
        m_dialogos.limpiar();
        EXPECT_FALSE(CapturaCondicion::ValidarCaptura(*con(), 50, kHoy, {}, login));
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{kNoAutorizado});
    }
}

TEST_F(CapturaProduccionTest, LaFilaDeUnCorderoDestetadoRechazaElChip)
{
    EXPECT_TRUE(CapturaDestete::VerificarDesteteAnterior(*con(), 50));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    // A stored row left as it was counts its own weaning only.
    EXPECT_TRUE(CapturaDestete::VerificarDesteteAnterior(*con(), 40, true));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    // Same animal as the accepted call above, but without the third argument, so its stored
    // weaning now counts against it.
    EXPECT_FALSE(CapturaDestete::VerificarDesteteAnterior(*con(), 40));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{"El animal ya fué destetado anteriormente."});
}

}  // namespace
