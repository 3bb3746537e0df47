// The semen listing dialog offscreen: the sire goes to the page as typed,
// and a page that cannot be written goes to the central handler under the
// page's own name, with no window on an older page.

#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "economy/PaginasSemen.h"
#include "economy/frmPeriodoListadoSemen.h"
#include "core/grid/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// Prepares one sire with a single semen outgoing entry, on a clock fixed at 31 May 2024. As clock,
// dialogs and area are shared by the whole program, TearDown releases each of them.
class frmPeriodoListadoSemenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
        Dialogos::instalar(&dialogos);
        area.resize(900, 700);
        area.show();
        WindowManager::instancia().setMdiArea(&area);
        auto& c = *f.conexion();
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla, Rep, Presente) "
                                 "VALUES ('Toro A', 0, -1, -1, 0)"));
        // The id is assigned by the database, so it is looked up by name and then used to tie the
        // entry to the sire.
        const qint64 toro = c.scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Toro A'")).toLongLong();
        // 'Ana' is the mark the tests look for: it is on the page only if this entry was listed.
        // The date, 4 May, lies inside the period from 1 to 31 May.
        c.execute(QStringLiteral("INSERT INTO SalidasSemen (IDElemento, Fecha, Cantidad, Motivo) "
                                 "VALUES (?, '2024-05-04', 4, 'Ana')"),
                  {toro});
    }
    void TearDown() override
    {
        qDeleteAll(area.subWindowList());
        WindowManager::instancia().setMdiArea(nullptr);
        Dialogos::instalar(nullptr);
        Reloj::Liberar();
    }
    // A page that cannot be opened reads as empty text. It then contains neither of the two texts
    // the sire test looks for, so a missing page fails that test.
    static QString leer(const QString& nombre)
    {
        QFile a(AppPaths::programFolder() + u'/' + nombre);
        return a.open(QIODevice::ReadOnly) ? QString::fromUtf8(a.readAll()) : QString();
    }

    fincaprueba::FincaAbierta f;
    Dialogos::ScriptedDialogService dialogos;
    QMdiArea area;
};

// A typed sire that is no sire's name as it stands, a trailing blank
// included, gives the empty-period page.
TEST_F(frmPeriodoListadoSemenTest, ElReproductorVaComoSeTecleo)
{
    // The same name as stored, with a blank after it and with a blank before it. Only the first is
    // the sire's name, so trimming at any point on the way would make the other two list the
    // entry.
    const struct {
        const char* tecleado;
        bool lista;
    } casos[] = {{"Toro A", true}, {"Toro A ", false}, {" Toro A", false}};
    for (const auto& caso : casos) {
        frmPeriodoListadoSemen dlg(*f.conexion());
        // Preparar() fixes the kind of listing and its starting dates, so the test sets its own
        // date and sire after it.
        dlg.Preparar(35);
        dlg.dtpFechaIni->setDate(QDate(2024, 5, 1));
        // Sets the edit text without choosing an entry of the list, which is how a typed name
        // arrives, blanks included.
        dlg.cboConcepto->setEditText(QString::fromUtf8(caso.tecleado));
        dlg.cmdOK_Click();
        const QString pagina = leer(QStringLiteral("Semen SalidasSemen.htm"));
        // The page must hold exactly one of two things, the entry or the notice of an empty
        // period; the two checks use opposite conditions to see to that.
        EXPECT_EQ(pagina.contains(QStringLiteral("<TD>Ana&nbsp;</TD>")), caso.lista) << caso.tecleado;
        EXPECT_EQ(pagina.contains(QStringLiteral("No hay movimientos en el kardex registrados para el período")),
                  !caso.lista)
            << caso.tecleado;
    }
}

// Each of the three listings: its caption, its dates and lists, and the
// window 5300 twips high.
TEST_F(frmPeriodoListadoSemenTest, CadaListadoSeAbreConSuForma)
{
    // Codes 34 and 35 cover a period and can be limited to a sire; 36 has only an end date, so the
    // other two controls are hidden.
    const struct {
        int tipo;
        const char* titulo;
        bool inicioYReproductor;
    } casos[] = {{34, "Semen Entradas", true}, {35, "Semen Salidas", true}, {36, "Saldos", false}};
    for (const auto& caso : casos) {
        frmPeriodoListadoSemen dlg(*f.conexion());
        dlg.Preparar(caso.tipo);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(dlg.height(), Twips::toPixels(5300)) << caso.tipo;
        // The width may exceed 7185 twips when the layout needs more room for its contents, while
        // the height must match exactly.
        EXPECT_EQ(dlg.width(), std::max(Twips::toPixels(7185), dlg.minimumSizeHint().width())) << caso.tipo;
        EXPECT_EQ(dlg.dtpFechaFin->date(), QDate(2024, 5, 31)) << caso.tipo;
        // The dialog is never shown here, so isVisibleTo() asks whether the control would appear
        // along with it.
        EXPECT_EQ(dlg.dtpFechaIni->isVisibleTo(&dlg), caso.inicioYReproductor) << caso.tipo;
        EXPECT_EQ(dlg.cboConcepto->isVisibleTo(&dlg), caso.inicioYReproductor) << caso.tipo;
        if (caso.inicioYReproductor) {
            // The start is the first day of the current month, checked only where the box is
            // offered.
            EXPECT_EQ(dlg.dtpFechaIni->date(), QDate(2024, 5, 1)) << caso.tipo;
        }
    }
}

TEST_F(frmPeriodoListadoSemenTest, UnaPaginaQueFallaVaAlManejadorYNoAbreVentana)
{
    // Both tables are taken away before the loop, so that each of the two pages fails while
    // reading its data.
    f.conexion()->execute(QStringLiteral("ALTER TABLE SalidasSemen RENAME TO OtraTabla"));
    f.conexion()->execute(QStringLiteral("ALTER TABLE InventarioSemen RENAME TO OtraTabla2"));
    const struct {
        int tipo;
        const char* procedimiento;
    } casos[] = {{35, "ListadoSemen"}, {36, "ListadoSaldos"}};
    for (const auto& caso : casos) {
        // One answer per case, queued ahead because the error's dialog opens during the click on
        // OK.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        frmPeriodoListadoSemen dlg(*f.conexion());
        dlg.Preparar(caso.tipo);
        dlg.show();
        dlg.cmdOK_Click();
        // The record must carry the name of the page's routine and the object
        // 'FrmSemenInventario', once for each case.
        EXPECT_EQ(f.conexion()
                      ->scalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = ? "
                                              "AND Objeto = 'FrmSemenInventario'"),
                               {QString::fromLatin1(caso.procedimiento)})
                      .toInt(),
                  1)
            << caso.procedimiento;
        for (const auto& m : dialogos.mensajes())
            EXPECT_FALSE(m.texto.startsWith(QStringLiteral("No se pudo escribir la página de semen")));
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

// A page that cannot be written is a file access error of the page's own
// routine, and no window opens on an older page.
TEST_F(frmPeriodoListadoSemenTest, UnaPaginaQueNoSeEscribeEsErrorDeAcceso)
{
    // Folders where the pages go: no file can be written there.
    const QStringList rutas = {PaginasSemen::RutaMovimientos(PaginasSemen::kEntradas),
                               PaginasSemen::RutaMovimientos(PaginasSemen::kSalidas), PaginasSemen::RutaSaldos()};
    // All three pages are blocked before the loop, the one for entries too, although the cases run
    // only codes 35 and 36. Any file already there is removed first, since a folder cannot take
    // its name.
    for (const QString& r : rutas) {
        QFile::remove(r);
        ASSERT_TRUE(QDir().mkpath(r));
    }
    const struct {
        int tipo;
        const char* procedimiento;
    } casos[] = {{35, "ListadoSemen"}, {36, "ListadoSaldos"}};
    for (const auto& caso : casos) {
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        frmPeriodoListadoSemen dlg(*f.conexion());
        dlg.Preparar(caso.tipo);
        dlg.show();
        dlg.cmdOK_Click();
        // The joined numbers equal "75" only if there is a single record and that is its number.
        EXPECT_EQ(f.conexion()
                      ->scalar(QStringLiteral("SELECT group_concat(Numero) FROM RegistroErrores WHERE Procedimiento = ? "
                                              "AND Objeto = 'FrmSemenInventario'"),
                               {QString::fromLatin1(caso.procedimiento)})
                      .toString(),
                  QStringLiteral("75"))
            << caso.procedimiento;
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    // Clears the folders from the pages' usual paths, so that later runs can write there again.
    for (const QString& r : rutas)
        QDir(r).removeRecursively();
}

}  // namespace
