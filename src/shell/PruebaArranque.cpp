/*
 * Runs an unattended start of the program and turns what it finds into an exit code. leer takes
 * the request from the command line, instalarDialogos puts a scripted dialog service in place, and
 * ejecutar queues the check for the event loop. comprobar collects failures as texts instead of
 * stopping at the first, so one run reports them together. The dialog service is a single shared
 * object: comprobar gives it the farm's path beforehand and afterwards reads from it the dialogs
 * requested and the critical messages counted.
 */
#include "shell/PruebaArranque.h"

#include "capture/import/LecturaAislada.h"
#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/VeskcalcLoader.h"
#include "shell/AperturaFinca.h"
#include "shell/CommandDispatcher.h"
#include "shell/frmPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace PruebaArranque {

namespace {

constexpr int kCrearGranja = 402;

void decir(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Answers as a farmer pressing Enter would, hands the farm's path to the
// save dialog, and says every message on standard error.
class DialogosDePrueba : public Dialogos::ScriptedDialogService {
public:
    int MsgBox(const Dialogos::Mensaje& m) override
    {
        if (m.icono == Dialogos::vbCritical)
            ++criticos;
        // A bare carriage return would make lines overwrite each other on a terminal, so it
        // becomes a line feed.
        decir(QStringLiteral("Mensaje: ") + QString(m.texto).replace(u'\r', u'\n'));
        return ScriptedDialogService::MsgBox(m);
    }

    int criticos = 0;
};

// Built on first use and kept until the process ends, so the pointer handed to Dialogos::instalar
// stays valid for the whole run.
DialogosDePrueba& dialogos()
{
    static DialogosDePrueba d;
    return d;
}

QStringList comprobar(frmPrincipal& principal, const Pedido& pedido)
{
    QStringList fallos;
    // Queued before the command runs, because the command's save dialog takes its answer from this
    // queue.
    dialogos().encolarRuta(pedido.finca);
    CommandDispatcher* comandos = principal.dispatcher();
    if (!comandos || !comandos->execute(kCrearGranja))
        fallos << QStringLiteral("La orden «Crear Granja» no se ejecutó.");
    if (!FarmHandles::isFarmOpen() || !QFileInfo(pedido.finca).isFile())
        fallos << QStringLiteral("No se creó ni abrió la granja %1.").arg(pedido.finca);
    // Where the farmer was offered to keep the farm: a folder he sees, not
    // the hidden program folder.
    for (const Dialogos::Solicitud& d : dialogos().solicitudes())
        if (d.tipo == Dialogos::Solicitud::Abrir) {
            decir(QStringLiteral("Diálogo «Crear Granja» en %1").arg(d.carpeta));
            // Refused are the program folder, whatever lies below it, and the folder NivelAnterior
            // gives for it. The added '/' spares siblings: with /a/prog, /a/prog/x fails but
            // /a/prog2 passes.
            const QString programa = QDir(AppPaths::programFolder()).absolutePath();
            const QString carpeta = QDir(d.carpeta).absolutePath();
            if (carpeta == programa || carpeta.startsWith(programa + u'/')
                || carpeta == QDir(AperturaFinca::NivelAnterior(programa)).absolutePath())
                fallos << QStringLiteral("El diálogo «Crear Granja» se abrió en la carpeta oculta %1.").arg(d.carpeta);
            break;
        }

    VeskcalcLoader veskcalc;
    if (!veskcalc.cargar())
        fallos << veskcalc.error();

    // The reader answers a call without a workbook with its usage code; a
    // reader that cannot start (missing, or missing a library) does not.
    QProcess lector;
    lector.start(importacion::rutaLector(), {});
    // waitForFinished is false both for a process that never started and for one still running
    // after 60 seconds, so the exit code is looked at only once there is one.
    if (!lector.waitForFinished(60000) || lector.exitStatus() != QProcess::NormalExit || lector.exitCode() != 2)
        fallos << QStringLiteral("El lector de libros %1 no arrancó: %2")
                      .arg(importacion::rutaLector(), lector.errorString());

    if (dialogos().criticos > 0)
        fallos << QStringLiteral("El programa mostró %1 error(es).").arg(dialogos().criticos);

    if (!pedido.imagen.isEmpty() && !principal.grab().save(pedido.imagen))
        fallos << QStringLiteral("No se pudo guardar la imagen %1.").arg(pedido.imagen);
    return fallos;
}

}  // namespace

std::optional<Pedido> leer(const QStringList& argumentos)
{
    // The two arguments after the flag are optional: the farm becomes an absolute path, the
    // picture's path stays as typed.
    const qsizetype i = argumentos.indexOf(QStringLiteral("--prueba-arranque"));
    if (i < 0)
        return std::nullopt;
    Pedido p;
    if (i + 1 < argumentos.size())
        p.finca = QFileInfo(argumentos[i + 1]).absoluteFilePath();
    if (i + 2 < argumentos.size())
        p.imagen = argumentos[i + 2];
    return p;
}

void instalarDialogos()
{
    Dialogos::instalar(&dialogos());
}

// pedido is copied into the lambda because the timer fires after this function has returned;
// principal is held by reference, and as the timer's context object it cancels the call if it is
// destroyed first.
void ejecutar(frmPrincipal& principal, const Pedido& pedido)
{
    // Once the event loop runs, so the window has shown and laid out.
    QTimer::singleShot(0, &principal, [&principal, pedido] {
        const QStringList fallos = comprobar(principal, pedido);
        for (const QString& f : fallos)
            decir(QStringLiteral("Fallo: ") + f);
        if (fallos.isEmpty())
            decir(QStringLiteral("Arranque correcto: granja %1 creada y abierta, componente de estadística "
                                 "y lector de libros en su sitio.")
                      .arg(pedido.finca));
        QCoreApplication::exit(fallos.isEmpty() ? 0 : 1);
    });
}

}  // namespace PruebaArranque
