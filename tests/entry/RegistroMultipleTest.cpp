// The multi-event save run over a farm file: every ticked frame checked
// first with all problems in one box, then every ticked frame written in
// one transaction; and the weighing and body-condition frames' rules.

#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/basDatos.h"
#include "entry/basRegistroMultiple.h"

#include <QDate>

using namespace fincaprueba;
using registromultiple::Marco;
using registromultiple::MarcosRegistro;

namespace {

constexpr qint32 kOveja = 10, kMacho = 11;
const QDate kHoy(2022, 6, 1);

class RegistroMultipleTest : public FincaRegistros {
protected:
    void SetUp() override
    {
        FincaRegistros::SetUp();
        animal(kOveja, true);
        animal(kMacho, false);
        sql(QStringLiteral("UPDATE Animales SET Nombre = 'Oveja1' WHERE IDAnimal = ?"), {kOveja});
        parto(kOveja, 1, QDate(2022, 1, 10));
        servicio(kOveja, QDate(2022, 3, 1));
        pesaje(kOveja, QDate(2022, 5, 1), 40);
        modulo = std::make_unique<basRegistroMultiple>(finca->conexion());
        modulo->IDAnimalActual = kOveja;
        modulo->NombreAnimalActual = QStringLiteral("Oveja1");
        modulo->RegistroPendiente = true;
        marcos.fecha = kHoy;
    }
    void TearDown() override
    {
        modulo.reset();
        FincaRegistros::TearDown();
    }
    QStringList cajas() const { return dialogos.textosMostrados(); }
    qint64 filasDelDia(const QString& tabla)
    {
        return cuenta(tabla, QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?"), {kOveja, db::dateText(marcos.fecha)});
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<basRegistroMultiple> modulo;
    MarcosRegistro marcos;
};

const QString kCabecera = QStringLiteral("Errores al grabar el animal OVEJA1\r\n\r\n");

TEST_F(RegistroMultipleTest, NoFrameTickedSavesNothingAndShowsTheSavedLine)
{
    const qint64 pesajes = cuenta(QStringLiteral("Pesajes"));
    EXPECT_TRUE(modulo->GrabarRegistro(marcos));
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(modulo->lblGrabar, QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_FALSE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDAnimalActual, 0);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes")), pesajes);
}

TEST_F(RegistroMultipleTest, NoAnimalGivesTheOneLineBoxWhateverIsTicked)
{
    modulo->IDAnimalActual = 0;
    modulo->NombreAnimalActual.clear();
    marcos.fecha = kHoy.addDays(1);
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("abc");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Errores al grabar el animal \r\n\r\nDebe seleccionar un animal para poder grabar.\r\n")});
    EXPECT_TRUE(modulo->MensajesValidacion.isEmpty());
}

TEST_F(RegistroMultipleTest, EveryProblemOfEveryTickedFrameInOneBox)
{
    marcos.fecha = kHoy.addDays(1);
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("abc");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("5.2");
    modulo->lblGrabar = QStringLiteral("anterior");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas(), QStringList{kCabecera + QStringLiteral("La fecha no puede ser posterior a la fecha actual\r\n"
                                                             "El valor del control de peso debe ser numérico\r\n"
                                                             "La Condición Corporal debe ser un valor entre 1 y 5.\r\n")});
    EXPECT_TRUE(modulo->lblGrabar.isEmpty());
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(marcos.kgs, QStringLiteral("abc")) << "a refused save keeps the window as typed";
}

TEST_F(RegistroMultipleTest, GainQuestionAnsweredNoRefusesWithoutABox)
{
    // 40 kg on 1 May, 90 kg on 1 June: 1.6 kg a day.
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("90");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("3");
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas()[0].startsWith(QStringLiteral("El último pesaje fue de 40 Kg, el ")));
    EXPECT_TRUE(cajas()[0].endsWith(QStringLiteral(" y la ganancia de peso fue superior a 1.5, es correcto?")));
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0);
    EXPECT_EQ(filasDelDia(QStringLiteral("CondicionCorporal")), 0);
    EXPECT_TRUE(modulo->RegistroPendiente);

    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 1);
}

TEST_F(RegistroMultipleTest, WeighingCases)
{
    struct Caso {
        const char* kgs;
        bool mismoDia;  // a weighing already on the date
        QString lineas;
        int preguntas;
    };
    const std::vector<Caso> casos{
        {"", false, QStringLiteral("Debe capturar el peso para continuar.\r\n"), 0},
        {"", true,
         QStringLiteral("Debe capturar el peso para continuar.\r\n"
                        "El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"),
         0},
        {"abc", false, QStringLiteral("El valor del control de peso debe ser numérico\r\n"), 0},
        {"0", false, QStringLiteral("Debe capturar un dato diferente en el control de peso\r\n"), 0},
        {"0.0", false, QStringLiteral("El peso debe ser mayor a 0\r\n"), 0},
        {"-3", false, QStringLiteral("El peso debe ser mayor a 0\r\n"), 0},
        {"86.5", false, {}, 0},  // exactly 1.5 a day asks nothing
        {"86.6", false, {}, 1},
        {"30", false, {}, 0},  // a loss asks nothing
        {"45", true, QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.kgs);
        dialogos.limpiar();
        sql(QStringLiteral("DELETE FROM Pesajes WHERE substr(Fecha, 1, 10) = '2022-06-01'"));
        if (c.mismoDia)
            pesaje(kOveja, kHoy, 41);
        MarcosRegistro m;
        m.fecha = kHoy;
        m.kgs = QString::fromUtf8(c.kgs);
        dialogos.encolarRespuesta(Dialogos::vbYes);
        const bool pasa = modulo->ValidarControlPeso(QStringLiteral("Oveja1"), kOveja, kHoy, m);
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(pasa, c.lineas.isEmpty());
        EXPECT_EQ(int(dialogos.mensajes().size()), c.preguntas);
        modulo->MensajesValidacion.clear();
    }
}

TEST_F(RegistroMultipleTest, NoEarlierWeighingAsksNoGainQuestion)
{
    sql(QStringLiteral("UPDATE Pesajes SET Peso = 0"));
    MarcosRegistro m;
    m.kgs = QStringLiteral("300");
    EXPECT_TRUE(modulo->ValidarControlPeso(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(RegistroMultipleTest, BodyConditionCases)
{
    struct Caso {
        const char* texto;
        const char* queda;  // the box after the check
        QString lineas;
    };
    const std::vector<Caso> casos{
        {"  ", "  ", QStringLiteral("Debe capturar la condición corporal para continuar.\r\n")},
        {"x", "x", QStringLiteral("La condición corporal debe ser un valor numérico\r\n")},
        {"5.2", "5.2", QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5.\r\n")},
        {"0.5", "0.5", QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5.\r\n")},
        {"1", "1", {}},
        {"5", "5", {}},
        {"3.3", "3.25", {}},
        {"3.4", "3.5", {}},
        {"3.125", "3.25", {}},
        {"3.999", "4", {}},
        {"4.99", "5", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        MarcosRegistro m;
        m.condCorporal = QString::fromUtf8(c.texto);
        EXPECT_EQ(modulo->ValidarCondicionCorporal(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(m.condCorporal, QString::fromUtf8(c.queda));
        modulo->MensajesValidacion.clear();
    }
}

TEST_F(RegistroMultipleTest, WeighingAndConditionSavedAndTheirFramesCleared)
{
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("45.5");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("3.3");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-06-01'"), {kOveja})
                  .toDouble(),
              45.5);
    EXPECT_EQ(uno(QStringLiteral("SELECT Condicion FROM Pesajes WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-06-01'"),
                  {kOveja})
                  .toDouble(),
              0.0);
    EXPECT_EQ(uno(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = "
                                 "'2022-06-01'"),
                  {kOveja})
                  .toDouble(),
              3.25);
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-06-01'"),
                     {kOveja})
                     .toString()
                     .isEmpty());
    EXPECT_TRUE(marcos.kgs.isEmpty());
    EXPECT_TRUE(marcos.condCorporal.isEmpty());
    EXPECT_TRUE(marcos.activo(Marco::ControlPeso)) << "the check boxes stay ticked for the next animal";

    // The same day again: both refused in one box.
    modulo->IDAnimalActual = kOveja;
    marcos.kgs = QStringLiteral("46");
    marcos.condCorporal = QStringLiteral("3");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas().last(), kCabecera + QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"
                                                        "El animal tiene otra condición corporal registrada en la fecha "
                                                        "seleccionada.\r\n"));
}

TEST_F(RegistroMultipleTest, AFailedWriteRollsBackTheWholeRunAndKeepsTheAnimalPending)
{
    sql(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON CondicionCorporal BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("45");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("3");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0) << "the weighing written before the failure is rolled back";
    EXPECT_EQ(filasDelDia(QStringLiteral("CondicionCorporal")), 0);
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas()[0].startsWith(QStringLiteral("El animal Oveja1 no fue grabado: ")));
    EXPECT_TRUE(modulo->lblGrabar.isEmpty());
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_EQ(marcos.kgs, QStringLiteral("45"));
    EXPECT_EQ(uno(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(RegistroMultipleTest, PreloadCountsTheLastServiceOnOrBeforeTheDate)
{
    struct Caso {
        const char* que;
        std::function<void()> preparar;
        QDate fecha;
        int dias;
        bool primero;
    };
    const std::vector<Caso> casos{
        {"service after the calving", [] {}, kHoy, 92, true},
        {"a later service is not counted", [&] { servicio(kOveja, QDate(2022, 7, 1)); }, kHoy, 92, true},
        {"no service since the calving", [&] { sql(QStringLiteral("DELETE FROM CaloresServicios")); }, kHoy, 0, false},
        {"no calving, an old service", [&] {
             sql(QStringLiteral("DELETE FROM Partos WHERE IDParto > 0"));
             servicio(kOveja, QDate(2021, 12, 1));
         },
         kHoy, 182, true},
        {"nothing at all", [&] { sql(QStringLiteral("DELETE FROM CaloresServicios")); }, kHoy, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.preparar();
        const auto p = modulo->PrecargarInformacion(kOveja, c.fecha);
        EXPECT_EQ(p.diasGestacion, c.dias);
        EXPECT_EQ(p.estimadoPorPrimero, c.primero);
    }
}

TEST_F(RegistroMultipleTest, LookUpFillsThePanelAndRefusesAnAbsentAnimal)
{
    const auto lista = modulo->LeeIdentificaciones();
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].texto, QStringLiteral("       (Nuevo)"));
    EXPECT_EQ(lista[0].id, 0);
    EXPECT_EQ(lista[2].texto, QStringLiteral("Oveja1"));

    modulo->IDAnimalActual = -1;
    modulo->RegistroPendiente = false;
    registromultiple::PanelAnimal panel;
    ASSERT_TRUE(modulo->ObtenerAnimal(kOveja, panel));
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_EQ(modulo->NombreAnimalActual, QStringLiteral("Oveja1"));
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDPartoActual, 1);
    EXPECT_EQ(panel.noParto, QStringLiteral("1"));
    EXPECT_EQ(panel.fechaUltParto, QStringLiteral("10/01/2022"));
    EXPECT_EQ(panel.fechaUltServicio, QStringLiteral("01/03/2022"));
    EXPECT_EQ(panel.ultPesaje, QStringLiteral("40.0"));
    EXPECT_EQ(panel.fechaUltPesaje, QStringLiteral("01/05/2022"));

    registromultiple::PanelAnimal macho;
    ASSERT_TRUE(modulo->ObtenerAnimal(kMacho, macho));
    EXPECT_EQ(macho.diasAbiertos, QStringLiteral("-1"));
    EXPECT_TRUE(macho.noParto.isEmpty());
    EXPECT_EQ(modulo->IDPartoActual, 0);

    sql(QStringLiteral("UPDATE Animales SET Presente = 0 WHERE IDAnimal = ?"), {kOveja});
    EXPECT_FALSE(modulo->ObtenerAnimal(kOveja, macho));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                           "El animal Oveja1 no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.")});
    EXPECT_FALSE(modulo->RegistroPendiente);
    EXPECT_TRUE(macho.noParto.isEmpty()) << "the panel is left as it was";
    EXPECT_EQ(modulo->LeeIdentificaciones().size(), 2u);
}

TEST_F(RegistroMultipleTest, UnknownChipOffersTheAssignment)
{
    registromultiple::PanelAnimal panel;
    modulo->RegistroPendiente = true;
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(modulo->ObtenerAnimalChip(QStringLiteral("982000123456789\r\n"), panel));
    EXPECT_FALSE(modulo->RegistroPendiente);
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas()[0].endsWith(QStringLiteral(" no se encuentra registrado. ¿Desea asignar este microchip a algún animal de la finca?.")));

    // Yes, and the assignment gives the chip to Oveja1: loaded by the same chip.
    modulo->asignarMicrochip = [this](const QString& chip) {
        sql(QStringLiteral("UPDATE Animales SET NumeroMicrochip = ? WHERE IDAnimal = ?"), {basDatos::FormatearCodigoChip(chip), kOveja});
        return kOveja;
    };
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(modulo->ObtenerAnimalChip(QStringLiteral("982000123456789"), panel));
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_TRUE(modulo->RegistroPendiente);

    // Not assigned: the message, nothing loaded.
    modulo->asignarMicrochip = [](const QString&) { return 0; };
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_FALSE(modulo->ObtenerAnimalChip(QStringLiteral("982000000000001"), panel));
    EXPECT_EQ(cajas().last(), QStringLiteral("No se pudo asignar el microchip. Intente leer de nuevo el microchip."));
}

TEST(RegistroMultipleGanancia, GainShownBesideTheWeight)
{
    const QDate hoy(2022, 6, 1);
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("50"), QStringLiteral("40"), QDate(2022, 5, 22), hoy),
              std::optional<QString>(QStringLiteral("1.0")));
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("41"), QStringLiteral("40"), QDate(2022, 5, 29), hoy),
              std::optional<QString>(QStringLiteral("0.33")));
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("50"), QString(), QDate(), hoy), std::nullopt);
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("x"), QStringLiteral("40"), QDate(2022, 5, 22), hoy), std::nullopt);
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("50"), QStringLiteral("40"), hoy, hoy), std::nullopt);
}

}  // namespace
