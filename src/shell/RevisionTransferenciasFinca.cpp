/*
 * Has the pending transfers of the open farm reviewed, showing questions and notices as message
 * boxes. The review receives a function that opens another farm file with the open farm's key. A
 * db::Error ends it with a notice instead of reaching the caller.
 */
#include "shell/RevisionTransferenciasFinca.h"

#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "farmfile/basTransferenciaAnimal.h"

namespace RevisionTransferenciasFinca {

namespace {

const QString kTitulo = QStringLiteral("Transferencia de animales");

class AvisosDialogo : public basTransferenciaAnimal::AvisosTransferencia {
public:
    bool Preguntar(const QString& texto) override
    {
        // Whatever answer is not Yes counts as a no.
        return Dialogos::MsgBox(texto, Dialogos::vbYesNo | Dialogos::vbQuestion, kTitulo) == Dialogos::vbYes;
    }
    void Avisar(const QString& texto) override { Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation, kTitulo); }
};

}  // namespace

void Ejecutar()
{
    // farmConnection and farmKey are used only past this point.
    if (!FarmHandles::isFarmOpen())
        return;
    AvisosDialogo avisos;
    try {
        basTransferenciaAnimal::RevisarTransferencias(
            FarmHandles::farmConnection(), [](const QString& ruta) { return db::Connection::open(ruta, FarmHandles::farmKey()); }, avisos);
    } catch (const db::Error& e) {
        avisos.Avisar(QStringLiteral("No se pudieron revisar las transferencias pendientes: ") + e.description);
    }
}

}  // namespace RevisionTransferenciasFinca
