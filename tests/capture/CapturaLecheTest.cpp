// Milk recording and drying-off at the chute: the female by her tag, her
// lactation worked out at the pick, the first-milking dialog when she has
// none, a second recording of the day summed into its row, and a
// drying-off stored with its last yield and condition.

#include "CapturaGridPrueba.h"

#include "support/LecturaRechazada.h"

#include "capture/frmMicrochipControlLechero.h"
#include "capture/frmMicrochipSecado.h"
#include "capture/frmPrimerOrdeno.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "entry/ReglasEntradaUtil.h"

#include <QApplication>
#include <QComboBox>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <optional>

using namespace capturagrid;

namespace {

const QDate kHoy(2024, 7, 28);
constexpr int kLitros = 3, kDiasLactancia = 4, kDesdeUltimo = 5, kFechaUltimo = 6, kLitrosUltimo = 7;
constexpr int kDiasSecado = 3, kProduccion = 4, kCondicion = 5;

// Lucera (30) calved on 2024-01-10 and was first milked on the 15th.
class CapturaLecheTest : public CapturaGridTest {
protected:
    void SetUp() override
    {
        CapturaGridTest::SetUp();
        Reloj::Fijar(QDateTime(kHoy, QTime(10, 0)));
    }
    void control(qint32 id, const char* fecha, double litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, QString::fromLatin1(fecha), litros, primero ? -1 : 0});
    }
    void primerOrdeno() { control(30, "2024-01-15", 4, true); }
    // The first-milking dialog, met when it opens: litres typed and saved,
    // or cancelled when `litros` is empty.
    void alAbrirPrimerOrdeno(const QString& litros)
    {
        QTimer::singleShot(0, [this, litros] {
            auto* d = qobject_cast<frmPrimerOrdeno*>(QApplication::activeModalWidget());
            if (!d) {
                alAbrirPrimerOrdeno(litros);  // not shown yet
                return;
            }
            dialogoVisto = d->cboAnimal->currentText() + u'|' + d->txtMicrochip->text() + u'|'
                           + d->dpFecha->date().toString(Qt::ISODate);
            if (litros.isEmpty()) {
                d->btnCancelar->click();
                return;
            }
            d->txtLitros->setText(litros);
            d->btnGrabar->click();
        });
    }
    QString controles(qint32 id = 30)
    {
        return uno(QStringLiteral("SELECT group_concat(date(Fecha) || '/' || printf('%g', Litros) || '/' || IFNULL(DiasLactancia, '') || '/' "
                                  "|| IFNULL(EsPrimero, 0), ' ') FROM (SELECT * FROM ControlLechero WHERE IDAnimal = ? ORDER BY Fecha)"),
                   {id})
            .toString();
    }
    static bool teclear(MarcoCapturaGrid* w, int col, const QString& texto)
    {
        DataGrid& g = *w->grdDatos();
        return g.typeText(g.Row(), col, texto) && g.leaveCell();
    }
    QString dialogoVisto;
};

// A code whose line end arrives on its own is handed over twice: the second
// time the row it started is written first, and its check refuses it.
TEST_F(CapturaLecheTest, ElFinDeLineaSueltoRepiteElCodigoYLaFilaLoRechaza)
{
    primerOrdeno();
    auto* leche = abrir<frmMicrochipControlLechero>();
    sim.Enviar("982000000000001");
    ASSERT_EQ(filas(leche), 1);
    m_dialogos.limpiar();
    sim.Enviar("\r\n", 200);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe capturar los litros para continuar.")});
    EXPECT_EQ(filas(leche), 1);
    leche->close();

    auto* secado = abrir<frmMicrochipSecado>();
    sim.Enviar("982000000000001");
    ASSERT_EQ(filas(secado), 1);
    m_dialogos.limpiar();
    sim.Enviar("\r\n", 200);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe capturar un dato diferente en la última producción")});
    EXPECT_EQ(filas(secado), 1);
    EXPECT_EQ(cuenta("Secado"), 0);
}

TEST_F(CapturaLecheTest, LaHembraLeidaTomaSuLactanciaYSuUltimoControl)
{
    primerOrdeno();
    control(30, "2024-06-28", 10);
    auto* w = abrir<frmMicrochipControlLechero>();
    // The layout sets captions, widths and the date's format; the headings
    // keep the grid's own alignment.
    const int propio = DataGridColumn(nullptr).Width();
    const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"ID Hembra", 1500},         {"Microchip", 1500},
                    {"Fecha", 1500},             {"Litros", 1000},
                    {"Días Lactancia", 1500},    {"Días desde ultimo control", 2000},
                    {"Fecha Ult.Ordeño", propio}, {"Litros Ult. Ordeño", propio}};
    for (int c = 0; c < 8; ++c) {
        const DataGridColumn& col = w->grdDatos()->Columns()[c];
        EXPECT_EQ(col.Caption(), QString::fromUtf8(columnas[c].titulo)) << c;
        EXPECT_EQ(col.Width(), columnas[c].ancho) << c;
        EXPECT_EQ(col.HeadAlignment(), DataGridColumn(nullptr).HeadAlignment()) << c;
    }
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(celda(w, 0, 2).toDate(), kHoy);
    EXPECT_EQ(celda(w, 0, kDiasLactancia).toInt(), 195);  // from the first milking, not the calving
    EXPECT_EQ(celda(w, 0, kDesdeUltimo).toInt(), 30);
    EXPECT_EQ(celda(w, 0, kFechaUltimo).toString(), ReglasEntradaUtil::FormatoDiaMes(QDate(2024, 6, 28)));
    EXPECT_EQ(celda(w, 0, kLitrosUltimo).toDouble(), 10);
    EXPECT_EQ(w->grdDatos()->Col(), kLitros);
    // The tip over the litres only.
    const QAbstractItemModel* m = w->grdDatos()->model();
    EXPECT_TRUE(m->index(0, kLitros).data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("El control lechero ingresado será sumado")));
    EXPECT_FALSE(m->index(0, kDiasLactancia).data(Qt::ToolTipRole).isValid());

    // 15 is half as much again: silent. 15.5 asks; No keeps the cell as it was.
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    teclear(w, kLitros, QStringLiteral("15.5"));
    EXPECT_EQ(mostrados().size(), 1);
    EXPECT_TRUE(mostrados().value(0).startsWith(QStringLiteral("El último Control fue de 10 Litros")));
    EXPECT_TRUE(celda(w, 0, kLitros).isNull());
    m_dialogos.limpiar();
    ASSERT_TRUE(teclear(w, kLitros, QStringLiteral("15")));
    EXPECT_TRUE(mostrados().isEmpty());
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-06-28/10//0 2024-07-28/15/195/0");
    // A stored row's computed cells: the recording before its own day.
    EXPECT_EQ(w->grdDatos()->cellValue(0, kDesdeUltimo).toInt(), 30);

    // Edited again, the row keeps its own litres: no sum with itself.
    ASSERT_TRUE(teclear(w, kLitros, QStringLiteral("12")));
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-06-28/10//0 2024-07-28/12/195/0");
}

TEST_F(CapturaLecheTest, LosAvisosDeLaEleccionDescartanOPreguntan)
{
    const QString masDe60 = QStringLiteral("Han pasado más de 60 días desde el último control lechero (61). "
                                           "La producción de leche será subestimada. Desea continuar ?.");
    struct Caso {
        const char* nombre;
        const char* ultimo;    // latest recording, besides the first milking
        int respuesta;         // 0: none expected
        QStringList mensajes;
        int filas;
    };
    const std::vector<Caso> casos = {
        {"60_dias", "2024-05-29", 0, {}, 1},
        {"61_dias_no", "2024-05-28", Dialogos::vbNo, {masDe60}, 0},
        {"61_dias_si", "2024-05-28", Dialogos::vbYes, {masDe60}, 1},
        {"posterior", "2024-07-30", Dialogos::vbYes,
         {QStringLiteral("Existe por lo menos un control posterior al que se captura, el ")
          + ReglasEntradaUtil::FormatoMedio(QDate(2024, 7, 30)) + QStringLiteral(". Desea continuar ?.")},
         1},
    };
    primerOrdeno();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql("DELETE FROM ControlLechero WHERE EsPrimero = 0");
        control(30, c.ultimo, 3);
        m_dialogos.limpiar();
        if (c.respuesta)
            m_dialogos.encolarRespuesta(c.respuesta);
        auto* w = abrir<frmMicrochipControlLechero>();
        sim.Enviar("982000000000001\r\n");
        EXPECT_EQ(mostrados(), c.mensajes);
        EXPECT_EQ(filas(w), c.filas);
        delete w;
    }
}

TEST_F(CapturaLecheTest, SinPrimerOrdenoElChipAbreElDialogoYLaListaDescarta)
{
    const QString pedir = QStringLiteral("Debe registrar el primer ordeño para continuar.");
    auto* w = abrir<frmMicrochipControlLechero>();
    // Cancelled: no row, nothing stored.
    alAbrirPrimerOrdeno({});
    sim.Enviar("982000000000001\r\n", 200);
    EXPECT_EQ(dialogoVisto, "Lucera|982 000000000001|2024-07-28");
    EXPECT_EQ(mostrados(), QStringList{pedir});
    EXPECT_EQ(filas(w), 0);
    EXPECT_EQ(controles(), "");

    // Picked from the list: the row goes, no dialog.
    m_dialogos.limpiar();
    dialogoVisto.clear();
    DataGrid& g = *w->grdDatos();
    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(elegir(w, 0, 30));
    EXPECT_EQ(mostrados(), QStringList{pedir});
    EXPECT_TRUE(dialogoVisto.isEmpty());
    EXPECT_EQ(filas(w), 0);

    // Stored: her row follows, and its litres join the first milking's.
    m_dialogos.limpiar();
    alAbrirPrimerOrdeno(QStringLiteral("2"));
    sim.Enviar("982000000000001\r\n", 200);
    EXPECT_EQ(mostrados(), (QStringList{pedir, QStringLiteral("Primer ordeño grabado exitósamente")}));
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, kDiasLactancia).toInt(), 0);
    ASSERT_TRUE(teclear(w, kLitros, QStringLiteral("1.5")));
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(controles(), "2024-07-28/3.5/0/-1");
    EXPECT_EQ(uno("SELECT substr(FechaPrimerControl, 1, 10) FROM Partos WHERE IDAnimal = 30 AND IDParto = 2").toString(), "2024-07-28");
    EXPECT_EQ(g.cellText(0, kLitros), "3.5");
    // Stored, with no recording before its day: its computed cells stay empty.
    for (int col : {kDesdeUltimo, kFechaUltimo, kLitrosUltimo})
        EXPECT_TRUE(g.cellValue(0, col).isNull()) << col << " " << g.cellText(0, col).toStdString();
}

// A lactation look-up that fails is told under its own name and the
// window's; past it she counts as without a first milking.
TEST_F(CapturaLecheTest, UnaBusquedaDeLactanciaQueFallaSeDiceConSuNombre)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipControlLechero>();
    alAbrirPrimerOrdeno({});
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("ControlLechero"));
        sim.Enviar("982000000000001\r\n", 200);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipControlLechero.FechaControlLechero")});
    EXPECT_TRUE(mostrados().contains(QStringLiteral("Debe registrar el primer ordeño para continuar.")));
    EXPECT_EQ(filas(w), 0);
    EXPECT_EQ(controles(), "2024-01-15/4//-1");

    // Picked from the list: the same names.
    m_dialogos.limpiar();
    DataGrid& g = *w->grdDatos();
    ASSERT_TRUE(g.addNew());
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("ControlLechero"));
        elegir(w, 0, 30);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipControlLechero.FechaControlLechero")});
    EXPECT_EQ(controles(), "2024-01-15/4//-1");
}

// The litres check reports a failed read of the earlier recording under
// the chute window, not the entry window.
TEST_F(CapturaLecheTest, UnaLecturaFallidaDelControlAnteriorSeDiceConLaVentana)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipControlLechero>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    QStringList informados;
    sql(QStringLiteral("DELETE FROM RegistroErrores"));
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("ControlLechero"));
        teclear(w, kLitros, QStringLiteral("5"));
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipControlLechero.ValidaProduccion")});
    // Read within the litres' checks: step 3.
    EXPECT_EQ(uno("SELECT group_concat(Procedimiento || ':' || Paso) FROM RegistroErrores").toString(),
              QStringLiteral("ValidaProduccion:3"));
}

// The computed cells of a row read the earlier recording under the chute
// window's own look-ups: the milk window's previous control, the drying-off
// window's control of the day.
TEST_F(CapturaLecheTest, UnaCeldaCalculadaQueNoSeLeeSeDiceConLaConsultaDeLaVentana)
{
    primerOrdeno();
    control(30, "2024-06-28", 10);
    // The drying-off's body condition is read by the fetch itself, at its
    // fourth step.
    const struct {
        bool secado;
        int col;
        QString informe;
        QString tabla = QStringLiteral("ControlLechero");
        int paso = -1;
    } casos[] = {
        {false, kDesdeUltimo, QStringLiteral("frmMicrochipControlLechero.FechaControlLechero2")},
        {true, kProduccion, QStringLiteral("frmMicrochipSecado.FechaControlLecheroDia")},
        {true, kCondicion, QStringLiteral("frmMicrochipSecado.grdDatos_UnboundColumnFetch"),
         QStringLiteral("CondicionCorporal"), 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.col);
        MarcoCapturaGrid* w = c.secado ? static_cast<MarcoCapturaGrid*>(abrir<frmMicrochipSecado>())
                                       : static_cast<MarcoCapturaGrid*>(abrir<frmMicrochipControlLechero>());
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(filas(w), 1);
        // Stored, the row's cells are asked of the grid again.
        ASSERT_TRUE(teclear(w, c.secado ? kProduccion : kLitros, QStringLiteral("2.5")));
        ASSERT_TRUE(w->grdDatos()->Update()) << mostrados().join(u'|').toStdString();
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), c.tabla);
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
            celda(w, 0, c.col);
            informados = rechazo.informados;
        }
        ASSERT_FALSE(informados.isEmpty());
        EXPECT_EQ(informados.front(), c.informe);
        if (c.paso >= 0) {
            EXPECT_EQ(uno("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(), c.paso);
        }
        delete w;
        sql("DELETE FROM Secado");
        sql("DELETE FROM ControlLechero WHERE date(Fecha) = '2024-07-28'");
    }
}

// A choice from the female's list that leaves her cell empty is refused
// with its message: no look-up runs and no row is written.
TEST_F(CapturaLecheTest, UnaEleccionSinHembraPideElAnimal)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipControlLechero>();
    DataGrid& g = *w->grdDatos();
    g.Columns()[0].ValueItems().Add(QVariant(), QString());
    ASSERT_TRUE(g.addNew());
    elegir(w, 0, QVariant());
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe capturar el animal.")});
    EXPECT_TRUE(g.cellValue(g.Row(), 0).isNull());
    g.cancelEdit();
    EXPECT_EQ(controles(), "2024-01-15/4//-1");
}

// A row whose date cell is empty refuses the female at the pick: gone on
// without it, the row would be written as a recording with no day.
TEST_F(CapturaLecheTest, UnaEleccionSinFechaSeRechazaYNoGuardaNada)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipControlLechero>();
    DataGrid& g = *w->grdDatos();
    ASSERT_TRUE(g.addNew());
    g.setCellValue(g.Row(), 2, QVariant());
    elegir(w, 0, 30);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe capturar la fecha del control.")});
    g.cancelEdit();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM ControlLechero WHERE Fecha IS NULL").toInt(), 0);
    EXPECT_EQ(controles(), "2024-01-15/4//-1");
}

TEST_F(CapturaLecheTest, UnSegundoControlDelDiaSeSumaEnElGuardado)
{
    primerOrdeno();
    control(30, "2024-07-28", 8);
    const QString guid = uno("SELECT GuidControlLechero FROM ControlLechero WHERE Litros = 8").toString();
    auto* w = abrir<frmMicrochipControlLechero>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    ASSERT_TRUE(teclear(w, kLitros, QStringLiteral("5")));
    // The next tag writes her row: the stored one tombstoned and replaced by
    // one recording of 13 with the old first-milking mark. Rosa has no first
    // milking and the dialog is cancelled.
    alAbrirPrimerOrdeno({});
    sim.Enviar("982000000000002\r\n", 200);
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-07-28/13/195/0");
    const QString nuevo = uno("SELECT GuidControlLechero FROM ControlLechero WHERE Litros = 13").toString();
    EXPECT_FALSE(nuevo.isEmpty());
    EXPECT_NE(nuevo, guid);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ControlLechero' AND GuidRegistro = ?"),
                            {guid}),
              1);
    EXPECT_EQ(w->grdDatos()->cellText(0, kLitros), "13");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe registrar el primer ordeño para continuar.")});
    EXPECT_EQ(filas(w), 1);
}

// A day that already holds two recordings (a drying-off's last production
// stands beside the day's milking) sums both into the new one: each is
// tombstoned, and no litres go with a row that is deleted.
TEST_F(CapturaLecheTest, DosControlesGuardadosDelDiaSeSumanAmbos)
{
    primerOrdeno();
    control(30, "2024-07-28", 8);
    control(30, "2024-07-28", 2);
    auto* w = abrir<frmMicrochipControlLechero>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(teclear(w, kLitros, QStringLiteral("5")));
    alAbrirPrimerOrdeno({});
    sim.Enviar("982000000000002\r\n", 200);
    EXPECT_EQ(controles().toStdString(), "2024-01-15/4//-1 2024-07-28/15/195/0");
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ControlLechero'")), 2);
    EXPECT_EQ(w->grdDatos()->cellText(0, kLitros), "15");
}

// A sum into the day's stored recording that the file refuses goes to the
// handler as the before-update's step 4; the stored recording stays.
TEST_F(CapturaLecheTest, UnaSumaDelDiaQueFallaSeDiceComoPasoDelGuardado)
{
    primerOrdeno();
    control(30, "2024-07-28", 8);
    auto* w = abrir<frmMicrochipControlLechero>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(teclear(w, kLitros, QStringLiteral("5")));
    sql(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON ControlLechero BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    // The log row is rolled back with the refused row: its step is seen as
    // it is written.
    QStringList registrados;
    const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return escritor(r);
    });
    alAbrirPrimerOrdeno({});
    sim.Enviar("982000000000002\r\n", 200);
    ControlErrores::setRegistroWriter(escritor);
    sql(QStringLiteral("DROP TRIGGER falla"));
    ASSERT_FALSE(registrados.isEmpty());
    EXPECT_EQ(registrados.front(), QStringLiteral("frmMicrochipControlLechero.grdDatos_BeforeUpdate:4"));
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-07-28/8//0");

    // The look-up of the day's stored recording is the step before: a read
    // that fails there is step 3, and the row waits, unwritten, whatever the
    // answer (written, it would be a second recording of the day).
    registrados.clear();
    m_dialogos.limpiar();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return escritor(r);
    });
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("ControlLechero"));
        alAbrirPrimerOrdeno({});
        sim.Enviar("982000000000002\r\n", 200);
    }
    ControlErrores::setRegistroWriter(escritor);
    ASSERT_FALSE(registrados.isEmpty());
    EXPECT_EQ(registrados.front(), QStringLiteral("frmMicrochipControlLechero.grdDatos_BeforeUpdate:3"));
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-07-28/8//0");
    EXPECT_EQ(filas(w), 1);

    // Gone past, the row is refused and said so, as a sum that fails is.
    m_dialogos.limpiar();
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("ControlLechero"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        EXPECT_FALSE(w->grdDatos()->Update());
    }
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-07-28/8//0");
    ASSERT_FALSE(mostrados().isEmpty());
    EXPECT_TRUE(mostrados().back().startsWith(QStringLiteral("No se guardó el registro: "))) << mostrados().join(u'|').toStdString();
}

TEST_F(CapturaLecheTest, SinPartoOMachoNoHayFila)
{
    control(31, "2024-07-01", 3, true);
    auto* w = abrir<frmMicrochipControlLechero>();
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral(" No existen partos registrados para este animal antes de la fecha dada.")});
    EXPECT_EQ(filas(w), 0);
    m_dialogos.limpiar();
    sim.Enviar("982000000000005\r\n");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("El animal Moro es un macho. Presione Aceptar para seleccionar otra orejera.")});
    EXPECT_EQ(filas(w), 0);
    EXPECT_EQ(cuenta("ControlLechero"), 1);
}

TEST_F(CapturaLecheTest, UnSecadoSeGuardaConSuProduccionYSuCondicion)
{
    primerOrdeno();
    sql("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion, Modificado) VALUES (30, '2024-07-28', 2, '2020-01-01')");
    auto* w = abrir<frmMicrochipSecado>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(celda(w, 0, kDiasSecado).toInt(), 195);
    EXPECT_EQ(w->grdDatos()->Col(), 2);
    // Nothing to store without a last production: empty, the text "0", or
    // a negative quantity.
    for (const char* produccion : {"", "0", "-1"}) {
        m_dialogos.limpiar();
        if (*produccion) {
            ASSERT_TRUE(teclear(w, kProduccion, QString::fromLatin1(produccion)));
        }
        EXPECT_FALSE(w->grdDatos()->Update()) << produccion;
        EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe capturar un dato diferente en la última producción")}) << produccion;
        EXPECT_EQ(cuenta("Secado"), 0);
    }
    m_dialogos.limpiar();
    ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("2.5")));
    ASSERT_TRUE(teclear(w, kCondicion, QStringLiteral("3.3")));
    EXPECT_EQ(celda(w, 0, kCondicion).toDouble(), 3.25);
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(uno("SELECT group_concat(date(Fecha) || '/' || DiasLactancia) FROM Secado").toString(), "2024-07-28/195");
    EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-07-28/2.5/195/0");
    EXPECT_EQ(uno("SELECT group_concat(Condicion || '/' || substr(Modificado, 1, 10)) FROM CondicionCorporal").toString(), "3.25/2024-07-28");

    // Dried off already on the day: the next read of her is refused at the pick.
    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n");  // Rosa: no first milking, her days empty
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Este animal no tiene controles lecheros")});
    EXPECT_TRUE(celda(w, 1, kDiasSecado).isNull());
    w->grdDatos()->ReBind();
    m_dialogos.limpiar();
    sim.Enviar("982000000000001\r\n");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Existe un registro de secado posterior a la fecha capturada.")});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(cuenta("Secado"), 1);
}

// The same-day check of a drying-off is the before-update's second step: a
// read of it that fails is told as that step, and the row waits unwritten
// (written unchecked it could be a second drying-off of the day).
TEST_F(CapturaLecheTest, UnSecadoDelDiaQueNoSeLeeSeDiceComoSegundoPaso)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipSecado>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("2.5")));
    QStringList registrados;
    const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return escritor(r);
    });
    bool guardada = true;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Secado"));
        guardada = w->grdDatos()->Update();
    }
    ControlErrores::setRegistroWriter(escritor);
    EXPECT_FALSE(guardada);
    ASSERT_FALSE(registrados.isEmpty());
    EXPECT_EQ(registrados.front().toStdString(), "frmMicrochipSecado.grdDatos_BeforeUpdate:2");
    EXPECT_EQ(cuenta("Secado"), 0);
    EXPECT_EQ(controles(), "2024-01-15/4//-1");
}

// The day's condition of a drying-off is read at the row check's fourth
// step: a read of it that fails is told there, and the row waits unwritten.
TEST_F(CapturaLecheTest, UnaCondicionDelSecadoQueNoSeLeeSeDiceEnSuPaso)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipSecado>();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("2.5")));
    ASSERT_TRUE(teclear(w, kCondicion, QStringLiteral("3.25")));
    QStringList registrados;
    const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return escritor(r);
    });
    bool guardada = true;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("CondicionCorporal"));
        guardada = w->grdDatos()->Update();
    }
    ControlErrores::setRegistroWriter(escritor);
    EXPECT_FALSE(guardada);
    ASSERT_FALSE(registrados.isEmpty());
    EXPECT_EQ(registrados.front().toStdString(), "frmMicrochipSecado.ValidaFila:4");
    EXPECT_EQ(cuenta("Secado"), 0);
    EXPECT_EQ(controles(), "2024-01-15/4//-1");
}

// The last recording a drying-off writes is the row check's third step: an
// insert of it that fails is told there, and the answer acts on it alone.
// A retry writes it; going on leaves it out and scores the condition;
// leaving ends the check there. The drying-off itself is stored each time.
TEST_F(CapturaLecheTest, UnControlDelSecadoQueNoSeEscribeSeDiceEnSuPaso)
{
    const struct {
        const char* nombre;
        int respuesta;
        const char* controles;
        const char* condicion;
    } casos[] = {
        {"reintentar", Dialogos::vbRetry, "2024-01-15/4//-1 2024-07-28/2.5/195/0", "3.25"},
        {"seguir", Dialogos::vbIgnore, "2024-01-15/4//-1", "3.25"},
        {"salir", Dialogos::vbAbort, "2024-01-15/4//-1", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql("DELETE FROM Secado");
        sql("DELETE FROM ControlLechero");
        sql("DELETE FROM CondicionCorporal");
        primerOrdeno();
        auto* w = abrir<frmMicrochipSecado>();
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(filas(w), 1);
        ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("2.5")));
        ASSERT_TRUE(teclear(w, kCondicion, QStringLiteral("3.25")));
        m_dialogos.limpiar();
        QStringList registrados;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
            return escritor(r);
        });
        bool guardada = false;
        {
            fincaprueba::InsercionRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("ControlLechero"));
            m_dialogos.encolarRespuesta(c.respuesta);
            guardada = w->grdDatos()->Update();
        }
        ControlErrores::setRegistroWriter(escritor);
        EXPECT_TRUE(guardada);
        EXPECT_EQ(registrados.join(u'|').toStdString(), "frmMicrochipSecado.ValidaFila:3");
        EXPECT_EQ(mostrados().size(), 1) << mostrados().join(u'|').toStdString();
        EXPECT_EQ(uno("SELECT group_concat(date(Fecha) || '/' || DiasLactancia) FROM Secado").toString(), "2024-07-28/195");
        EXPECT_EQ(controles(), c.controles);
        EXPECT_EQ(uno("SELECT IFNULL(group_concat(Condicion), '') FROM CondicionCorporal").toString(), c.condicion);
        delete w;
    }
}

// The day's condition a drying-off scores is written at the row check's
// fourth step, its new row or the update of the day's: a write of it that
// fails is told there, and the answer acts on it alone. A retry writes it;
// going on or leaving ends the check without it. The drying-off and its
// last recording are stored each time.
TEST_F(CapturaLecheTest, UnaCondicionDelSecadoQueNoSeEscribeSeDiceEnSuPaso)
{
    const struct {
        const char* nombre;
        bool delDia;  // the day has a score already: it is updated
        int respuesta;
        const char* condicion;
    } casos[] = {
        {"nueva, reintentar", false, Dialogos::vbRetry, "3.25/2024-07-28"},
        {"nueva, seguir", false, Dialogos::vbIgnore, ""},
        {"nueva, salir", false, Dialogos::vbAbort, ""},
        {"del dia, reintentar", true, Dialogos::vbRetry, "3.25/2024-07-28"},
        {"del dia, seguir", true, Dialogos::vbIgnore, "2/2020-01-01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql("DELETE FROM Secado");
        sql("DELETE FROM ControlLechero");
        sql("DELETE FROM CondicionCorporal");
        primerOrdeno();
        if (c.delDia)
            sql("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion, Modificado) VALUES (30, '2024-07-28', 2, '2020-01-01')");
        auto* w = abrir<frmMicrochipSecado>();
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(filas(w), 1);
        ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("2.5")));
        ASSERT_TRUE(teclear(w, kCondicion, QStringLiteral("3.25")));
        m_dialogos.limpiar();
        QStringList registrados;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
            return escritor(r);
        });
        bool guardada = false;
        {
            db::Connection& cx = *FarmHandles::connection()->connection();
            std::optional<fincaprueba::InsercionRechazada> nueva;
            std::optional<fincaprueba::ActualizacionRechazada> delDia;
            if (c.delDia)
                delDia.emplace(cx, QStringLiteral("CondicionCorporal"));
            else
                nueva.emplace(cx, QStringLiteral("CondicionCorporal"));
            m_dialogos.encolarRespuesta(c.respuesta);
            guardada = w->grdDatos()->Update();
        }
        ControlErrores::setRegistroWriter(escritor);
        EXPECT_TRUE(guardada);
        EXPECT_EQ(registrados.join(u'|').toStdString(), "frmMicrochipSecado.ValidaFila:4");
        EXPECT_EQ(mostrados().size(), 1) << mostrados().join(u'|').toStdString();
        EXPECT_EQ(uno("SELECT group_concat(date(Fecha) || '/' || DiasLactancia) FROM Secado").toString(), "2024-07-28/195");
        EXPECT_EQ(controles(), "2024-01-15/4//-1 2024-07-28/2.5/195/0");
        EXPECT_EQ(uno("SELECT IFNULL(group_concat(printf('%g', Condicion) || '/' || substr(Modificado, 1, 10)), '') "
                      "FROM CondicionCorporal")
                      .toString(),
                  c.condicion);
        delete w;
    }
}

// The pick of a drying-off's female reads her later drying-offs at its fifth
// step (its first four set its flags, her chip and check the date): a read
// that fails is told there, and gone on past, her days are worked out.
TEST_F(CapturaLecheTest, UnSecadoPosteriorQueNoSeLeeSeDiceEnSuPasoDeLaEleccion)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipSecado>();
    QStringList registrados;
    const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return escritor(r);
    });
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Secado"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        sim.Enviar("982000000000001\r\n");
    }
    ControlErrores::setRegistroWriter(escritor);
    EXPECT_EQ(registrados.join(u'|').toStdString(), "frmMicrochipSecado.grdDatos_ComboSelect:5");
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, kDiasSecado).toInt(), 195);
}

// The female of a drying-off comes from her list: typed by hand, even as the
// list spells her, the cell check refuses her.
TEST_F(CapturaLecheTest, UnaHembraTecleadaEnElSecadoSeRechaza)
{
    primerOrdeno();
    auto* w = abrir<frmMicrochipSecado>();
    DataGrid& g = *w->grdDatos();
    m_dialogos.limpiar();
    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(g.typeText(g.Row(), 0, QStringLiteral("Lucera")));
    EXPECT_FALSE(g.leaveCell());
    EXPECT_EQ(mostrados(), QStringList{"Debe seleccionar un registro de la lista desplegable."});
    EXPECT_EQ(cuenta("Secado"), 0);
}

// A stored drying-off edited in the window is checked against the others of
// its day, never against itself: kept on its day it saves; moved onto a day
// that has another one it is refused and the file keeps both as they were.
TEST_F(CapturaLecheTest, UnSecadoGuardadoSeEditaSinContarseASiMismo)
{
    primerOrdeno();
    sql("INSERT INTO Secado (IDAnimal, Fecha, DiasLactancia) VALUES (30, '2024-07-20', 187)");
    auto* w = abrir<frmMicrochipSecado>();
    DataGrid& g = *w->grdDatos();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("2.5")));
    ASSERT_TRUE(g.Update());
    ASSERT_EQ(cuenta("Secado", "IDAnimal = 30"), 2);
    ASSERT_FALSE(g.isPendingNewRow(0));

    m_dialogos.limpiar();
    ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("3")));
    EXPECT_TRUE(g.Update());
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();

    m_dialogos.limpiar();
    ASSERT_TRUE(teclear(w, kProduccion, QStringLiteral("3")));
    g.setCellValue(0, 2, QDate(2024, 7, 20));
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("El animal tiene otro secado registrado en la fecha seleccionada.")});
    EXPECT_EQ(uno("SELECT group_concat(date(Fecha), ' ') FROM (SELECT Fecha FROM Secado WHERE IDAnimal = 30 ORDER BY Fecha)")
                  .toString(),
              "2024-07-20 2024-07-28");
}

}  // namespace
