// The activity dialog of the economic report by activity: the active
// activities to tick, a date after today or no activity refused with the
// dialog left open, and every accepted run its own page window.

#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "economy/PaginaEconomia.h"
#include "economy/frmActividades.h"
#include "economy/frmEconoWeb.h"
#include "economy/frmProyeccion.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// Activo takes its three states here: -1, NULL and 0. Only the 0 row, Vieja, is left out of the
// dialog, so list rows 0, 1 and 2 hold the ids 1, 2 and 4. The tests tick by row and rely on this.
void sembrar(const fincaprueba::FincaAbierta& f)
{
    f.ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES"
                              " (1, 'Leche', -1), (2, 'Carne', NULL), (3, 'Vieja', 0), (4, 'Lana', -1)"));
}

// linea is the row in the list from 0, not an IDActividad: row 2 is Lana, id 4. It must be below
// the list's count, since item() gives null past the end.
void marcar(frmActividades& dlg, int linea)
{
    dlg.ListActividades->item(linea)->setCheckState(Qt::Checked);
}

// The clock, the dialog service and the window area are set globally, so whatever SetUp installs
// TearDown must take back. The farm is a member and is therefore already open when SetUp fixes the
// clock.
class frmActividadesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Today becomes 15 March 2024. The dialog's opening date and the case refused as tomorrow,
        // 16 March, both hang on it.
        Reloj::Fijar(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Dialogos::instalar(&m_dialogos);
        m_area.resize(900, 700);
        m_area.show();
        WindowManager::instancia().setMdiArea(&m_area);
        // The page has one path for all the tests. A page left by an earlier run would spoil the
        // checks on whether the file exists.
        QFile::remove(PaginaEconomia::RutaEconomia());
    }
    void TearDown() override
    {
        // subWindowList() returns its own list, so deleting a window, which takes it out of the
        // area, does not upset the loop.
        for (QMdiSubWindow* s : m_area.subWindowList())
            delete s;
        // The area and the dialog service die with the fixture just after this, so the global
        // pointers to them are cleared first.
        WindowManager::instancia().setMdiArea(nullptr);
        Dialogos::instalar(nullptr);
        Reloj::Liberar();
    }

    fincaprueba::FincaAbierta m_finca;
    Dialogos::ScriptedDialogService m_dialogos;
    QMdiArea m_area;
};

TEST_F(frmActividadesTest, ListaLasActivasYDevuelveLasMarcadasEnSuOrden)
{
    sembrar(m_finca);
    frmActividades dlg(*m_finca.conexion());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Informe por actividad"));
    EXPECT_EQ(dlg.dtpProyeccion->date(), QDate(2024, 3, 15));
    ASSERT_EQ(dlg.ListActividades->count(), 3);  // Vieja is inactive; an empty state is active
    EXPECT_EQ(dlg.ListActividades->item(1)->text(), QStringLiteral("Carne"));
    // Ticked from the bottom up, yet ids 1 and 4 come back in that order: the result follows the
    // list, not the order of ticking.
    marcar(dlg, 2);
    marcar(dlg, 0);
    const auto elegidas = dlg.Elegidas();
    ASSERT_EQ(elegidas.size(), 2u);
    EXPECT_EQ(elegidas[0].id, 1);
    EXPECT_EQ(elegidas[1].id, 4);
    EXPECT_EQ(elegidas[1].nombre, QStringLiteral("Lana"));
}

TEST_F(frmActividadesTest, MananaONingunaActividadSeRechazanYElDialogoSigueAbierto)
{
    sembrar(m_finca);
    // Each case breaks one rule only: tomorrow comes with an activity ticked, and nothing ticked
    // comes with today's date. The second gives just the activity message, so today itself is an
    // accepted date.
    const struct {
        const char* caso;
        QDate fecha;
        bool marcada;
        const char* mensaje;
    } casos[] = {
        {"tomorrow", QDate(2024, 3, 16), true, "La fecha de proyección debe ser anterior a la fecha actual"},
        {"none ticked", QDate(2024, 3, 15), false, "Debe seleccionar alguna actividad"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogos.limpiar();
        frmActividades dlg(*m_finca.conexion());
        // Shown first because the check that the dialog stays open reads isVisible(), which is
        // false for a dialog never shown.
        dlg.show();
        dlg.dtpProyeccion->setDate(c.fecha);
        if (c.marcada)
            marcar(dlg, 0);
        dlg.cmdOK_Click();
        ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_EQ(m_dialogos.mensajes()[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(m_dialogos.mensajes()[0].titulo, QStringLiteral("Economía"));
        EXPECT_EQ(m_dialogos.mensajes()[0].icono, Dialogos::vbExclamation);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(QFile::exists(PaginaEconomia::RutaEconomia()));
        EXPECT_TRUE(m_area.subWindowList().isEmpty());
    }
}

TEST_F(frmActividadesTest, DosAceptarDanDosVentanas)
{
    sembrar(m_finca);
    // The runs tick different rows, Leche and then Carne, and write to the same page path. The
    // second must add a window and not reuse the first one's.
    for (int corrida = 0; corrida < 2; ++corrida) {
        frmActividades dlg(*m_finca.conexion());
        dlg.show();
        marcar(dlg, corrida);
        dlg.cmdOK_Click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(m_dialogos.mensajes().empty());
    EXPECT_TRUE(QFile::exists(PaginaEconomia::RutaEconomia()));
    const auto ventanas = m_area.subWindowList();
    ASSERT_EQ(ventanas.size(), 2);
    for (QMdiSubWindow* s : ventanas) {
        auto* w = qobject_cast<frmEconoWeb*>(s->widget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Economia"));
    }
}

// A report that cannot be made goes to the central handler under the
// report's own name, and no window opens on an older page.
TEST_F(frmActividadesTest, UnaPaginaQueNoSeEscribeEsErrorDeAccesoYNoAbreVentana)
{
    sembrar(m_finca);
    // A folder where the page goes: the file cannot be written.
    QFile::remove(PaginaEconomia::RutaEconomia());
    ASSERT_TRUE(QDir().mkpath(PaginaEconomia::RutaEconomia()));
    // group_concat joins the numbers of all matching rows, so comparing with "75" checks the count
    // too: two errors would read "75,75" and none would give an empty text.
    const auto numeros = [&](const char* procedimiento) {
        return m_finca
            .escalar(QStringLiteral("SELECT group_concat(Numero) FROM RegistroErrores WHERE Procedimiento = ? "
                                     "AND Objeto = 'frmEconomia'"),
                      {QString::fromLatin1(procedimiento)})
            .toString();
    };
    // The answer is queued before the click because the handler asks while cmdOK_Click() is still
    // running.
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        frmProyeccion dlg(*m_finca.conexion());
        dlg.show();
        dlg.cmdOK_Click();
    }
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        frmActividades dlg(*m_finca.conexion());
        dlg.show();
        marcar(dlg, 0);
        dlg.cmdOK_Click();
    }
    EXPECT_EQ(numeros("InformeEconomia"), QStringLiteral("75"));
    EXPECT_EQ(numeros("InformeEconomiaAct"), QStringLiteral("75"));
    EXPECT_TRUE(m_area.subWindowList().isEmpty());
    // SetUp's QFile::remove cannot delete a folder, so this test clears its own; otherwise later
    // tests could not write their page.
    QDir(PaginaEconomia::RutaEconomia()).removeRecursively();
}

// A section that cannot read its movements goes to the central handler
// under its own name; the report goes on and its page opens.
TEST_F(frmActividadesTest, UnaSeccionQueFallaVaAlManejadorYElInformeSeAbre)
{
    sembrar(m_finca);
    // The table stays renamed for both dialogs, so the general report and the one by activity meet
    // the same failure.
    m_finca.ejecutar(QStringLiteral("ALTER TABLE Economia RENAME TO Apartada"));
    const auto registrados = [&](const char* procedimiento) {
        return m_finca
            .escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = ? "
                                    "AND Objeto = 'frmEconomia'"),
                     {QString::fromLatin1(procedimiento)})
            .toInt();
    };
    // Two answers, one for each section that fails: expenses and income each reach the handler
    // separately.
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        frmProyeccion dlg(*m_finca.conexion());
        dlg.show();
        dlg.cmdOK_Click();
    }
    EXPECT_EQ(registrados("Egresos"), 1);
    EXPECT_EQ(registrados("Ingresos"), 1);
    // Zero under the report's own name shows that the abort ended the section alone and did not
    // climb to the routine that calls it.
    EXPECT_EQ(registrados("InformeEconomia"), 0);
    EXPECT_EQ(m_area.subWindowList().size(), 1);
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        frmActividades dlg(*m_finca.conexion());
        dlg.show();
        marcar(dlg, 0);
        dlg.cmdOK_Click();
    }
    EXPECT_EQ(registrados("EgresosPorActividad"), 1);
    EXPECT_EQ(registrados("IngresosPorActividad"), 1);
    EXPECT_EQ(registrados("InformeEconomiaAct"), 0);
    // The list holds the handler's messages from both runs, so it cannot be expected empty; only
    // the text about a page that could not be written is ruled out.
    for (const auto& m : m_dialogos.mensajes())
        EXPECT_FALSE(m.texto.startsWith(QStringLiteral("No se pudo escribir el informe"))) << m.texto.toStdString();
    EXPECT_FALSE(m_area.subWindowList().isEmpty());
}

// The herd's valuation is read by the routines that value it: a table of
// values or an activity's categories that cannot be read are told under
// their names, the months are then worth 0 and the report still opens.
TEST_F(frmActividadesTest, UnaValoracionQueNoSePuedeLeerVaAlManejadorBajoSuRutina)
{
    sembrar(m_finca);
    const auto registrados = [&](const char* procedimiento) {
        return m_finca
            .escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = ? "
                                    "AND Objeto = 'frmEconomia'"),
                     {QString::fromLatin1(procedimiento)})
            .toInt();
    };
    // tabla is the table put out of reach, porActividad picks the dialog to run and rutina is the
    // name the error must carry. ParamValor comes twice because each report reads it under a
    // different routine.
    struct Caso {
        const char* tabla;
        bool porActividad;
        const char* rutina;
    } casos[] = {
        {"ParamValor", false, "ValorizaPorEdad"},
        {"ParamValor", true, "Valoriza_Actividad_Edad"},
        {"CategoriasActividad", true, "Valoriza_Actividad_Edad"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tabla) + (caso.porActividad ? " por actividad" : " general"));
        // The log and the windows are emptied for each case, so the counts of 1 below belong to
        // this case alone.
        m_finca.ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        // A table name cannot be a bound parameter in SQL, so it is written into the text.
        m_finca.ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO Apartada").arg(QLatin1String(caso.tabla)));
        for (QMdiSubWindow* s : m_area.subWindowList())
            delete s;
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        if (caso.porActividad) {
            frmActividades dlg(*m_finca.conexion());
            dlg.show();
            marcar(dlg, 0);
            dlg.cmdOK_Click();
        } else {
            frmProyeccion dlg(*m_finca.conexion());
            dlg.show();
            dlg.cmdOK_Click();
        }
        EXPECT_EQ(registrados(caso.rutina), 1);
        // With the check above, this means the failure was logged once in all: no other routine
        // recorded it, nor was it repeated month by month.
        EXPECT_EQ(m_finca.escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores")).toInt(), 1);
        EXPECT_EQ(m_area.subWindowList().size(), 1);
        // One farm serves all the cases. Without this the second case would find no ParamValor to
        // rename, and the name Apartada would still be taken for the third.
        m_finca.ejecutar(QStringLiteral("ALTER TABLE Apartada RENAME TO %1").arg(QLatin1String(caso.tabla)));
    }
}

}  // namespace
