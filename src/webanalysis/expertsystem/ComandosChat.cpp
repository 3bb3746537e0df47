/*
 * Wires the chat object to the screen and starts a run. The dialog, the progress window and the
 * desktop opener are handed over as callbacks before the run begins.
 */
#include "webanalysis/expertsystem/ComandosChat.h"

#include "core/ParametrosInforme.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "webanalysis/expertsystem/CBarraProgreso.h"
#include "webanalysis/expertsystem/CInteligenciaArtificialChat.h"
#include "webanalysis/expertsystem/basSistemaExperto.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace ComandosChat {

void MostrarChat(QWidget* principal)
{
    // An opener already installed stays in place.
    if (!basSistemaExperto::HayAbridor())
        basSistemaExperto::InstalarAbridor([](const QString& documento) {
            // The disk is asked first, since a path such as C:\x would otherwise parse as an
            // address with scheme "c".
            const QUrl url = QFileInfo::exists(documento) ? QUrl::fromLocalFile(documento)
                                                          : QUrl(documento, QUrl::TolerantMode);
            QDesktopServices::openUrl(url);
        });
    // The chat object keeps these callbacks after this call returns; the guarded pointer turns
    // null if the window is destroyed.
    QPointer<QWidget> ventana(principal);
    CInteligenciaArtificialChat::Conexion conexion;
    conexion.pedirPeriodo = [ventana] {
        // "Ver Filtro" shows but is not read: the selection keeps Filtro as it stands.
        frmIntervaloAnalisisArboles intervalo(ParametrosInforme::actual(), ventana);
        intervalo.exec();
        return intervalo.bResponse;
    };
    conexion.crearBarra = [ventana] { return std::make_unique<CBarraProgreso>(ventana); };
    CInteligenciaArtificialChat& chat = CInteligenciaArtificialChat::Instancia();
    chat.Configurar(std::move(conexion));
    chat.MostrarChat();
}

}  // namespace ComandosChat
