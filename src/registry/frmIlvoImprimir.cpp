/*
 * Lets the user choose among text files, workbooks and two printed listings, and produces the
 * ticked ones in one pass. Mostrar keeps a single dialog, whose constructor prepares the export
 * folder. Aceptar then works through the boxes in a fixed order: text files, workbooks, listing
 * 60, listing 59. Each step runs in its own error trap, so a failure does not stop the later ones,
 * and adds a line to a summary shown at the end. The files take their rows in the order last set
 * by the check-list grid.
 */
#include "registry/frmIlvoImprimir.h"

#include "core/grid/Twips.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/FileMode.h"
#include "core/ui/TeclasDialogo.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "registry/ArchivosIlvo.h"
#include "registry/CSeleccionIlvo.h"
#include "registry/LibrosIlvo.h"
#include "registry/ListadosIlvo.h"
#include "registry/ProductorIlvo.h"
#include "registry/frmIlvoEnvioDatos.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kModulo = u"frmIlvoImprimir"_s;

// Holds the one open dialog. The QPointer turns null by itself when the dialog is deleted on
// closing, which is how Mostrar knows to build a new one.
QPointer<frmIlvoImprimir>& abierto()
{
    static QPointer<frmIlvoImprimir> d;
    return d;
}

// Prepares a window for the listing state before generating, and shows it only when the result is
// meant for a window. Without a window provider the listing is still generated, but nothing is
// shown.
void listado(int codigo)
{
    basListados::IVentanasListado* v = basListados::ventanas();
    basListados::EstadoListado& e = basListados::estadoListado();
    if (v)
        v->NuevaVentana(e);
    if (basListados::GenerarListado(codigo) == basListados::Salida::Ventana && v)
        v->MostrarVentana(e);
}

}  // namespace

frmIlvoImprimir::frmIlvoImprimir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(u"Opciones Exportación Ilvo"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* imprimir = new QGroupBox(u"Imprimir"_s, this);
    chkImpSolReg = new QCheckBox(u"Imprimir Solicitud de Registro para la Ilvo"_s, imprimir);
    chkImpSolReg->setObjectName(u"chkImpSolReg"_s);
    chkImpInfInv = new QCheckBox(u"Imprimir Información Inventario para la Ilvo"_s, imprimir);
    chkImpInfInv->setObjectName(u"chkImpInfInv"_s);
    auto* exportar = new QGroupBox(u"Exportar"_s, this);
    chkEnvioIlvo = new QCheckBox(u"Generar archivos de texto para la Ilvo"_s, exportar);
    chkEnvioIlvo->setObjectName(u"chkEnvioIlvo"_s);
    chkExportarExcel = new QCheckBox(u"Generar archivos a Excel para la Ilvo"_s, exportar);
    chkExportarExcel->setObjectName(u"chkExportarExcel"_s);
    cmdAceptar = new QPushButton(u"Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdCancelar = new QPushButton(u"Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    // The designed places, in twips; the check boxes inside their frames.
    Twips::place(imprimir, 120, 1080, 3615, 1095);
    Twips::place(chkImpSolReg, 120, 240, 3255, 375);
    Twips::place(chkImpInfInv, 120, 600, 3375, 375);
    Twips::place(exportar, 120, 2280, 3615, 1095);
    Twips::place(chkEnvioIlvo, 120, 240, 3135, 375);
    Twips::place(chkExportarExcel, 120, 600, 3015, 375);
    Twips::place(cmdAceptar, 480, 3720, 1215, 375);
    Twips::place(cmdCancelar, 2160, 3720, 1215, 375);
    setFixedSize(Twips::toPixels(3870), Twips::toPixels(4230));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmIlvoImprimir::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The folder is fixed once for the dialog's life and created here if needed. An empty path
    // counts as a failure too; the error is reported and the dialog still opens.
    m_carpeta = ArchivosIlvo::Carpeta();
    AtraparErrores(u"RevisarExistenciaFolder"_s, kModulo, [&] {
        if (m_carpeta.isEmpty() || !db::makePrivateFolder(m_carpeta))
            throw db::makeError(db::err::kCannotOpen, QDir::toNativeSeparators(m_carpeta));
    });
}

frmIlvoImprimir* frmIlvoImprimir::Mostrar(QWidget* principal)
{
    if (!abierto()) {
        abierto() = new frmIlvoImprimir(principal);
        abierto()->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmIlvoImprimir* d = abierto();
    // Centred again on every call, also when the dialog was already open. The fixed size makes
    // rect() valid before the first show: over a 1000 by 800 window at 0,0 a 300 by 200 dialog
    // would go to 499 - 149 = 350 and 399 - 99 = 300.
    if (principal)
        d->move(principal->geometry().center() - d->rect().center());
    d->show();
    d->raise();
    d->activateWindow();
    return d;
}

void frmIlvoImprimir::Aceptar()
{
    // Must live until the end of the method, because the text files, the workbooks and both
    // listings each load the producer record. With all four boxes ticked and a value still
    // missing, the user is asked once instead of four times.
    ProductorIlvo::UnaPregunta unaVez;
    QString resumen;
    const auto linea = [&](const QString& t) { resumen += t + u'\r'; };
    const auto c = FarmHandles::farmConnection();
    // A function and not a list: the rows are read when a writer calls it, so a failed read falls
    // inside that writer's trap.
    const auto filas = [&] { return CSeleccionIlvo(c).Filas(ListadosIlvo::Orden()); };
    if (chkEnvioIlvo->isChecked()) {
        QString error;
        AtraparErrores(u"GenerarArchivosPlanos"_s, kModulo, [&] {
            frmIlvoEnvioDatos::CargarDatosProductor();
            const ProductorIlvo& p = ProductorIlvo::Compartido();
            // Each file on its own, its failure told by the central handler
            // under the file's writer: a request file that could not be
            // written leaves the inventory file to be written all the same.
            // The writer's reads are its own steps too.
            const auto escribir = [&](const QString& procedimiento, const QString& archivo,
                                      const std::function<QByteArray()>& contenido) {
                const ResultadoPaso r = AtraparErrores(procedimiento, kModulo, [&] {
                    // The whole content is built before the file is touched, so a failed read does
                    // not reach the write and the earlier file stays as it was.
                    const QByteArray bytes = contenido();
                    QString motivo;
                    // A refused write is turned into an exception, so it takes the same way
                    // through the trap as a failed read.
                    if (!ArchivosIlvo::EscribirReemplazando(m_carpeta + archivo, bytes, &motivo))
                        throw db::Error(db::err::kEngine, motivo);
                });
                // Descriptions of failed writers are joined with a space. The text stays empty
                // when both succeed, and that choice decides the summary line below.
                if (!r)
                    error += (error.isEmpty() ? QString() : u" "_s) + r.descripcion;
            };
            escribir(u"EnviarAutomaticoIlvoSolReg"_s, u"/SolReg.txt"_s,
                     [&] { return ArchivosIlvo::SolicitudTexto(p, filas()); });
            escribir(u"EnviarAutomaticoIlvoInfInv"_s, u"/InfInv.txt"_s,
                     [&] { return ArchivosIlvo::InventarioTexto(p, *c); });
        });
        linea(error.isEmpty() ? u"Los archivos planos fueron generados automáticamente"_s
                              : u"Los archivos planos no fueron generados: "_s + error);
    }
    if (chkExportarExcel->isChecked()) {
        AtraparErrores(u"ExportarExcel"_s, kModulo, [&] {
            frmIlvoEnvioDatos::CargarDatosProductor();
            const ProductorIlvo& p = ProductorIlvo::Compartido();
            // A request whose rows cannot be read is the request writer's
            // failure; the inventory workbook is written all the same.
            LibrosIlvo::Solicitud(m_carpeta + u"/SolReg.xlsx"_s, p, filas);
            LibrosIlvo::Inventario(m_carpeta + u"/InfInv.xlsx"_s, p, *c);
        });
        linea(u"Los archivos de excel están ubicados en la ruta "_s + QDir::toNativeSeparators(m_carpeta));
    }
    if (chkImpInfInv->isChecked()) {
        AtraparErrores(u"ImprimirInformacionInventario"_s, kModulo, [] { listado(60); });
        linea(u"El formato para imprimir el inventario de animales esta en pantalla"_s);
    }
    if (chkImpSolReg->isChecked()) {
        AtraparErrores(u"ImprimirSolicitudRegistro"_s, kModulo, [] { listado(59); });
        linea(u"El formato para imprimir la solicitud de registro de animales esta en pantalla"_s);
    }
    // With no box ticked there is nothing to tell, and the dialog just closes.
    if (!resumen.isEmpty())
        Dialogos::MsgBox(resumen, Dialogos::vbOKOnly);
    // Closes after failures too, since they have already been reported. Accepting also deletes the
    // dialog, because Mostrar set WA_DeleteOnClose.
    accept();
}

void frmIlvoImprimir::keyPressEvent(QKeyEvent* e)
{
    // Keys that SinCancelar takes stop here. The rest reach QDialog, whose default handling closes
    // the dialog on Escape.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
