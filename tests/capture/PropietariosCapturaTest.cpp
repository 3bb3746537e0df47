// Every chute capture grid writes its rows through its table's owner: a row
// read and written at the chute, changed, and deleted reaches the file
// stamped and tombstoned as the owner writes; the owner's refusal keeps the
// row in edit with the owner's words; what the windows stored before they
// stored still (a row dated by the window, a weighing past 3000 kg). The reader's curative window, through CCurativa, likewise.

#include "CapturaGridPrueba.h"

#include "capture/PropietariosCaptura.h"
#include "capture/frmMicrochipCondicionCorporal.h"
#include "capture/frmMicrochipControlLechero.h"
#include "capture/frmMicrochipCurativa.h"
#include "capture/frmMicrochipDestetes.h"
#include "capture/frmMicrochipPalpacion.h"
#include "capture/frmMicrochipPartos.h"
#include "capture/frmMicrochipPesajes.h"
#include "capture/frmMicrochipSecado.h"
#include "entry/PropietariosEntrada.h"
#include "records/CCurativa.h"
#include "records/CPesaje.h"
#include "core/FarmHandles.h"
#include "core/PropietarioFilas.h"
#include "core/basSincronizador.h"
#include "core/db/AdoConnection.h"
#include "core/db/DbError.h"
#include "core/db/AdoRecordset.h"
#include "core/db/RowSet.h"

#include <functional>

using namespace capturagrid;

namespace {

const QString kAhora = QStringLiteral("2024-07-28 10:00:00");
const char* const kLucera = "IDAnimal = 30 AND date(Fecha) = '2024-07-28'";
const QString kSinAnimal = QStringLiteral("Debe ingresar el animal.");

// Copo (70, chip ...007) is a lamb of Lucera's; Lucera was first milked on
// 2024-01-15; the scale is on port 8.
class PropietariosCapturaTest : public CapturaGridTest {
protected:
    void SetUp() override
    {
        CapturaGridTest::SetUp();
        ASSERT_TRUE(PuertosSerie::AsignarRuta(8, bascula.ruta()));
        parametro(QStringLiteral("PuertoBascula"), QStringLiteral("8"));
        animal(70, "Copo", false, "982 000000000007");
        sql("UPDATE Animales SET IDMadre = 30 WHERE IDAnimal = 70");
        sql("DELETE FROM TipoDestete");
        sql("INSERT INTO TipoDestete (idTipoDestete, TipoDestete) VALUES (1, 'Precoz')");
        sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, '2024-01-15', 4, -1)");
        sql("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (90, 'Cojera leve')");
        m_dialogos.limpiar();
    }
    void TearDown() override
    {
        PuertosSerie::AsignarRuta(8, QString());
        CapturaGridTest::TearDown();
    }
    static bool teclear(DataGrid& g, int col, const QString& texto) { return g.typeText(g.Row(), col, texto) && g.leaveCell(); }
    static const PropietarioFilas* dueno(DataGrid& g)
    {
        return dynamic_cast<const PropietarioFilas*>(g.DataSource()->rows().owner().get());
    }
    QString vistos() const { return mostrados().join(u'|'); }

    SimuladorLector bascula;
};

// The frame's windows, one case a window: how a row is made at the chute,
// where it lands, a change the window's rules allow (none for a birth or a
// weaning), the date column a change moves a day ahead, and whether a row
// without its animal reaches the owner.
TEST_F(PropietariosCapturaTest, CadaVentanaEscribeSusFilasPorSuDueno)
{
    using Paso = std::function<bool(MarcoCapturaGrid*)>;
    struct Caso {
        const char* nombre;
        std::function<MarcoCapturaGrid*()> abrir;
        QByteArray chip;
        Paso alta;              // the row read is completed and written
        const char* fila;       // the row in the file (its animal and day)
        const char* escrita;    // what it holds
        Paso cambio;            // null: the window's rules allow none
        const char* cambiada;
        int colFecha;           // -1: the window's rules refuse a changed date
        bool sinAnimal;         // the window's rules let a row without its animal reach the owner
    };
    const auto celda = [](int col, const char* texto) {
        return [col, texto](MarcoCapturaGrid* w) { return teclear(*w->grdDatos(), col, QString::fromUtf8(texto)); };
    };
    const auto escribir = [](Paso p) {
        return [p](MarcoCapturaGrid* w) { return p(w) && w->grdDatos()->Update(); };
    };
    const std::vector<Caso> casos{
        {"Pesajes", [this] { return abrir<frmMicrochipPesajes>(); }, "982000000000001\r\n",
         escribir(celda(frmMicrochipPesajes::colPeso, "42")), kLucera, "Peso = 42",
         // Past the entry's 3000 kg: the chute takes what the scale reads.
         escribir(celda(frmMicrochipPesajes::colPeso, "3500")), "Peso = 3500", frmMicrochipPesajes::colFecha, true},
        {"CondicionCorporal", [this] { return abrir<frmMicrochipCondicionCorporal>(); }, "982000000000001\r\n",
         escribir(celda(frmMicrochipCondicionCorporal::colCondicion, "3")), kLucera, "Condicion = 3",
         escribir(celda(frmMicrochipCondicionCorporal::colCondicion, "3.5")), "Condicion = 3.5",
         frmMicrochipCondicionCorporal::colFecha, true},
        {"Destetes", [this] { return abrir<frmMicrochipDestetes>(); }, "982000000000007\r\n",
         [this](MarcoCapturaGrid* w) {
             if (!elegir(w, frmMicrochipDestetes::colTipo, 1))
                 return false;
             bascula.Enviar("15\r\n");
             return w->grdDatos()->Update();
         },
         "IDAnimal = 70 AND date(Fecha) = '2024-07-28'", "idTipoDestete = 1", nullptr, nullptr, -1, false},
        {"Partos", [this] { return abrir<frmMicrochipPartos>(); }, "982000000000001\r\n",
         [this](MarcoCapturaGrid* w) {
             partos.detalles.push_back(std::vector<CriaDetalle>{{QStringLiteral("Nube"), -1, QString()}});
             return elegir(w, 3, 1) && w->grdDatos()->Update();
         },
         kLucera, "IDParto = 3", nullptr, nullptr, -1, true},
        {"Palpaciones",
         [this] {
             sql("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, '2024-06-28', -1, 50)");
             return abrir<frmMicrochipPalpacion>();
         },
         "982000000000001\r\n", escribir([](MarcoCapturaGrid*) { return true; }), kLucera, "DiasGestacion = 30",
         escribir([](MarcoCapturaGrid* w) {
             w->grdDatos()->setCellValue(w->grdDatos()->Row(), 4, 31);
             return true;
         }),
         "DiasGestacion = 31", 1, true},
        {"ControlLechero", [this] { return abrir<frmMicrochipControlLechero>(); }, "982000000000001\r\n",
         escribir(celda(3, "3")), kLucera, "Litros = 3", escribir(celda(3, "3.5")), "Litros = 3.5", 2, true},
        {"Secado", [this] { return abrir<frmMicrochipSecado>(); }, "982000000000001\r\n", escribir(celda(4, "2.5")),
         kLucera, "DiasLactancia = 195", nullptr, nullptr, -1, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_dialogos.limpiar();
        MarcoCapturaGrid* w = caso.abrir();
        DataGrid& g = *w->grdDatos();
        const QString tabla = w->diseno().tabla;
        ASSERT_NE(dueno(g), nullptr);
        EXPECT_EQ(dueno(g)->Tabla(), tabla);
        const QString guid = basSincronizador::ColumnaGuid(basSincronizador::IndicePorTabla(tabla));
        const auto contar = [&](const QString& donde) {
            return uno(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde)).toLongLong();
        };
        const QString sellada = QStringLiteral(" AND CAST(Modificado AS TEXT) = '%1'").arg(kAhora);
        QString fila = QString::fromLatin1(caso.fila);

        sim.Enviar(caso.chip);
        ASSERT_EQ(filas(w), 1) << vistos().toStdString();
        ASSERT_TRUE(caso.alta(w)) << vistos().toStdString();
        const int r = g.Row();
        ASSERT_FALSE(g.isPendingNewRow(r));
        EXPECT_EQ(contar(fila + QStringLiteral(" AND ") + QString::fromLatin1(caso.escrita) + sellada
                         + QStringLiteral(" AND CAST(Creado AS TEXT) = '%1' AND %2 LIKE '{%}'").arg(kAhora, guid)), 1)
            << vistos().toStdString();

        if (caso.cambio) {
            sql(QStringLiteral("UPDATE %1 SET Modificado = '2000-01-01' WHERE %2").arg(tabla, fila));
            ASSERT_TRUE(caso.cambio(w)) << vistos().toStdString();
            EXPECT_EQ(contar(fila + QStringLiteral(" AND ") + QString::fromLatin1(caso.cambiada) + sellada), 1);
        }
        if (caso.sinAnimal) {
            // A row without its animal is refused as the entry refuses it.
            m_dialogos.limpiar();
            g.setCellValue(r, w->diseno().colAnimal, QVariant());
            EXPECT_FALSE(g.Update());
            EXPECT_EQ(mostrados().isEmpty() ? QString() : mostrados().constLast(), kSinAnimal) << vistos().toStdString();
            EXPECT_TRUE(g.DataChanged());
            EXPECT_EQ(contar(fila), 1);
            g.cancelEdit();
        }
        if (caso.colFecha >= 0) {
            // A day ahead, or no date at all, is refused as the entry refuses
            // it, in its words, and the stored row stays as it was.
            for (const auto& [fecha, motivo] : {std::pair{QVariant(QDate(2024, 7, 29)), QStringLiteral("La fecha no puede ser mayor a hoy.")},
                                                std::pair{QVariant(), QStringLiteral("Debe ingresar una fecha válida.")}}) {
                m_dialogos.limpiar();
                g.setCellValue(r, caso.colFecha, fecha);
                EXPECT_FALSE(g.Update());
                EXPECT_EQ(mostrados(), QStringList{motivo}) << vistos().toStdString();
                EXPECT_EQ(contar(fila), 1);
                g.cancelEdit();
            }
        }

        const QString clave = uno(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(guid, tabla, fila)).toString();
        ASSERT_FALSE(clave.isEmpty());
        // The windows offer no delete; the binding deletes through the owner all the same.
        sql(QStringLiteral("CREATE TEMP TRIGGER tumba_primero BEFORE DELETE ON %1 WHEN NOT EXISTS (SELECT 1 FROM"
                           " RegistroEliminado WHERE GuidRegistro = OLD.%2) BEGIN SELECT RAISE(ABORT, 'sin tumba'); END")
                .arg(tabla, guid));
        g.setAllowDelete(true);
        m_dialogos.limpiar();
        EXPECT_TRUE(g.deleteRow(r)) << vistos().toStdString();
        EXPECT_EQ(contar(fila), 0);
        EXPECT_EQ(uno(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {clave}).toLongLong(), 1);
        sql("DROP TRIGGER temp.tumba_primero");
        delete w;
    }
}

// The chute's choices against the entry tab's, on the owners alone: which
// rows each stores and in what words it refuses the others.
TEST_F(PropietariosCapturaTest, LasEleccionesDeLaCapturaFrenteALasDeLaEntrada)
{
    db::Connection& c = *FarmHandles::connection()->connection();
    for (const char* tabla : {"Partos", "Palpaciones", "Pesajes", "CondicionCorporal", "Destetes", "ControlLechero", "Secado"}) {
        const auto d = PropietariosCaptura::De(QString::fromLatin1(tabla));
        ASSERT_NE(d, nullptr) << tabla;
        EXPECT_EQ(d->Tabla(), QString::fromLatin1(tabla));
    }
    EXPECT_EQ(PropietariosCaptura::De(QStringLiteral("Curativa2")), nullptr);

    // The reader's curative window binds the entry's owner as it stands.
    const auto curativaLector = [] { return std::shared_ptr<PropietarioFilas>(std::make_shared<CCurativa::Filas>()); };
    const auto peso = [](const QVariant& animal, const QVariant& fecha, double kilos) {
        PropietarioFilas::Valores v{{QStringLiteral("Peso"), kilos}};
        if (!animal.isNull())
            v.push_back({QStringLiteral("IDAnimal"), animal});
        if (!fecha.isNull())
            v.push_back({QStringLiteral("Fecha"), fecha});
        return v;
    };
    const QDate ayer(2024, 7, 27), manana(2024, 7, 29);
    struct Caso {
        const char* nombre;
        std::shared_ptr<PropietarioFilas> dueno;
        PropietarioFilas::Valores valores;
        QString motivo;  // empty: stored
    };
    const auto entrada = PropietariosEntrada::DeTabla(QStringLiteral("Pesajes"));
    const auto captura = PropietariosCaptura::De(QStringLiteral("Pesajes"));
    const std::vector<Caso> casos{
        {"entrada: 3000 kg", entrada, peso(30, ayer, 3000), {}},
        {"entrada: pasado 3000 kg", entrada, peso(30, ayer, 3000.5), QStringLiteral("Peso inválido.")},
        {"entrada: mañana", entrada, peso(30, manana, 40), QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"entrada: sin fecha", entrada, peso(30, {}, 40), QStringLiteral("Debe ingresar una fecha válida.")},
        {"captura: 3500 kg", captura, peso(30, ayer, 3500), {}},
        {"captura: 0 kg", captura, peso(30, ayer, 0), QStringLiteral("Peso inválido.")},
        {"captura: mañana", captura, peso(31, manana, 40), QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"captura: sin fecha", captura, peso(30, {}, 40), QStringLiteral("Debe ingresar una fecha válida.")},
        {"captura: sin animal", captura, peso({}, ayer, 40), kSinAnimal},
        {"curativa: sin animal", std::make_shared<CCurativa::Filas>(),
         {{QStringLiteral("Fecha"), ayer}, {QStringLiteral("IDDiagnostico"), 90}}, kSinAnimal},
        {"curativa del lector: sin animal", curativaLector(), {{QStringLiteral("Fecha"), ayer}, {QStringLiteral("IDDiagnostico"), 90}},
         kSinAnimal},
        {"curativa del lector: animal 0", curativaLector(),
         {{QStringLiteral("IDAnimal"), 0}, {QStringLiteral("Fecha"), ayer}, {QStringLiteral("IDDiagnostico"), 90}}, kSinAnimal},
        {"curativa del lector: mañana", curativaLector(),
         {{QStringLiteral("IDAnimal"), 30}, {QStringLiteral("Fecha"), manana}, {QStringLiteral("IDDiagnostico"), 90}},
         QStringLiteral("La fecha no puede ser mayor a hoy.")},
    };
    for (const Caso& k : casos) {
        QString motivo;
        try {
            k.dueno->Guardar(c, std::nullopt, k.valores);
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused) << k.nombre;
            motivo = e.description;
        }
        EXPECT_EQ(motivo, k.motivo) << k.nombre;
    }
}

// The reader's curative window: a read row with its diagnosis written,
// changed, deleted through CCurativa; a row without an animal and one a day
// ahead refused in the entry's words and kept.
TEST_F(PropietariosCapturaTest, LaCurativaDelLectorEscribePorCCurativa)
{
    auto* w = new frmMicrochipCurativa;
    ventanas.push_back(w);
    w->show();
    DataGrid& g = *w->grdDatos();
    ASSERT_NE(dueno(g), nullptr);
    EXPECT_EQ(dueno(g)->Tabla(), "Curativa");
    const QString sellada = QStringLiteral(" AND CAST(Modificado AS TEXT) = '%1'").arg(kAhora);

    sim.Enviar("982000000000001\r\n", 200);
    ASSERT_TRUE(SimuladorLector::EsperarA([&] { return !g.isCellEmpty(g.Row(), frmMicrochipCurativa::colAnimal); }));
    const int r = g.Row();
    g.setCellValue(r, frmMicrochipCurativa::colDiagnostico, 90);
    ASSERT_TRUE(g.Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta("Curativa", "IDAnimal = 30 AND IDDiagnostico = 90 AND Tratamiento = ' ' AND GuidCurativa LIKE '{%}'"
                                 " AND CAST(Creado AS TEXT) = '2024-07-28 10:00:00' AND CAST(Modificado AS TEXT) = '2024-07-28 10:00:00'"),
              1);

    sql("UPDATE Curativa SET Modificado = '2000-01-01'");
    ASSERT_TRUE(teclear(g, frmMicrochipCurativa::colValor, QStringLiteral("12.5")));
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(finca->contar(QStringLiteral("Curativa"), QStringLiteral("Valor = 12.5") + sellada), 1);

    const QString clave = uno("SELECT GuidCurativa FROM Curativa").toString();
    g.setAllowDelete(true);
    ASSERT_TRUE(g.deleteRow(r));
    EXPECT_EQ(cuenta("Curativa"), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {clave}).toLongLong(), 1);

    // A diagnosis typed before any animal was read is refused as the entry
    // refuses it, at the window, and nothing is stored.
    m_dialogos.limpiar();
    ASSERT_TRUE(g.addNew());
    g.setCellValue(g.Row(), frmMicrochipCurativa::colDiagnostico, 90);
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{kSinAnimal});
    EXPECT_EQ(cuenta("Curativa"), 0);

    // A day ahead is its owner's to refuse, in its words, the row kept.
    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n", 200);
    ASSERT_TRUE(SimuladorLector::EsperarA([&] { return g.cellValue(g.Row(), frmMicrochipCurativa::colAnimal).toLongLong() == 31; }));
    const int nueva = g.Row();
    g.setCellValue(nueva, frmMicrochipCurativa::colDiagnostico, 90);
    g.setCellValue(nueva, frmMicrochipCurativa::colFecha, QDate(2024, 7, 29));
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("La fecha no puede ser mayor a hoy.")});
    EXPECT_TRUE(g.isPendingNewRow(nueva));
    EXPECT_TRUE(g.DataChanged());
    EXPECT_EQ(cuenta("Curativa"), 0);
    g.cancelEdit();
}

}  // namespace
