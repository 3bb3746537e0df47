// The animated chart of milk, growth and every family from the ribbon: the
// indicators picked in the wizard by clicks, one sent to the secondary
// axis, and the player's ticks fired by the walk to its last period.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "animated/ui/PaseoVideodata.h"

#include "animated/frmSeleccionVideodata.h"
#include "animated/frmVideodata.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>

namespace {

using paseo::Paseo;

using paseovideodata::ConPulsoManual;
using paseovideodata::PulsoManual;
using paseovideodata::ventana;

// Finds an indicator's row by the code held in the user data of column 0, so neither captions nor
// sort order matter; -1 when the list does not have it.
int fila(QTreeWidget* l, int codigo)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->data(0, Qt::UserRole).toInt() == codigo)
            return i;
    return -1;
}

// Seeds a copy of the template before the main window opens it. The inner block ends the seeding
// connection's scope first, so the rows are in the file when the program reads it.
void abrirFinca(Paseo& p)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("VideodataFamilias.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        const QDate hoy = QDate::currentDate();
        // A ewe milked this year and last month's heat-stress readings.
        c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                  "VALUES ('O1', -1, ?, ?, -1, -1)"),
                   {hoy.addYears(-4), hoy.addYears(-3)});
        const qint64 id = c->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        // The calving is a month older than the oldest recording, so all three recordings fall
        // within this lactation.
        c->execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"),
                   {id, hoy.addMonths(-4)});
        // Oldest first: 5 L three months ago, marked as the first recording, then 4 L and 3 L.
        for (int m = 3; m >= 1; --m)
            c->execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
                       {id, hoy.addMonths(-m), 2.0 + m, m == 3 ? -1 : 0});
        c->execute(QStringLiteral("INSERT INTO RegistroITH (NumeroDispositivo, Fecha, Temperatura, Humedad, ITH) "
                                  "VALUES (1, ?, 25, 60, 72.5)"),
                   {QDateTime(hoy.addDays(-2), QTime(12, 0))});
        c->execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, 12.5)"), {hoy.addDays(-2)});
    }
    EXPECT_TRUE(p.principal().AbrirArchivo(ruta));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// One walk's input and expected counts. The secondary code must be among the picked ones, since it
// is looked for again on the axes page.
struct Recorrido {
    int comando;
    int ofrecidos;  // indicators the family lists
    std::vector<int> codigos;
    int secundario;
    int periodos;
};

// The wizard from the command to the player, which plays to its last
// period.
frmVideodata* recorrer(Paseo& p, const Recorrido& r, const QString& captura)
{
    p.pulsar(r.comando);
    auto* w = ventana<frmSeleccionVideodata>(frmSeleccionVideodata::kNombre);
    EXPECT_NE(w, nullptr);
    // ASSERT macros need a void function, so a failed step here returns null and the caller's
    // ASSERT_NE ends the test.
    if (!w)
        return nullptr;
    EXPECT_EQ(w->lvwIndicadores->topLevelItemCount(), r.ofrecidos);
    // The row is looked up anew for each code, so a pick that shifts the list does not mislead the
    // next one.
    for (int codigo : r.codigos) {
        const int i = fila(w->lvwIndicadores, codigo);
        EXPECT_GE(i, 0) << codigo;
        Paseo::clicCelda(w->lvwIndicadores, i, 0);
        Paseo::clic(w->cmdAgrega);
    }
    EXPECT_EQ(w->lvwIndicadoresSeleccionados->topLevelItemCount(), int(r.codigos.size()));
    Paseo::clic(w->btnSiguiente);
    EXPECT_EQ(w->pagina(), 2);
    Paseo::clic(w->cboIndicadorPrincipal);
    // On a loaded machine the list opens and closes late: each key waits for
    // the widget it is meant for.
    EXPECT_TRUE(Paseo::esperar([] { return QApplication::activePopupWidget() != nullptr; }));
    // Escape closes the list without choosing. The Down that follows must reach the closed combo,
    // where a single press selects the first entry, index 0.
    Paseo::tecla(Qt::Key_Escape);
    EXPECT_TRUE(Paseo::esperar(
        [&] { return !QApplication::activePopupWidget() && Paseo::foco() == w->cboIndicadorPrincipal; }));
    Paseo::tecla(Qt::Key_Down);
    EXPECT_EQ(w->cboIndicadorPrincipal->currentIndex(), 0);
    Paseo::clic(w->txtNumeroPeriodos);
    // Selecting everything first makes the typed number replace the box's content instead of
    // adding to it.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QString::number(r.periodos));
    Paseo::clic(w->btnSiguiente);
    EXPECT_EQ(w->pagina(), 3);
    Paseo::clic(w->btnSiguiente);
    EXPECT_EQ(w->pagina(), 4);
    const int s = fila(w->lvwIndicadoresEjeY, r.secundario);
    EXPECT_GE(s, 0) << r.secundario;
    Paseo::clicCelda(w->lvwIndicadoresEjeY, s, 0);
    Paseo::clic(w->cmdAgregaEjeYSecundario);
    EXPECT_EQ(w->lvwIndicadoresEjeYSecundario->topLevelItemCount(), 1);
    // Without this return the next check would dereference a missing item.
    if (w->lvwIndicadoresEjeYSecundario->topLevelItemCount() != 1)
        return nullptr;
    EXPECT_EQ(w->lvwIndicadoresEjeYSecundario->topLevelItem(0)->data(0, Qt::UserRole).toInt(), r.secundario);
    Paseo::captura(captura + QStringLiteral("-ejes"), w);
    Paseo::clic(w->btnTerminar);
    auto* v = ventana<frmVideodata>(frmVideodata::kNombre);
    EXPECT_NE(v, nullptr);
    // The pace registers itself when the player creates it; if there is none, there is nothing to
    // fire below.
    if (!v || !PulsoManual::ultimo)
        return nullptr;
    // One stored row per indicator and period, even where the value is null: 2 codes over 6
    // periods give 12.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM InformacionVideoData")).toInt(),
              r.periodos * int(r.codigos.size()));
    int ticks = 0;
    // Firing returns false once the player has dropped its tick, which ends the loop; the count
    // therefore shows that it stopped by itself after exactly one tick per period.
    while (PulsoManual::ultimo->disparar())
        ++ticks;
    EXPECT_EQ(ticks, r.periodos);
    EXPECT_EQ(v->ejeX()->max(), r.periodos);
    Paseo::captura(captura, v);
    return v;
}

// A null value reads as 0 here, so a test for a period without data must query the column itself.
double valor(int codigo, int periodo)
{
    return fincaprueba::conexion()
        .scalar(QStringLiteral("SELECT ValorCalculado FROM InformacionVideoData WHERE CodigoIndicador = ? AND Periodo = ?"),
                {codigo, periodo})
        .toDouble();
}

TEST(PaseoVideodataFamilias, LecheConDosIndicadores)
{
    // Declared before the walk so that the player is built with the manual pace, and destroyed
    // after it.
    ConPulsoManual pulso;
    Paseo p;
    abrirFinca(p);
    // The 24 offered are codes 151 to 174.
    ASSERT_NE(recorrer(p, {1015, 24, {152, 157}, 157, 6}, QStringLiteral("videodata-leche")), nullptr);
    EXPECT_EQ(valor(152, 6), 1);  // the ewe is milked in the newest month
}

TEST(PaseoVideodataFamilias, CriaConUnaClaseDeCrecimientoYElDesteteEnElEjeSecundario)
{
    ConPulsoManual pulso;
    Paseo p;
    abrirFinca(p);
    // The 80 offered are codes 175 to 254. The picks are out of code order, and the last one goes
    // to the secondary axis.
    ASSERT_NE(recorrer(p, {1116, 80, {178, 176}, 176, 4}, QStringLiteral("videodata-cria")), nullptr);
}

TEST(PaseoVideodataFamilias, GeneralConUnIndicadorDeCadaFamiliaYElClima)
{
    ConPulsoManual pulso;
    Paseo p;
    abrirFinca(p);
    // All 256 codes are offered here; five picks over three periods make 15 stored rows.
    ASSERT_NE(recorrer(p, {509, 256, {16, 151, 178, 255, 256}, 256, 3}, QStringLiteral("videodata-general")), nullptr);
    auto& c = fincaprueba::conexion();
    // The newest month has the reading and the rain; the oldest has none.
    EXPECT_EQ(valor(255, 3), 73);
    // The stored figures are whole and a half goes up: 12.5 gives 13 and 72.5 gives 73, where
    // rounding to even would give 12 and 72.
    EXPECT_EQ(valor(256, 3), 13);
    // A month without readings is stored as null, not as zero.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT ValorCalculado FROM InformacionVideoData WHERE CodigoIndicador = 255 "
                                        "AND Periodo = 1"))
                    .isNull());
}

}  // namespace
