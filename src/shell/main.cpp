#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/db/SqlCipherCheck.h"
#include "core/ui/Espera.h"
#include "core/ui/QtDialogService.h"
#include "core/ui/frmLoginInterno.h"
#include "entry/ComportamientosGrid.h"
#include "entry/EventosEntrada.h"
#include "inventory/SalidaKardexEntrada.h"
#include "inventory/clsCDOmail.h"
#include "shell/TraduccionQt.h"
#include "shell/InstalacionActualizador.h"
#include "shell/PruebaArranque.h"
#include "shell/basActualizador.h"
#include "shell/frmPrincipal.h"
#include "utilities/MapaFinca.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char** argv)
{
    // The page windows share one GL context with the rest of the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The visual styles are palettes and sheets over one style, the same on
    // every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QCoreApplication::setOrganizationName(QStringLiteral("DAMUR"));
    QCoreApplication::setApplicationName(QStringLiteral("Veskarol"));
    QCoreApplication::setApplicationVersion(basActualizador::VersionPrograma());
    // Qt's own dialogs (file dialogs, message-box buttons) speak Spanish.
    TraduccionQt::instalar();

    // A check of an installed program answers on standard error, not on screen.
    const std::optional<PruebaArranque::Pedido> prueba = PruebaArranque::leer(QCoreApplication::arguments());
    const auto fallar = [&prueba](const QString& texto) {
        if (prueba)
            std::fprintf(stderr, "Fallo: %s\n", texto.toLocal8Bit().constData());
        else
            QMessageBox::critical(nullptr, QStringLiteral("Veskarol"), texto);
        return 1;
    };
    if (prueba && prueba->finca.isEmpty())
        return fallar(QStringLiteral("Uso: veskarol --prueba-arranque <granja.fin> [imagen.png]"));

    // Without the cipher, farm files would be written in the clear.
    if (db::cipherVersion().isEmpty())
        return fallar(QStringLiteral("La biblioteca de cifrado de la base de datos no está disponible."));
    QString error;
    if (!AppPaths::seedProgramFolder(&error))
        return fallar(error);

    Dialogos::QtDialogService dialogos;
    Dialogos::ServicioInstalado enPantalla(&dialogos);
    if (prueba)
        PruebaArranque::instalarDialogos();
    // A newer build ships a newer farm template.
    InstalacionActualizador::RenovarPlantilla();
    frmLoginInterno::Instalar();
    // Every entry window checks and saves its rows through the entry rules.
    instalarEventosEntrada(EventosEntrada::fabrica());
    // The tabs whose rows another model owns hand their grid to a behaviour.
    ComportamientosGrid::Instalar();
    // Treatment rows take their supplies out of the ledger, and give them back when deleted.
    SalidaKardexEntrada::Instalar();
    // A mail being sent shows the hourglass; the window repaints once it has gone.
    clsCDOmail::InstalarEspera([](bool ocupado) {
        if (ocupado) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        DoEvents();
        QApplication::restoreOverrideCursor();
    });
    // The farm's map opens in the desktop's browser.
    MapaFinca::InstalarAbridor([](const QUrl& url) { return QDesktopServices::openUrl(url); });

    frmPrincipal w;
    w.show();
    w.MDIForm_Load();
    if (prueba)
        PruebaArranque::ejecutar(w, *prueba);
    return app.exec();
}
