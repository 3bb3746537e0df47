/*
 * Edits one stored setting, the multi-farm address, in the template file. The command opens the
 * template, reads the row and asks whether to change it; the prompt then checks the text, writes
 * or removes the row and has the program load its address again. Opening, reading and writing each
 * run under their own error guard, so the handler's answer decides at each step whether the work
 * goes on.
 */
#include "core/basURLMultifinca.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace basURLMultifinca {

namespace {

const QString kTitulo = u"URL Multifinca"_s;
const ajustes::Ajuste& kNombre = ajustes::finca::URLMultifinca;

}  // namespace

bool validarURL(const QString& direccion)
{
    if (direccion.isEmpty())
        return true;
    if (!direccion.startsWith(u"http://"_s) && !direccion.startsWith(u"https://"_s))
        return false;
    int barras = 0;
    qsizetype ultima = -1;
    for (qsizetype i = 0; i < direccion.size(); ++i) {
        const QChar ch = direccion.at(i);
        if (ch == u' ')
            return false;
        if (ch == u'/') {
            ++barras;
            if (barras >= 3 && i == ultima + 1)
                return false;  // an empty part
            if (barras >= 2)
                ultima = i;
            continue;
        }
        // The character check starts after the second slash, so the colon of the scheme is let
        // through and one in the host, as for a port, is not.
        if (barras >= 2) {
            const ushort u = ch.unicode();
            const bool valido = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '.' || u == '-' || u == '_';
            if (!valido)
                return false;
        }
    }
    return !direccion.endsWith(u'.') && barras >= 3;
}

void ingresarURLMulti(db::Connection& c, const QVariant& actual, bool existe)
{
    Q_UNUSED(existe);
    const QString propuesta = actual.isNull() ? QString() : actual.toString();
    // No value from the prompt counts as an empty text, which passes the check below; the two
    // questions that follow keep it from removing the row by itself.
    const QString respuesta =
        Dialogos::servicio()
            .InputBox(u"Ingrese la URL del servidor que alberga sus páginas Web"_s, kTitulo, propuesta)
            .value_or(QString());
    if (!validarURL(respuesta)) {
        Dialogos::MsgBox(u"La URL ingresada no es válida. Inténtelo de nuevo por favor"_s, Dialogos::vbOKOnly);
        return;
    }
    // A failed write goes to the central handler: retry writes again, going
    // on still reloads the address, leaving ends here.
    bool quitar = false;
    // Asked outside the guard, so a retried write does not ask again. The second question appears
    // only after a yes to the first, whose default button is No.
    if (respuesta.isEmpty() && !propuesta.isEmpty())
        quitar = Dialogos::MsgBox(u"Desea eliminar la URL: "_s + propuesta + u"?"_s,
                                  Dialogos::vbYesNo | Dialogos::vbDefaultButton2, kTitulo) == Dialogos::vbYes &&
                 Dialogos::MsgBox(u"Está completamente seguro que desea eliminar la URL: "_s + propuesta + u"?"_s,
                                  Dialogos::vbYesNo, kTitulo) == Dialogos::vbYes;
    const ResultadoPaso escrita = AtraparErrores(u"ingresarURLMulti"_s, u"basURLMultifinca"_s, [&] {
        if (!respuesta.isEmpty())
            CParametrosVarios::Escribir(c, kNombre, respuesta);  // updated, or added with its GUID
        else if (quitar)
            CParametrosVarios::Quitar(c, kNombre);
    });
    if (escrita.fin == FinPaso::Salida)
        return;
    // Runs even when nothing was written, for example after a removal that was not confirmed.
    basDatos::CargarURLMultifinca();
}

void EditarURLMultifinca()
{
    std::shared_ptr<db::Connection> c;
    const QString plantilla = AppPaths::templateFarmFile();
    // A template that does not open goes to the central handler first:
    // retry opens it again, leave ends here, go on finds no connection.
    const ResultadoPaso abierta = AtraparErrores(u"EditarURLMultifinca"_s, u"basURLMultifinca"_s, [&] {
        if (!QFileInfo::exists(plantilla))
            throw db::Error(db::err::kFileNotFound, u"No se encuentra el archivo '%1'."_s.arg(plantilla));
        c = db::Connection::open(plantilla, FarmHandles::farmKey());
    });
    if (abierta.fin == FinPaso::Salida)
        return;
    if (!c) {
        Dialogos::MsgBox(u"Debe abrir primero una finca para realizar esta operación"_s, Dialogos::vbOKOnly, kTitulo);
        return;
    }
    // A failed read goes to the central handler under the entry; past it
    // nothing is asked or written (a row not seen would be added twice).
    bool existe = false;
    QVariant actual;
    const ResultadoPaso leida = AtraparErrores(u"EditarURLMultifinca"_s, u"basURLMultifinca"_s, [&] {
        existe = CParametrosVarios::Existe(*c, kNombre);
        if (existe)
            actual = CParametrosVarios::Leer(*c, kNombre);
    });
    if (leida) {
        if (!existe)
            ingresarURLMulti(*c, QVariant(), false);
        else if (Dialogos::MsgBox(u"¿Desea cambiar la actual URL de Multifinca?"_s, Dialogos::vbYesNo, kTitulo) ==
                 Dialogos::vbYes)
            ingresarURLMulti(*c, actual, true);
    }
    // Reached after a failed read too, since the guard has already dealt with the error.
    c->close();
}

}  // namespace basURLMultifinca
