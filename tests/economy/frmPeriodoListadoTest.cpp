// The period dialog of the income and expense listings: the active
// activities and every item offered, the caption choosing the listing, and
// every accepted run its own page window.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "FincaEconomia.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "economy/ListadoEconomia.h"
#include "economy/frmEconoWeb.h"
#include "economy/frmPeriodoListado.h"
#include "economy/frmPeriodoListadoKardex.h"
#include "economy/frmPeriodoListadoSemen.h"
#include "inventory/ListadosKardex.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The listing period dialogs have no default and no cancel button: Enter
// and Esc, where the focus is and on the dialog, leave each open;
// "&Cancelar" or the frame closes it.
TEST(frmPeriodoListado, EnterYEscNoCierranLosDialogosDePeriodoDeLosListados)
{
    fincaprueba::FincaAbierta f;
    frmPeriodoListado economia(f.conexion());
    frmPeriodoListadoKardex kardex(*f.conexion(), ListadosKardex::Entradas);
    frmPeriodoListadoSemen semen(*f.conexion());
    for (QDialog* d : std::initializer_list<QDialog*>{&economia, &kardex, &semen}) {
        SCOPED_TRACE(d->metaObject()->className());
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, tecla);
            QTest::keyClick(d, tecla);
        }
        EXPECT_TRUE(d->isVisible());
        for (QPushButton* b : d->findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
        EXPECT_EQ(d->result(), 0);
        d->close();
        EXPECT_FALSE(d->isVisible());
    }
}

TEST(frmPeriodoListado, OfreceLasActivasYCadaAceptarAbreSuListado)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    Reloj::Fijar(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    WindowManager::instancia().setMdiArea(&area);
    const ListadoEconomia::Filtro egresos{QStringLiteral("Egresos"), {}, {}, {}, {}};
    QFile::remove(ListadoEconomia::Ruta(egresos));

    for (int corrida = 0; corrida < 2; ++corrida) {
        frmPeriodoListado dlg(f.conexion());
        dlg.setWindowTitle(QStringLiteral("Egresos"));
        ASSERT_EQ(dlg.cboActividad->count(), 2);  // Vieja is inactive
        EXPECT_EQ(dlg.cboActividad->itemText(0), QStringLiteral("Carne"));
        EXPECT_EQ(dlg.cboConcepto->count(), 5);
        EXPECT_TRUE(dlg.cboActividad->currentText().isEmpty());
        EXPECT_EQ(dlg.dtpFechaIni->date(), QDate(2024, 2, 14));
        EXPECT_EQ(dlg.dtpFechaFin->date(), QDate(2024, 3, 15));
        dlg.cboActividad->setEditText(QStringLiteral("Carne"));
        dlg.show();
        // A fixed dialog: no minimise or maximise button, no resizing.
        EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
        dlg.cmdOK_Click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(dialogos.mensajes().empty());
    QFile pagina(ListadoEconomia::Ruta(egresos));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QByteArray html = pagina.readAll();
    EXPECT_TRUE(html.contains("<TD>Arriendo&nbsp;</TD>"));
    EXPECT_FALSE(html.contains("Mano de obra"));
    const auto ventanas = area.subWindowList();
    ASSERT_EQ(ventanas.size(), 2);
    for (QMdiSubWindow* s : ventanas) {
        auto* w = qobject_cast<frmEconoWeb*>(s->widget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Economia"));
        delete s;
    }
    WindowManager::instancia().setMdiArea(nullptr);
    Dialogos::instalar(nullptr);
    Reloj::Liberar();
}

// A listing that cannot be written goes to the central handler under the
// listing's own name and opens no window; the cut-off date alone makes it lower.
TEST(frmPeriodoListado, UnListadoQueFallaVaAlManejadorYSoloLaFechaDeCorte)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    QMdiArea area;
    area.show();
    WindowManager::instancia().setMdiArea(&area);
    {
        frmPeriodoListado dlg(f.conexion());
        dlg.setWindowTitle(QStringLiteral("Ingresos"));
        f.ejecutar(QStringLiteral("ALTER TABLE ListaRubros RENAME TO OtraTabla"));
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        dlg.show();
        dlg.cmdOK_Click();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(area.subWindowList().isEmpty());
        ASSERT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(f.escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = 'ListadoEconomia' "
                                           "AND Objeto = 'frmEconomia'"))
                      .toInt(),
                  1);
        f.ejecutar(QStringLiteral("ALTER TABLE OtraTabla RENAME TO ListaRubros"));

        const int alto = dlg.sizeHint().height();
        dlg.Redimensionar();
        EXPECT_FALSE(dlg.dtpFechaIni->isVisible());
        EXPECT_FALSE(dlg.lblFechaIni->isVisible());
        EXPECT_TRUE(dlg.dtpFechaFin->isVisible());
        EXPECT_LT(dlg.height(), alto);
    }
    WindowManager::instancia().setMdiArea(nullptr);
    Dialogos::instalar(nullptr);
}

// A page that cannot be written is a file access error of the listing.
TEST(frmPeriodoListado, UnaPaginaQueNoSeEscribeEsErrorDeAcceso)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    QMdiArea area;
    area.show();
    WindowManager::instancia().setMdiArea(&area);
    const QString ruta = ListadoEconomia::Ruta({QStringLiteral("Ingresos"), {}, {}, {}, {}});
    QFile::remove(ruta);
    ASSERT_TRUE(QDir().mkpath(ruta));
    {
        frmPeriodoListado dlg(f.conexion());
        dlg.setWindowTitle(QStringLiteral("Ingresos"));
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        dlg.show();
        dlg.cmdOK_Click();
        EXPECT_TRUE(area.subWindowList().isEmpty());
        EXPECT_EQ(f.escalar(QStringLiteral("SELECT group_concat(Numero) FROM RegistroErrores "
                                           "WHERE Procedimiento = 'ListadoEconomia' AND Objeto = 'frmEconomia'"))
                      .toString(),
                  QStringLiteral("75"));
    }
    QDir(ruta).removeRecursively();
    WindowManager::instancia().setMdiArea(nullptr);
    Dialogos::instalar(nullptr);
}

// Each list is read as a step of its own: going on past a list that cannot
// be read still offers the other.
TEST(frmPeriodoListado, UnaListaQueNoSeLeeDejaLlenarLaOtra)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        fincaprueba::LecturaRechazada rechazo(*f.conexion(), QStringLiteral("ListaActividades"));
        frmPeriodoListado dlg(f.conexion());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmPeriodoListado.Form_Load")});
        EXPECT_EQ(dlg.cboActividad->count(), 0);
        EXPECT_EQ(dlg.cboConcepto->count(), 5);
    }
    Dialogos::instalar(nullptr);
}

}  // namespace
