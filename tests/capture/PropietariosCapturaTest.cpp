// Every chute capture grid writes its rows through its table's owner: a row
// read and written at the chute, changed, and deleted reaches the file
// stamped and tombstoned as the owner writes; the owner's refusal keeps the
// row in edit with the owner's words; the weighing keeps taking what the
// scale reads. The reader's curative window, through CCurativa, likewise.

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
const QString kFuturo = QStringLiteral("La fecha no puede ser mayor a hoy.");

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
// weaning) and the date column a refused change moves into the future.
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
        int colFecha;           // -1: no refusal through the date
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
         escribir(celda(frmMicrochipPesajes::colPeso, "3500")), "Peso = 3500", frmMicrochipPesajes::colFecha},
        {"CondicionCorporal", [this] { return abrir<frmMicrochipCondicionCorporal>(); }, "982000000000001\r\n",
         escribir(celda(frmMicrochipCondicionCorporal::colCondicion, "3")), kLucera, "Condicion = 3",
         escribir(celda(frmMicrochipCondicionCorporal::colCondicion, "3.5")), "Condicion = 3.5",
         frmMicrochipCondicionCorporal::colFecha},
        {"Destetes", [this] { return abrir<frmMicrochipDestetes>(); }, "982000000000007\r\n",
         [this](MarcoCapturaGrid* w) {
             if (!elegir(w, frmMicrochipDestetes::colTipo, 1))
                 return false;
             bascula.Enviar("15\r\n");
             return w->grdDatos()->Update();
         },
         "IDAnimal = 70 AND date(Fecha) = '2024-07-28'", "idTipoDestete = 1", nullptr, nullptr, -1},
        {"Partos", [this] { return abrir<frmMicrochipPartos>(); }, "982000000000001\r\n",
         [this](MarcoCapturaGrid* w) {
             partos.detalles.push_back(std::vector<CriaDetalle>{{QStringLiteral("Nube"), -1, QString()}});
             return elegir(w, 3, 1) && w->grdDatos()->Update();
         },
         kLucera, "IDParto = 3", nullptr, nullptr, -1},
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
         "DiasGestacion = 31", 1},
        {"ControlLechero", [this] { return abrir<frmMicrochipControlLechero>(); }, "982000000000001\r\n",
         escribir(celda(3, "3")), kLucera, "Litros = 3", escribir(celda(3, "3.5")), "Litros = 3.5", 2},
        {"Secado", [this] { return abrir<frmMicrochipSecado>(); }, "982000000000001\r\n", escribir(celda(4, "2.5")),
         kLucera, "DiasLactancia = 195", nullptr, nullptr, -1},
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
        if (caso.colFecha >= 0) {
            // The window's rules pass a day ahead of the clock; its owner does not.
            m_dialogos.limpiar();
            const QString antes = uno(QStringLiteral("SELECT CAST(Fecha AS TEXT) FROM %1 WHERE %2").arg(tabla, fila)).toString();
            g.setCellValue(r, caso.colFecha, QDate(2024, 7, 29));
            EXPECT_FALSE(g.Update());
            EXPECT_EQ(mostrados().isEmpty() ? QString() : mostrados().constLast(), kFuturo) << vistos().toStdString();
            EXPECT_TRUE(g.DataChanged());
            EXPECT_EQ(uno(QStringLiteral("SELECT CAST(Fecha AS TEXT) FROM %1 WHERE %2").arg(tabla, fila)).toString(), antes);
            g.cancelEdit();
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

TEST_F(PropietariosCapturaTest, LasTablasDeLaCapturaTienenSuDuenoYElPesajeNoTieneTope)
{
    db::Connection& c = *FarmHandles::connection()->connection();
    for (const char* tabla : {"Partos", "Palpaciones", "Pesajes", "CondicionCorporal", "Destetes", "ControlLechero", "Secado"}) {
        const auto d = PropietariosCaptura::De(QString::fromLatin1(tabla));
        ASSERT_NE(d, nullptr) << tabla;
        EXPECT_EQ(d->Tabla(), QString::fromLatin1(tabla));
    }
    EXPECT_EQ(PropietariosCaptura::De(QStringLiteral("Animales2")), nullptr);
    struct Caso {
        CPesaje::Filas::Tope tope;
        double peso;
        bool guarda;
    };
    for (const Caso& k : std::vector<Caso>{{CPesaje::Filas::Tope::Hasta3000, 3000, true},
                                           {CPesaje::Filas::Tope::Hasta3000, 3000.5, false},
                                           {CPesaje::Filas::Tope::SinTope, 3500, true},
                                           {CPesaje::Filas::Tope::SinTope, 0, false}}) {
        CPesaje::Filas f(k.tope);
        bool guardado = true;
        try {
            f.Guardar(c, std::nullopt, {{QStringLiteral("IDAnimal"), 30}, {QStringLiteral("Fecha"), QDate(2024, 7, 1)}, {QStringLiteral("Peso"), k.peso}});
        } catch (const db::Error& e) {
            guardado = false;
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, "Peso inválido.");
        }
        EXPECT_EQ(guardado, k.guarda) << k.peso;
    }
}

// The reader's curative window: a read row with its diagnosis written,
// changed, deleted through CCurativa; a row without an animal refused in the
// owner's words and kept.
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

    // A diagnosis typed before any animal was read.
    m_dialogos.limpiar();
    ASSERT_TRUE(g.addNew());
    const int nueva = g.Row();
    g.setCellValue(nueva, frmMicrochipCurativa::colDiagnostico, 90);
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe ingresar el animal.")});
    EXPECT_TRUE(g.isPendingNewRow(nueva));
    EXPECT_TRUE(g.DataChanged());
    EXPECT_EQ(cuenta("Curativa"), 0);
    g.cancelEdit();
}

}  // namespace
