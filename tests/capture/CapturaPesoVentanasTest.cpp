// The chute windows that weigh, score and wean, over the capture grid frame:
// the reader on port 7 and the scale on port 8, both pseudo-terminals.

#include "CapturaGridPrueba.h"

#include "support/LecturaRechazada.h"

#include "capture/frmMicrochipCondicionCorporal.h"
#include "capture/frmMicrochipDestetes.h"
#include "capture/frmMicrochipPesajes.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/grid/DataGridColumn.h"

#include <QComboBox>
#include <QFocusEvent>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>

using namespace capturagrid;

namespace {

const QDate kHoy(2024, 7, 28);

// Lambs of Lucera (30): Copo (70, chip ...007) and Pompa (71, ...008);
// Suelto (72, ...009) has no dam, Cero (73, ...010) dam 0; Viejo (74,
// ...011) was weaned. Treatment Ivermectina (1).
class CapturaPesoVentanasTest : public CapturaGridTest {
protected:
    void SetUp() override
    {
        CapturaGridTest::SetUp();
        ASSERT_TRUE(PuertosSerie::AsignarRuta(8, bascula.ruta()));
        parametro(QStringLiteral("PuertoBascula"), QStringLiteral("8"));
        animal(70, "Copo", false, "982 000000000007");
        animal(71, "Pompa", true, "982 000000000008");
        animal(72, "Suelto", false, "982 000000000009");
        animal(73, "Cero", false, "982 000000000010");
        animal(74, "Viejo", false, "982 000000000011");
        sql("UPDATE Animales SET IDMadre = 30, idTipoDestete = 2 WHERE IDAnimal IN (70, 71)");
        sql("UPDATE Animales SET IDMadre = NULL WHERE IDAnimal = 72");
        sql("UPDATE Animales SET IDMadre = 0 WHERE IDAnimal = 73");
        sql("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (74, '2024-06-01')");
        sql("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (1, 'Ivermectina', -1)");
        sql("DELETE FROM TipoDestete");
        sql("INSERT INTO TipoDestete (idTipoDestete, TipoDestete) VALUES (1, 'Precoz'), (2, 'Tardío')");
        m_dialogos.limpiar();
    }
    void TearDown() override
    {
        PuertosSerie::AsignarRuta(8, QString());
        CapturaGridTest::TearDown();
    }
    static void elegirTratamiento(MarcoTratamientosCaptura* m, int slot, const QString& texto, const QString& cantidad)
    {
        QComboBox* c = m->cboTrata(slot);
        c->setCurrentIndex(c->findText(texto));
        emit c->activated(c->currentIndex());
        m->txtValor(slot)->setText(cantidad);
    }

    SimuladorLector bascula;
};

enum class Ventana { Pesajes, Condicion, Destetes };

TEST_F(CapturaPesoVentanasTest, LoQueEnviaElLectorDaUnaFilaONingunaEnCadaVentana)
{
    struct Caso {
        const char* nombre;
        QByteArray linea;
        int filas;
        QStringList mensajes;
        // The line end follows on its own: the weighing and body-condition
        // windows take the code again and refuse the row it started; the
        // weaning window drops it.
        bool finSuelto = false;
    };
    const QStringList kRepetido[] = {{QStringLiteral("Debe capturar el peso para continuar.")},
                                     {QStringLiteral("Debe capturar la condición corporal para continuar.")},
                                     {}};
    const std::vector<Caso> casos = {
        {"hembra", "982000000000001\r\n", 1, {}},
        {"fin de linea suelto", "982000000000001", 1, {}, true},
        {"macho", "982000000000005\r\n", 1, {}},
        // Fifteen characters are a code: a quote in it is looked up as text.
        {"con comilla", "12345678901234'\r\n", 0,
         {QStringLiteral("El animal con microchip 123 45678901234' no se encuentra registrado. Presione Aceptar para seleccionar otra orejera.")}},
        {"chip de nadie", "982000000000099\r\n", 0,
         {QStringLiteral("El animal con microchip 982 000000000099 no se encuentra registrado. Presione Aceptar para seleccionar otra orejera.")}},
        {"fuera de la finca", "982000000000006\r\n", 0,
         {QStringLiteral("El animal Ida no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.")}},
    };
    const qint64 antes = escritos();
    for (Ventana v : {Ventana::Pesajes, Ventana::Condicion, Ventana::Destetes}) {
        for (const Caso& c : casos) {
            MarcoCapturaGrid* w = v == Ventana::Pesajes     ? static_cast<MarcoCapturaGrid*>(abrir<frmMicrochipPesajes>())
                                  : v == Ventana::Condicion ? static_cast<MarcoCapturaGrid*>(abrir<frmMicrochipCondicionCorporal>())
                                                            : static_cast<MarcoCapturaGrid*>(abrir<frmMicrochipDestetes>());
            m_dialogos.limpiar();
            sim.Enviar(c.linea);
            if (c.finSuelto)
                sim.Enviar("\r\n", 200);
            EXPECT_EQ(filas(w), c.filas) << c.nombre << int(v);
            EXPECT_EQ(mostrados(), c.finSuelto ? kRepetido[int(v)] : c.mensajes) << c.nombre << int(v);
            delete w;
        }
    }
    EXPECT_EQ(escritos(), antes);
}

TEST_F(CapturaPesoVentanasTest, PesajeLaBasculaLlenaElPesoYElSiguienteChipGrabaLaFila)
{
    auto* w = abrir<frmMicrochipPesajes>();
    ASSERT_TRUE(w->bascula().abierta());
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    DataGrid& g = *w->grdDatos();

    // No animal in the row: a reading goes nowhere.
    bascula.Enviar("12\r\n");
    EXPECT_EQ(filas(w), 0);

    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colChip).toString(), "982 000000000001");
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colFecha).toDate(), kHoy);
    struct Caso {
        QList<QByteArray> piezas;
        QString peso;
        QString estado;
    };
    const std::vector<Caso> casos = {
        {{"1,250.5\r\n"}, "1250.5", {}},
        {{"30 kg\r\n"}, "1250.5", {}},  // no number: nothing written, nothing said
        {{"31.", "0\r\n"}, "31", {}},
    };
    for (const Caso& c : casos) {
        w->lblEstado()->clear();
        for (const QByteArray& p : c.piezas)
            bascula.Enviar(p);
        EXPECT_EQ(g.cellValue(0, frmMicrochipPesajes::colPeso).toString(), c.peso);
        EXPECT_EQ(w->lblEstado()->text(), c.estado);
    }
    // The next tag writes the weighing as the scale gave it, unasked.
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(uno("SELECT IDAnimal || '/' || date(Fecha) || '/' || Peso FROM Pesajes").toString(), "30/2024-07-28/31.0");
    EXPECT_EQ(filas(w), 2);
    EXPECT_EQ(celda(w, 1, 0).toLongLong(), 31);

    // A scale reading of 0 cannot be written.
    bascula.Enviar("0\r\n");
    m_dialogos.limpiar();
    sim.Enviar("982000000000005\r\n");
    EXPECT_EQ(mostrados(), QStringList{"El peso debe ser mayor a 0"});
    EXPECT_EQ(cuenta("Pesajes"), 1);

    // The scale lost: nothing said, the weight is typed.
    m_dialogos.limpiar();
    bascula.Apagar();
    ASSERT_TRUE(SimuladorLector::EsperarA([&] { return !w->bascula().abierta(); }));
    EXPECT_EQ(w->lblEstado()->text(), QString());
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    ASSERT_TRUE(g.typeText(1, frmMicrochipPesajes::colPeso, QStringLiteral("42.5")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 31 AND Peso = 42.5"), 1);

    // The days and the gain are the window's: nobody types in them, and
    // their headings keep the grid's own alignment.
    for (int c : {int(frmMicrochipPesajes::colDias), int(frmMicrochipPesajes::colGanancia)}) {
        EXPECT_TRUE(g.Columns()[c].Locked()) << c;
        EXPECT_FALSE(g.typeText(1, c, QStringLiteral("7"))) << c;
        EXPECT_EQ(g.Columns()[c].HeadAlignment(), DataGridColumn(nullptr).HeadAlignment()) << c;
    }
    for (int c = frmMicrochipPesajes::colAnimal; c <= frmMicrochipPesajes::colPeso; ++c)
        EXPECT_EQ(g.Columns()[c].HeadAlignment(), dbgCenter) << c;
}

// The same tag twice: the row in hand is written and a second one started.
TEST_F(CapturaPesoVentanasTest, PesajeElMismoChipDosVecesGrabaLaFilaYAbreOtra)
{
    auto* w = abrir<frmMicrochipPesajes>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    DataGrid& g = *w->grdDatos();
    ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("40")));
    ASSERT_TRUE(g.leaveCell());
    sim.Enviar("982000000000001\r\n");
    EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 30 AND Peso = 40"), 1);
    EXPECT_EQ(filas(w), 2);
    EXPECT_EQ(celda(w, 1, 0).toLongLong(), 30);
}

// A code whose line end arrives on its own is handed over twice: the second
// time the row it started is written first, and its check refuses it.
TEST_F(CapturaPesoVentanasTest, PesajeElFinDeLineaSueltoRepiteElCodigoYLaFilaLoRechaza)
{
    auto* w = abrir<frmMicrochipPesajes>();
    sim.Enviar("982000000000001");
    ASSERT_EQ(filas(w), 1);
    m_dialogos.limpiar();
    sim.Enviar("\r\n", 200);
    EXPECT_EQ(mostrados(), QStringList{"Debe capturar el peso para continuar."});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(cuenta("Pesajes"), 0);
}

TEST_F(CapturaPesoVentanasTest, PesajeUnDuplicadoPorChipNoColocaNiTrataYUnaFilaSinPesoSeQueda)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (31, '2024-07-27', 20)");
    auto* w = abrir<frmMicrochipPesajes>();
    elegirTratamiento(w->marcoTratamientos(), 1, QStringLiteral("Ivermectina"), QStringLiteral("2"));
    w->dpFecha()->setDate(kHoy.addDays(-1));
    // The chip step checks the row in hand, not the chip's animal: with no
    // row yet, an animal weighed on the day is placed and treated.
    sim.Enviar("982000000000002\r\n");
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(cuenta("PreventivaAplicada", "IDAnimal = 31"), 1);
    // The next chip finds that row already weighed on its date: refused,
    // nothing placed nor treated.
    sim.Enviar("982000000000001\r\n");
    EXPECT_EQ(mostrados(), QStringList{"El animal tiene otro pesaje registrado en la fecha seleccionada."});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(cuenta("PreventivaAplicada", "IDAnimal = 30"), 0);
    w->grdDatos()->cancelEdit();
    w->grdDatos()->cancelEdit();
    sql("DELETE FROM PreventivaAplicada");
    ASSERT_EQ(filas(w), 0);

    // A read animal gets its treatment on its row's date, before its weight.
    w->dpFecha()->setDate(kHoy);
    m_dialogos.limpiar();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(uno("SELECT IDAnimal || '/' || date(Fecha) || '/' || Valor FROM PreventivaAplicada").toString(), "30/2024-07-28/2");
    // No weight: the next tag is refused with the row kept.
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{"Debe capturar el peso para continuar."});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(cuenta("Pesajes"), 1);
}

// The days since the animal's last weighing (a weighing of 0 passed over)
// show as soon as the chip places it; the gain waits for the weight.
TEST_F(CapturaPesoVentanasTest, PesajeLosDiasDesdeElUltimoPesajeSeVenAntesDelPeso)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-18', 25), (30, '2024-07-25', 0)");
    auto* w = abrir<frmMicrochipPesajes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colDias).toString(), "10");
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colGanancia).toString(), QString());
    ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("30")));
    ASSERT_TRUE(g.leaveCell());
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colDias).toString(), "10");
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colGanancia).toString(), ".5");
}

// The weight's read of the last weighing that fails is told under the
// weighing window's name, not the entry grid's.
TEST_F(CapturaPesoVentanasTest, PesajeUnPesajePrevioQueFallaSeDiceConElNombreDeLaVentana)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-18', 25)");
    auto* w = abrir<frmMicrochipPesajes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    m_dialogos.limpiar();
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Pesajes"));
        ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("30")));
        g.leaveCell();
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipPesajes.ValidaProduccion")});
    // At the check's fourth step, the previous weighing's read.
    EXPECT_EQ(uno("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(), 4);
}

// Going on past that failed read counts the gain check as failed: the
// weight is refused; a retry that reads it takes the weight.
TEST_F(CapturaPesoVentanasTest, PesajeSeguirTrasUnPesajePrevioQueFallaRechazaElPeso)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-18', 25)");
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbRetry)}) {
        SCOPED_TRACE(respuesta);
        auto* w = abrir<frmMicrochipPesajes>();
        DataGrid& g = *w->grdDatos();
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(filas(w), 1);
        m_dialogos.limpiar();
        bool tomado = false;
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Pesajes"));
            m_dialogos.encolarRespuesta(respuesta);
            ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("30")));
            tomado = g.leaveCell();
        }
        EXPECT_EQ(tomado, respuesta == Dialogos::vbRetry);
        EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colPeso).toDouble() == 30, respuesta == Dialogos::vbRetry);
        g.cancelEdit();
        g.cancelEdit();
        delete w;
    }
}

// Leaving the weighing grid rebinds it: a weighing written meanwhile by
// another window shows in the rows' days and gain.
TEST_F(CapturaPesoVentanasTest, PesajeDejarLaRejillaLaVuelveALeer)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-18', 25)");
    auto* w = abrir<frmMicrochipPesajes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("30")));
    ASSERT_TRUE(g.leaveCell());
    g.Update();
    ASSERT_EQ(cuenta("Pesajes", "Peso = 30"), 1);
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colDias).toString(), "10");
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-26', 28)");
    g.loseFocus();
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colDias).toString(), "2");
    EXPECT_EQ(celda(w, 0, frmMicrochipPesajes::colGanancia).toString(), "1.");
}

TEST_F(CapturaPesoVentanasTest, CondicionUnaFilaSinNotaRetieneElChipYUnaReLecturaDelDiaSeRechaza)
{
    auto* w = abrir<frmMicrochipCondicionCorporal>();
    DataGrid& g = *w->grdDatos();
    // The picker yesterday: the read row, its exit and its treatment row are today's.
    w->dpFecha()->setDate(kHoy.addDays(-1));
    elegirTratamiento(w->marcoTratamientos(), 1, QStringLiteral("Ivermectina"), QStringLiteral("1.5"));
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, frmMicrochipCondicionCorporal::colFecha).toDate(), kHoy);
    EXPECT_EQ(g.Col(), int(frmMicrochipCondicionCorporal::colCondicion));
    EXPECT_EQ(uno("SELECT date(Fecha) || '/' || Valor FROM PreventivaAplicada WHERE IDAnimal = 30").toString(), "2024-07-28/1.5");

    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{"Debe capturar la condición corporal para continuar."});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(cuenta("PreventivaAplicada"), 1);

    struct Caso {
        QString texto;
        QString mensaje;
        QVariant queda;
    };
    const std::vector<Caso> casos = {
        {"0.9", "La Condición Corporal debe ser un valor entre 1 y 5.", {}},
        {"5.1", "La Condición Corporal debe ser un valor entre 1 y 5.", {}},
        {"2.125", {}, 2.25},
        {"4.9", {}, 5.0},
        {"2.3", {}, 2.25},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        ASSERT_TRUE(g.typeText(0, frmMicrochipCondicionCorporal::colCondicion, c.texto));
        g.leaveCell();
        EXPECT_EQ(mostrados(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.texto.toStdString();
        if (c.queda.isValid())
            EXPECT_DOUBLE_EQ(g.cellValue(0, frmMicrochipCondicionCorporal::colCondicion).toDouble(), c.queda.toDouble());
        else
            g.leaveCell();
    }
    m_dialogos.limpiar();
    ASSERT_TRUE(g.typeText(0, frmMicrochipCondicionCorporal::colFecha, QStringLiteral("29/07/2024")));
    g.leaveCell();
    EXPECT_EQ(mostrados(), QStringList{"La fecha no puede ser mayor a hoy."});

    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(uno("SELECT IDAnimal || '/' || date(Fecha) || '/' || Condicion FROM CondicionCorporal").toString(), "30/2024-07-28/2.25");
    ASSERT_EQ(filas(w), 2);
    ASSERT_TRUE(g.typeText(1, frmMicrochipCondicionCorporal::colCondicion, QStringLiteral("3")));
    g.leaveCell();

    // Lucera again the same day: the row in hand is committed and hers
    // started, with its treatment; the next chip's check reads that row,
    // whose animal has a score that day, and is refused.
    m_dialogos.limpiar();
    sim.Enviar("982000000000001\r\n");
    EXPECT_EQ(mostrados(), QStringList{});
    EXPECT_EQ(filas(w), 3);
    EXPECT_EQ(cuenta("PreventivaAplicada"), 3);
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{"El animal tiene otra condición corporal registrada en la fecha seleccionada.\r\n"});
    EXPECT_EQ(filas(w), 3);
    EXPECT_EQ(cuenta("PreventivaAplicada"), 3);
}

// A row already written and left as it was does not refuse the next chip;
// the same tag twice: the row in hand is written and a second one started.
TEST_F(CapturaPesoVentanasTest, CondicionElMismoChipDosVecesGrabaLaFilaYAbreOtra)
{
    auto* w = abrir<frmMicrochipCondicionCorporal>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    DataGrid& g = *w->grdDatos();
    ASSERT_TRUE(g.typeText(0, frmMicrochipCondicionCorporal::colCondicion, QStringLiteral("3")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(cuenta("CondicionCorporal", "IDAnimal = 30 AND Condicion = 3"), 1);
    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{});
    ASSERT_EQ(filas(w), 2);
    EXPECT_EQ(celda(w, 1, 0).toLongLong(), 31);
    ASSERT_TRUE(g.typeText(1, frmMicrochipCondicionCorporal::colCondicion, QStringLiteral("4")));
    ASSERT_TRUE(g.leaveCell());
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{});
    EXPECT_EQ(cuenta("CondicionCorporal", "IDAnimal = 31 AND Condicion = 4"), 1);
    EXPECT_EQ(filas(w), 3);
    EXPECT_EQ(celda(w, 2, 0).toLongLong(), 31);
}

TEST_F(CapturaPesoVentanasTest, PesajeUnaFilaTecleadaDeUnAnimalYaPesadoSeRechazaYLaGuardadaSeReconfirma)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (31, '2024-07-28', 20)");
    auto* w = abrir<frmMicrochipPesajes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000001\r\n");
    ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("33")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.Update());
    // The saved row committed again is not another weighing of Lucera.
    ASSERT_TRUE(g.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("34")));
    ASSERT_TRUE(g.leaveCell());
    EXPECT_TRUE(g.Update()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(uno("SELECT group_concat(Peso) FROM Pesajes WHERE IDAnimal = 30").toDouble(), 34);

    // Rosa picked by hand, weighed already today: refused when the row is written.
    m_dialogos.limpiar();
    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(elegir(w, frmMicrochipPesajes::colAnimal, 31));
    ASSERT_TRUE(g.typeText(g.Row(), frmMicrochipPesajes::colPeso, QStringLiteral("21")));
    ASSERT_TRUE(g.leaveCell());
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{"El animal tiene otro pesaje registrado en la fecha seleccionada."});
    EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 31"), 1);
}

// The weighing's animal and the weaning's lamb come from their lists: a name
// typed in full, as the list spells it, is refused by the cell check; the
// same name picked passes.
TEST_F(CapturaPesoVentanasTest, UnAnimalTecleadoSeRechazaYElElegidoPasa)
{
    const auto tecleado = [this](MarcoCapturaGrid* v) {
        DataGrid& d = *v->grdDatos();
        m_dialogos.limpiar();
        ASSERT_TRUE(d.addNew());
        ASSERT_TRUE(d.typeText(d.Row(), 0, QStringLiteral("Rosa")));
        EXPECT_FALSE(d.leaveCell());
        EXPECT_EQ(mostrados(), QStringList{"Debe seleccionar un registro de la lista desplegable."}) << v->objectName().toStdString();
        d.cancelEdit();
    };
    auto* destetes = abrir<frmMicrochipDestetes>();
    tecleado(destetes);
    EXPECT_EQ(cuenta("Destetes", "IDAnimal = 31"), 0);
    delete destetes;
    auto* w = abrir<frmMicrochipPesajes>();
    tecleado(w);
    DataGrid& g = *w->grdDatos();
    m_dialogos.limpiar();
    ASSERT_TRUE(elegir(w, frmMicrochipPesajes::colAnimal, 31));
    ASSERT_TRUE(g.typeText(g.Row(), frmMicrochipPesajes::colPeso, QStringLiteral("21")));
    ASSERT_TRUE(g.leaveCell());
    EXPECT_TRUE(g.Update()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 31"), 1);
}

// The picker dates the supply exits; the score row and its treatment keep
// the read's day.
TEST_F(CapturaPesoVentanasTest, CondicionLaSalidaDeKardexLlevaLaFechaDelSelectorYElTratamientoLaDeLaFila)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    sql("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Ivermectina')");
    sql("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2024-07-01', 50, 20)");
    auto* w = abrir<frmMicrochipCondicionCorporal>();
    w->dpFecha()->setDate(kHoy.addDays(-1));
    elegirTratamiento(w->marcoTratamientos(), 1, QStringLiteral("Ivermectina"), QStringLiteral("2"));
    sim.Enviar("982000000000001\r\n");
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(uno("SELECT date(Fecha) || '/' || Cantidad || '/' || IDAnimal FROM SalidasKardex").toString(), "2024-07-27/2.0/30");
    EXPECT_EQ(uno("SELECT date(Fecha) FROM PreventivaAplicada").toString(), "2024-07-28");
}

TEST_F(CapturaPesoVentanasTest, CondicionUnTratamientoEscritoSeCreaAlDejarLaLista)
{
    auto* w = abrir<frmMicrochipCondicionCorporal>();
    MarcoTratamientosCaptura* m = w->marcoTratamientos();
    EXPECT_FALSE(m->cboTrata(2)->isEnabled());
    struct Caso {
        const char* texto;
        int respuesta;
        qint64 tratamientos; // rows of ListaPreventiva afterwards
        qint64 insumos;      // ListaElementos rows of the text
        bool elegido;
    };
    for (const Caso& c : {Caso{"Vitamina B", Dialogos::vbCancel, 1, 0, false}, Caso{"Vitamina B", Dialogos::vbNo, 2, 1, true},
                          // A name the list has, typed and not picked, is a new one too.
                          Caso{"vitamina b", Dialogos::vbYes, 3, 1, true}, Caso{"Vitamina B ", Dialogos::vbYes, 4, 1, true}}) {
        m_dialogos.limpiar();
        if (c.respuesta)
            m_dialogos.encolarRespuesta(c.respuesta);
        QComboBox* t = m->cboTrata(1);
        t->setCurrentIndex(-1);
        t->setEditText(QString::fromLatin1(c.texto));
        QFocusEvent fuera(QEvent::FocusOut);
        QCoreApplication::sendEvent(t, &fuera);
        EXPECT_EQ(mostrados().size(), c.respuesta ? 1 : 0) << c.texto << c.respuesta;
        EXPECT_EQ(cuenta("ListaPreventiva"), c.tratamientos) << c.respuesta;
        EXPECT_EQ(finca->contar(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Vitamina B'")), c.insumos);
        EXPECT_EQ(m->Tratamientos()[0].idPreventiva != 0, c.elegido) << c.texto << c.respuesta;
        if (c.respuesta) {
            EXPECT_EQ(finca->contar(QStringLiteral("ListaPreventiva"),
                                    QStringLiteral("DescripcionTratamiento = '%1' COLLATE BINARY").arg(QString::fromLatin1(c.texto))),
                      c.respuesta == Dialogos::vbCancel ? 0 : 1)
                << c.texto;
        }
        if (c.elegido) {
            EXPECT_EQ(m->txtValor(1)->text(), "0");
            EXPECT_TRUE(m->cboTrata(2)->isEnabled());
        }
    }
}

TEST_F(CapturaPesoVentanasTest, CondicionElLoginCanceladoRechazaCadaChip)
{
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    auto* w = abrir<frmMicrochipCondicionCorporal>();
    for (const char* chip : {"982000000000001\r\n", "982000000000002\r\n"}) {
        m_dialogos.limpiar();
        sim.Enviar(chip);
        EXPECT_EQ(mostrados(), QStringList{"No está autorizado para registrar salidas de kárdex.\r\n"});
    }
    EXPECT_EQ(filas(w), 0);
}

TEST_F(CapturaPesoVentanasTest, DesteteLasCeldasDeLaMadreSiguenASuMadre)
{
    struct Caso {
        const char* chip;
        bool secarAbierta;
    };
    for (const Caso& c : {Caso{"982000000000009\r\n", false}, Caso{"982000000000010\r\n", false}, Caso{"982000000000007\r\n", true}}) {
        auto* v = abrir<frmMicrochipDestetes>();
        sim.Enviar(c.chip);
        ASSERT_EQ(filas(v), 1) << c.chip;
        DataGrid& h = *v->grdDatos();
        EXPECT_EQ(!h.Columns()[frmMicrochipDestetes::colSecarMadre].Locked(), c.secarAbierta) << c.chip;
        EXPECT_TRUE(h.Columns()[frmMicrochipDestetes::colCondicionMadre].Locked()) << c.chip;
        EXPECT_TRUE(h.Columns()[frmMicrochipDestetes::colLitrosMadre].Locked()) << c.chip;
        EXPECT_EQ(h.cellValue(0, frmMicrochipDestetes::colIDMadre).toLongLong(), c.secarAbierta ? 30 : 0) << c.chip;
        delete v;
    }
}

// A stored weaning of a lamb recorded without dam (number 0) reads her
// drying-off as none: "No", as for a dam without one that day.
TEST_F(CapturaPesoVentanasTest, DesteteGuardadoDeUnCorderoSinMadreDiceNoASecarla)
{
    auto* w = abrir<frmMicrochipDestetes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000010\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(g.Update());
    ASSERT_EQ(cuenta("Destetes", "IDAnimal = 73"), 1);
    g.ReBind();
    EXPECT_EQ(g.cellText(0, frmMicrochipDestetes::colSecarMadre), QStringLiteral("No"));
    EXPECT_EQ(g.cellText(0, frmMicrochipDestetes::colCondicionMadre), QString());
    EXPECT_EQ(g.cellText(0, frmMicrochipDestetes::colLitrosMadre), QString());
}

// A weaning the file refuses is told: in silence the row would look saved.
TEST_F(CapturaPesoVentanasTest, DesteteQueElArchivoRechazaSeDice)
{
    sql("CREATE TEMP TRIGGER rechaza BEFORE INSERT ON Destetes BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    auto* w = abrir<frmMicrochipDestetes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000009\r\n");
    ASSERT_EQ(filas(w), 1);
    m_dialogos.limpiar();
    ASSERT_TRUE(g.typeText(0, frmMicrochipDestetes::colPeso, QStringLiteral("12")));
    g.leaveCell();
    g.Update();
    EXPECT_FALSE(mostrados().isEmpty());
    EXPECT_EQ(cuenta("Destetes", "IDAnimal <> 74"), 0);
    sql("DROP TRIGGER rechaza");
}

TEST_F(CapturaPesoVentanasTest, DesteteSecarLaMadreEscribeSusTresRegistrosUnaVez)
{
    auto* w = abrir<frmMicrochipDestetes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000007\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(elegir(w, frmMicrochipDestetes::colSecarMadre, 1));
    EXPECT_FALSE(g.Columns()[frmMicrochipDestetes::colCondicionMadre].Locked());
    struct Caso {
        int col;
        const char* texto;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {frmMicrochipDestetes::colCondicionMadre, "5.5", "Condición corporal no válida."},
        {frmMicrochipDestetes::colCondicionMadre, "-1", "Condición corporal no válida."},
        {frmMicrochipDestetes::colLitrosMadre, "-0.5", "Producción de leche no válida."},
        {frmMicrochipDestetes::colLitrosMadre, "0", {}},
        {frmMicrochipDestetes::colCondicionMadre, "5", {}},
        {frmMicrochipDestetes::colCondicionMadre, "3", {}},
        {frmMicrochipDestetes::colLitrosMadre, "1.5", {}},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        ASSERT_TRUE(g.typeText(0, c.col, QString::fromLatin1(c.texto)));
        g.leaveCell();
        EXPECT_EQ(mostrados(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.texto;
        if (!c.mensaje.isEmpty())
            g.leaveCell();
    }
    bascula.Enviar("1,5\r\n");
    EXPECT_EQ(g.cellValue(0, frmMicrochipDestetes::colPeso).toString(), "15");

    // Pompa, Lucera's other lamb, dried the same day: her dam's rows stay one each.
    m_dialogos.limpiar();
    sim.Enviar("982000000000008\r\n");
    ASSERT_EQ(filas(w), 2);
    ASSERT_TRUE(elegir(w, frmMicrochipDestetes::colSecarMadre, 1));
    ASSERT_TRUE(g.typeText(1, frmMicrochipDestetes::colCondicionMadre, QStringLiteral("4")));
    g.leaveCell();
    bascula.Enviar("14\r\n");
    ASSERT_TRUE(g.Update());
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(uno("SELECT group_concat(IDAnimal || '/' || date(Fecha), ' ') FROM Destetes WHERE IDAnimal IN (70, 71)").toString(),
              "70/2024-07-28 71/2024-07-28");
    EXPECT_EQ(uno("SELECT group_concat(IDAnimal || '/' || Peso, ' ') FROM Pesajes").toString(), "70/15.0 71/14.0");
    EXPECT_EQ(uno("SELECT group_concat(Condicion, ' ') FROM CondicionCorporal WHERE IDAnimal = 30").toString(), "3.0");
    EXPECT_EQ(uno("SELECT group_concat(Litros, ' ') FROM ControlLechero WHERE IDAnimal = 30").toString(), "1.5");
    EXPECT_EQ(cuenta("Secado", "IDAnimal = 30 AND DiasLactancia = 0"), 1);
    // The weaning date reaches the lambs' records; their type stays as it was.
    EXPECT_EQ(uno("SELECT group_concat(date(FechaDestete) || '/' || idTipoDestete, ' ') FROM Animales WHERE IDAnimal IN (70, 71)")
                  .toString(),
              "2024-07-28/2 2024-07-28/2");

    // The chip check reads the row in hand: Pompa's row, stored as it stands,
    // lets Viejo, weaned before, into a row of his own; the next chip meets
    // him and is refused, and writing his row is refused too.
    m_dialogos.limpiar();
    sim.Enviar("982000000000011\r\n");
    EXPECT_EQ(mostrados(), QStringList{});
    ASSERT_EQ(filas(w), 3);
    EXPECT_EQ(celda(w, 2, frmMicrochipDestetes::colAnimal).toLongLong(), 74);
    sim.Enviar("982000000000009\r\n");
    EXPECT_EQ(mostrados(), QStringList{"El animal ya fué destetado anteriormente."});
    EXPECT_EQ(filas(w), 3);
    m_dialogos.limpiar();
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{"Este animal ya tiene registrado un destete."});
    EXPECT_EQ(cuenta("Destetes", "IDAnimal IN (72, 74)"), 1);
}

// Each read of a weaning row that fails is told at its own step: the row
// check's lamb weanings 3, the dam's condition 4, milk 5 and drying-off 6;
// the row update's weighing 5. Going on refuses the row, nothing written.
TEST_F(CapturaPesoVentanasTest, DesteteCadaLecturaQueFallaSeDiceEnSuPaso)
{
    const struct {
        const char* tabla;
        const char* esperado;
    } casos[] = {
        {"Destetes", "frmMicrochipDestetes.ValidaFila:3"},
        {"CondicionCorporal", "frmMicrochipDestetes.ValidaFila:4"},
        {"ControlLechero", "frmMicrochipDestetes.ValidaFila:5"},
        {"Secado", "frmMicrochipDestetes.ValidaFila:6"},
        {"Pesajes", "frmMicrochipDestetes.grdDatos_BeforeUpdate:5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        auto* w = abrir<frmMicrochipDestetes>();
        DataGrid& g = *w->grdDatos();
        sim.Enviar("982000000000007\r\n");
        ASSERT_EQ(filas(w), 1);
        ASSERT_TRUE(elegir(w, frmMicrochipDestetes::colSecarMadre, 1));
        ASSERT_TRUE(g.typeText(0, frmMicrochipDestetes::colCondicionMadre, QStringLiteral("3")));
        g.leaveCell();
        ASSERT_TRUE(g.typeText(0, frmMicrochipDestetes::colLitrosMadre, QStringLiteral("1.5")));
        g.leaveCell();
        bascula.Enviar("15\r\n");
        m_dialogos.limpiar();
        QStringList registrados;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
            return escritor(r);
        });
        bool guardada = true;
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QString::fromLatin1(c.tabla));
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
            guardada = g.Update();
        }
        ControlErrores::setRegistroWriter(escritor);
        EXPECT_FALSE(guardada);
        ASSERT_FALSE(registrados.isEmpty());
        EXPECT_EQ(registrados.front().toStdString(), c.esperado);
        EXPECT_EQ(cuenta("Destetes", "IDAnimal = 70"), 0);
        EXPECT_EQ(cuenta("Secado", "IDAnimal = 30"), 0);
        EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 70"), 0);
        g.cancelEdit();
        g.cancelEdit();
        delete w;
    }
}

TEST_F(CapturaPesoVentanasTest, DesteteSecandoUnCorderoYaPesadoNoSePesaDosVeces)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (70, '2024-07-28', 9)");
    auto* w = abrir<frmMicrochipDestetes>();
    sim.Enviar("982000000000007\r\n");
    ASSERT_TRUE(elegir(w, frmMicrochipDestetes::colSecarMadre, 1));
    bascula.Enviar("12\r\n");
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(cuenta("Destetes", "IDAnimal = 70"), 1);
    EXPECT_EQ(cuenta("Secado", "IDAnimal = 30"), 1);
    EXPECT_EQ(uno("SELECT group_concat(Peso, ' ') FROM Pesajes WHERE IDAnimal = 70").toString(), "9.0");
}

TEST_F(CapturaPesoVentanasTest, DesteteSinSecarUnPesajeAlDiaYElTipoSigueALaFilaSiguiente)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (72, '2024-07-28', 9)");
    auto* w = abrir<frmMicrochipDestetes>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000009\r\n");
    ASSERT_TRUE(elegir(w, frmMicrochipDestetes::colTipo, 1));
    bascula.Enviar("12\r\n");
    sim.Enviar("982000000000010\r\n");
    EXPECT_EQ(cuenta("Destetes", "IDAnimal = 72"), 1);
    EXPECT_EQ(uno("SELECT group_concat(Peso, ' ') FROM Pesajes WHERE IDAnimal = 72").toString(), "9.0");
    // The next row takes the type just written.
    ASSERT_EQ(filas(w), 2);
    EXPECT_EQ(g.cellValue(1, frmMicrochipDestetes::colTipo).toInt(), 1);
}

// A row begun by hand, its lamb never chosen: the weaning's own words, and
// nothing written for it.
TEST_F(CapturaPesoVentanasTest, DesteteUnaFilaSinCorderoSeRechazaSinEscribir)
{
    auto* w = abrir<frmMicrochipDestetes>();
    DataGrid& g = *w->grdDatos();
    const qint64 antes = escritos();
    ASSERT_TRUE(elegir(w, frmMicrochipDestetes::colTipo, 1));
    ASSERT_TRUE(g.isPendingNewRow(g.Row()));
    m_dialogos.limpiar();
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{"Falta el nombre del animal."});
    EXPECT_EQ(escritos(), antes);
    EXPECT_EQ(cuenta("Destetes", "IDAnimal <> 74"), 0);
}

TEST_F(CapturaPesoVentanasTest, DesteteLaListaTieneLosAnimalesSinFilaDeDestete)
{
    // The weaning row decides, not the animal's own date: Viejo (74) has a
    // row and no date, Fecha (75) a date and no row. Males are listed too,
    // and straws; animals gone are not.
    animal(75, "Fecha", true, "982 000000000012");
    sql("UPDATE Animales SET FechaDestete = '2024-05-01' WHERE IDAnimal = 75");
    animal(76, "Pajilla", false, "");
    sql("UPDATE Animales SET EsPajilla = -1 WHERE IDAnimal = 76");
    auto* w = abrir<frmMicrochipDestetes>();
    const GridValueItems& items = w->grdDatos()->Columns()[frmMicrochipDestetes::colAnimal].ValueItems();
    QStringList nombres;
    for (const int i : items.presentedOrder())
        nombres << items.Item(i).DisplayValue;
    EXPECT_EQ(nombres.join(u' ').toStdString(), "Cero Copo Fecha Lucera Moro Pajilla Pompa Rosa Suelto");
}

} // namespace

// A computed cell whose read fails is told under the fetch at the step of
// that read in the window's own fetch: the weighing's previous weighing,
// and each of the weaning's four cells.
TEST_F(CapturaPesoVentanasTest, UnaCeldaCalculadaQueNoSeLeeSeDiceConSuPaso)
{
    const auto ultimoError = [this] {
        return uno("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
            .toString();
    };
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-18', 25)");
    auto* w = abrir<frmMicrochipPesajes>();
    DataGrid& p = *w->grdDatos();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(p.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("30")));
    ASSERT_TRUE(p.leaveCell());
    ASSERT_TRUE(p.Update());
    p.ReBind();
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Pesajes"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        p.cellText(0, frmMicrochipPesajes::colDias);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmMicrochipPesajes.grdDatos_UnboundColumnFetch")});
    }
    EXPECT_EQ(ultimoError(), QStringLiteral("grdDatos_UnboundColumnFetch|frmMicrochipPesajes|2"));
    delete w;

    auto* d = abrir<frmMicrochipDestetes>();
    DataGrid& g = *d->grdDatos();
    sim.Enviar("982000000000007\r\n");
    ASSERT_EQ(filas(d), 1);
    ASSERT_TRUE(g.Update());
    g.ReBind();
    const struct {
        const char* tabla;
        int col;
        int paso;
    } casos[] = {{"Pesajes", frmMicrochipDestetes::colPeso, 2},
                 {"Secado", frmMicrochipDestetes::colSecarMadre, 3},
                 {"CondicionCorporal", frmMicrochipDestetes::colCondicionMadre, 4},
                 {"ControlLechero", frmMicrochipDestetes::colLitrosMadre, 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(),
                                                  QString::fromLatin1(c.tabla));
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
            g.cellText(0, c.col);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmMicrochipDestetes.grdDatos_UnboundColumnFetch")});
        }
        EXPECT_EQ(ultimoError(), QStringLiteral("grdDatos_UnboundColumnFetch|frmMicrochipDestetes|%1").arg(c.paso));
    }
}

// A row check that cannot read is the row update's, at its step 4; the
// row is refused whatever the answer but a retry that reads: written
// unchecked it could be the day's second weighing.
TEST_F(CapturaPesoVentanasTest, PesajeUnaRevisionDeLaFilaQueNoLeeEsDeLaActualizacion)
{
    for (const int respuesta : {int(Dialogos::vbRetry), int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        sql("DELETE FROM Pesajes");
        auto* w = abrir<frmMicrochipPesajes>();
        DataGrid& p = *w->grdDatos();
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(filas(w), 1);
        ASSERT_TRUE(p.typeText(0, frmMicrochipPesajes::colPeso, QStringLiteral("30")));
        ASSERT_TRUE(p.leaveCell());
        m_dialogos.limpiar();
        QStringList informados;
        bool escrita = false;
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Pesajes"));
            m_dialogos.encolarRespuesta(respuesta);
            escrita = p.Update();
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipPesajes.grdDatos_BeforeUpdate")});
        EXPECT_EQ(uno("SELECT Procedimiento || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toString(),
                  QStringLiteral("grdDatos_BeforeUpdate|4"));
        EXPECT_EQ(escrita, respuesta == Dialogos::vbRetry);
        EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 30 AND Peso = 30"), respuesta == Dialogos::vbRetry ? 1 : 0);
        p.cancelEdit();
        p.cancelEdit();
        delete w;
    }
}
