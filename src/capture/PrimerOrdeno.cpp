/*
 * Lists the females that can be chosen and saves a ewe's first milking. Grabar runs the input
 * checks, then the milk rules, and only then opens a transaction that marks the calvings and adds
 * the recording. A refused check shows a box and answers false before anything is written. No
 * state is kept between calls.
 */
#include "capture/PrimerOrdeno.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/ReglasProduccion.h"
#include "records/CControlLechero.h"
#include "records/CParto.h"

namespace PrimerOrdeno {

namespace {
const QString kModulo = QStringLiteral("frmPrimerOrdeno");
}

QList<QPair<qint64, QString>> Hembras(db::Connection& c)
{
    QList<QPair<qint64, QString>> filas;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Sexo = -1 AND FechaDeSalida IS NULL "
                                                "ORDER BY Nombre"));
    while (st.next())
        filas.append({st.value(0).toLongLong(), st.value(1).toString()});
    return filas;
}

bool ValidarDatos(const Datos& d)
{
    // Grabar dereferences hembra and fecha without testing them again, so both must be proved
    // present here.
    return d.hembra && !d.litros.trimmed().isEmpty() && ReglasEntradaUtil::EsNumerico(d.litros) && d.fecha && d.fecha->isValid();
}

bool Grabar(std::shared_ptr<db::Connection> c, const Datos& d)
{
    if (!ValidarDatos(d)) {
        Dialogos::MsgBox(QStringLiteral("Error en los datos"), Dialogos::vbInformation);
        return false;
    }
    // A first milking of 0 litres passes; a negative one is refused with the
    // milk grid's text. Any date passes.
    const double litros = ReglasEntradaUtil::Val(d.litros);
    ReglasProduccion::OpcionesLeche opciones;
    opciones.ceroAdmitido = true;
    if (auto r = ReglasProduccion::RevisarLeche(litros, opciones)) {
        Dialogos::MsgBox(r->mensaje, r->estilo);
        return false;
    }
    // The calvings' mark is ValidarRegistro's statement and fails under that
    // name; both writes stand or fall together.
    bool marcado = false;
    const bool grabado = AtraparErrores(QStringLiteral("btnGrabar_Click"), kModulo, [&] {
        db::Transaction t(c);
        marcado = AtraparErrores(QStringLiteral("ValidarRegistro"), kModulo,
                                 [&] { CParto::MarcarPrimerControl(*c, *d.hembra, *d.fecha); }, 1);
        // The inner handler has already dealt with the error, so the outer one sees a normal
        // return. Leaving before the commit drops the transaction.
        if (!marcado)
            return;
        CControlLechero::AgregarPrimerOrdeno(*c, *d.hembra, *d.fecha, litros);
        t.commit();
    }, 1);
    // Both flags are needed: a failed marking leaves marcado false with grabado true, a failed
    // insert the reverse.
    if (!grabado || !marcado)
        return false;
    Dialogos::MsgBox(QStringLiteral("Primer ordeño grabado exitósamente"), Dialogos::vbInformation);
    return true;
}

}  // namespace PrimerOrdeno
