// Walk: "Registrar" of the air readings. The farmer types new readings in
// the grid (the moment filled in for him), is refused an impossible
// humidity, and deletes a stored reading with the Delete key.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "climate/CRegistroITH.h"
#include "climate/frmITH.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"

#include <QLineEdit>
#include <QMdiSubWindow>

#include <functional>

namespace {

using paseo::Paseo;

constexpr int kRegistrar = 510;
const QDateTime kAhora(QDate(2024, 5, 2), QTime(12, 0));

void celda(DataGrid* g, int fila, int col, const QString& texto)
{
    Paseo::clicCelda(g, fila, col);
    Paseo::escribir(texto);
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
}

// The row being typed dropped: the cell's edit, then the row.
void descartar()
{
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
}

qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"), const QVariantList& p = {})
{
    return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde), p).toLongLong();
}

// "Registrar" from the ribbon: its window, once shown.
frmITH* abrirRegistro(Paseo& p)
{
    p.pulsar(kRegistrar);
    frmITH* w = nullptr;
    Paseo::esperar([&] {
        auto& wm = WindowManager::instancia();
        w = wm.estaCargada(frmITH::kNombre) ? qobject_cast<frmITH*>(wm.ventana(frmITH::kNombre)) : nullptr;
        return w && w->isVisible();
    });
    return w;
}

TEST(PaseoRegistroITH, LecturasTecleadasComprobadasYBorradas)
{
    Reloj::Fijar(kAhora);
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("RegistroITH.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    CRegistroITH::Guardar(c, {2, QDateTime(QDate(2024, 5, 1), QTime(9, 0)), 18, 70, {}});
    CRegistroITH::Guardar(c, {1, QDateTime(QDate(2024, 4, 30), QTime(8, 0)), 15, 80, {}});

    frmITH* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdRegistroITH;
    ASSERT_EQ(g->ApproxCount(), 2);
    // Oldest first.
    EXPECT_EQ(g->cellValue(0, frmITH::kTemperatura).toDouble(), 15);
    EXPECT_EQ(g->cellValue(1, frmITH::kTemperatura).toDouble(), 18);

    // Begun in the temperature: the moment is now, no index yet.
    celda(g, 2, frmITH::kTemperatura, QStringLiteral("25"));
    EXPECT_EQ(g->cellValue(2, frmITH::kFecha).toDateTime(), kAhora);
    EXPECT_TRUE(g->isCellEmpty(2, frmITH::kIndice));
    celda(g, 2, frmITH::kHumedad, QStringLiteral("60"));
    Paseo::clicCelda(g, 0, frmITH::kFecha);  // leaving the row writes it
    Paseo::asentar();
    ASSERT_EQ(contar(QStringLiteral("RegistroITH")), 3);
    EXPECT_NEAR(c.scalar(QStringLiteral("SELECT ITH FROM RegistroITH WHERE NumeroDispositivo = 1 AND Fecha = ?"), {kAhora})
                    .toDouble(),
                72.82, 1e-9);

    // An impossible humidity: the message, the row kept as typed.
    Reloj::Fijar(kAhora.addSecs(600));
    for (const QString& h : {QStringLiteral("100,5"), QStringLiteral("-1")}) {
        celda(g, 3, frmITH::kHumedad, h);
        p.responder(CRegistroITH::kHumedadFuera);
        Paseo::clicCelda(g, 0, frmITH::kFecha);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(g->isPendingNewRow(3));
        EXPECT_EQ(g->Row(), 3);
        EXPECT_EQ(contar(QStringLiteral("RegistroITH")), 3);
    }
    descartar();

    // Letters in the temperature read as 0 once the cell is left.
    celda(g, 3, frmITH::kTemperatura, QStringLiteral("abc"));
    EXPECT_EQ(g->cellValue(3, frmITH::kTemperatura).toDouble(), 0);
    descartar();

    // A digit begins a date of the farmer's own; the space bar, now's date
    // whole selected.
    Paseo::clicCelda(g, 3, frmITH::kFecha);
    Paseo::escribir(QStringLiteral("0"));
    auto* caja = qobject_cast<QLineEdit*>(Paseo::foco());
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), "0");
    descartar();
    Paseo::clicCelda(g, 3, frmITH::kTemperatura);
    Paseo::clicCelda(g, 3, frmITH::kFecha);
    Paseo::tecla(Qt::Key_Space);
    ASSERT_TRUE(Paseo::esperar([&] {
        caja = qobject_cast<QLineEdit*>(Paseo::foco());
        return caja && !caja->text().isEmpty();
    }));
    EXPECT_EQ(caja->selectedText(), caja->text());
    EXPECT_EQ(g->cellValue(3, frmITH::kFecha).toDateTime(), kAhora.addSecs(600));
    Paseo::captura(QStringLiteral("registro-ith"), w);
    descartar();

    // Delete: the tombstone first, then the row gone.
    const QString guid = c.scalar(QStringLiteral("SELECT GuidRegistroITH FROM RegistroITH WHERE Temperatura = 15")).toString();
    Paseo::clicCelda(g, 0, frmITH::kTemperatura);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("RegistroITH")), 2);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'RegistroITH' AND GuidRegistro = ?"),
                     {guid}),
              1);
    WindowManager::instancia().descargar(w);
    Reloj::Liberar();
}

// A reading typed on a device and moment already stored takes that stored
// reading's place (one per device and moment): the grid shows it once, with
// the figures typed, whether the row is left upwards or to the empty line.
TEST(PaseoRegistroITH, LecturaDeUnMomentoGuardadoSeVeUnaVez)
{
    Reloj::Fijar(kAhora);
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("RegistroITHRepetido.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    CRegistroITH::Guardar(c, {1, kAhora, 15, 80, {}});

    frmITH* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdRegistroITH;
    ASSERT_EQ(g->ApproxCount(), 1);
    const struct {
        const char* salida;
        QString temperatura;
        std::function<void()> salir;
        int fila;
    } casos[] = {
        {"clic arriba", QStringLiteral("25"), [g] { Paseo::clicCelda(g, 0, frmITH::kHumedad); }, 0},
        {"abajo", QStringLiteral("26"), [] { Paseo::tecla(Qt::Key_Down); }, 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.salida);
        // Begun in the temperature: the moment is now, on device 1.
        celda(g, 1, frmITH::kTemperatura, k.temperatura);
        celda(g, 1, frmITH::kHumedad, QStringLiteral("60"));
        k.salir();
        Paseo::asentar();
        EXPECT_EQ(contar(QStringLiteral("RegistroITH")), 1);
        EXPECT_EQ(g->ApproxCount(), 1);
        EXPECT_EQ(g->cellText(0, frmITH::kTemperatura), k.temperatura);
        EXPECT_EQ(g->Row(), k.fila);
        EXPECT_EQ(g->currentIndex().row(), k.fila);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Temperatura FROM RegistroITH")).toDouble(), 26);
    WindowManager::instancia().descargar(w);
    Reloj::Liberar();
}

// A failed read of the readings at opening goes to the central handler
// under the window's loading, step 0; told to retry, it reads again and
// the grid shows the stored reading.
TEST(PaseoRegistroITH, UnaLecturaFallidaAlAbrirVaAlManejadorBajoLaCarga)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("RegistroITHFallido.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    CRegistroITH::Guardar(c, {1, kAhora, 15, 80, {}});
    frmITH* w = nullptr;
    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("RegistroITH"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Reintentar"));
        w = abrirRegistro(p);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmITH.Form_Load")});
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 0);
    EXPECT_EQ(w->grdRegistroITH->ApproxCount(), 1);
    WindowManager::instancia().descargar(w);
}

// On a tablet the grid opens with the tablet's large fonts and rows; on a
// computer it keeps its own. The window keeps its least size either way.
TEST(PaseoRegistroITH, LaRejillaSigueElModoDePantallaYLaVentanaSuTamanoMinimo)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("RegistroITHTableta.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    const int modo = ModoPantalla::g_TipoDispositivo;
    for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
        SCOPED_TRACE(m);
        ModoPantalla::g_TipoDispositivo = m;
        frmITH* w = abrirRegistro(p);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->grdRegistroITH->tabletMode(), m == ModoPantalla::kTablet);
        // Shrunk by the farmer, the window stays 9200 twips wide and 2000 high.
        QWidget* marco = WindowManager::marco(w) ? static_cast<QWidget*>(WindowManager::marco(w)) : w;
        marco->resize(100, 60);
        Paseo::asentar();
        EXPECT_GE(w->width(), Twips::toPixels(9200));
        EXPECT_GE(w->height(), Twips::toPixels(2000));
        WindowManager::instancia().descargar(w);
        Paseo::asentar();
    }
    ModoPantalla::g_TipoDispositivo = modo;
}

}  // namespace
