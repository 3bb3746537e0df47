/*
 * Reads and writes the preventive plan and its treatment list. AbrirPlan opens one plan's rows and
 * hands the recordset a Filas owner built for the same plan, so a saved row is checked against the
 * condition that selected it. That check is RevisarFila, shared by two paths: Filas::Comprobar
 * turns its answer into a refusal, and ValidarFila shows it in a box. NuevoTratamiento looks for a
 * duplicate name first and then writes within one transaction.
 */
#include "settings/ParametrosPreventiva.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "inventory/CListasKardex.h"
#include "records/RegistroComun.h"

namespace {

// Blanks alone count as empty, but a zero does not: Sexo 0 (Macho) reads as "0" and passes, which
// is why Dias needs its own test against 0.
bool vacio(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

}  // namespace

QList<ParametrosPreventiva::Tratamiento> ParametrosPreventiva::Tratamientos()
{
    QList<Tratamiento> lista;
    db::Statement st = basFunciones::ConexionFinca()->prepare(
        QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva ORDER BY rowid"));
    while (st.next())
        lista.append({st.value(0).toLongLong(), st.value(1).toString()});
    return lista;
}

std::shared_ptr<adodb::Recordset> ParametrosPreventiva::AbrirPlan(Plan plan)
{
    // Indexed by the Plan value, so the order of these conditions must follow the enum: PorParto
    // is 2 and takes the Dias condition. A new plan needs its entry here and its case in
    // RevisarFila.
    static const char* const kCondicion[] = {"Sexo IS NOT NULL", "Fecha IS NOT NULL", "Dias IS NOT NULL AND Dias <> 0"};
    auto rs = FarmHandles::connection()->OpenRecordset(
        QStringLiteral("SELECT Edad, Sexo, Fecha, IDTratamiento, Frecuencia, Dias, Modificado FROM ParamPreventiva WHERE %1")
            .arg(QString::fromLatin1(kCondicion[plan])));
    rs->setRowOwner(std::make_shared<Filas>(plan));
    return rs;
}

ParametrosPreventiva::Filas::Filas(Plan plan) : PropietarioFilas(QStringLiteral("ParamPreventiva")), m_plan(plan) {}

void ParametrosPreventiva::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // Each column is asked of ValorFinal with the row and the written values together, so the
    // check does not look at valores alone.
    auto final = [&](const char* columna) { return ValorFinal(c, fila, valores, QString::fromLatin1(columna)); };
    const Rechazo r = RevisarFila(m_plan, final("Sexo"), final("Fecha"), final("IDTratamiento"), final("Dias"));
    if (r.columna >= 0)
        Rechazar(r.mensaje);
}

ParametrosPreventiva::Rechazo ParametrosPreventiva::RevisarFila(Plan plan, const QVariant& sexo, const QVariant& fecha,
                                                               const QVariant& tratamiento, const QVariant& dias)
{
    // A row its grid would not show again is refused; the rest is stored as
    // the grid left it, a treatment not chosen included.
    Q_UNUSED(tratamiento);
    // The column numbers returned below are positions in AbrirPlan's SELECT, counted from 0: Edad
    // 0, Sexo 1, Fecha 2, Dias 5. Reordering that SELECT means changing them here too.
    switch (plan) {
    case PorEdad:
        if (vacio(sexo))
            return {1, QStringLiteral("Escoja el sexo de los animales: Macho, Hembra o Ambos.")};
        break;
    case PorFecha:
        // Only text goes through LeerFecha; a value that already has a date type needs no parsing
        // and just has to be non-empty.
        if (vacio(fecha) || (fecha.metaType().id() == QMetaType::QString && !registro::LeerFecha(fecha.toString().trimmed())))
            return {2, QStringLiteral("Escriba una fecha válida.")};
        break;
    case PorParto:
        // Text that is not a number converts to 0 and is refused with the zeros. A negative count
        // such as -30 passes.
        if (vacio(dias) || dias.toDouble() == 0)
            return {5, QStringLiteral("Escriba los días desde el parto, distintos de cero.")};
        break;
    }
    // A default Rechazo carries column -1, which both callers read as accepted.
    return {};
}

int ParametrosPreventiva::ValidarFila(Plan plan, const QVariant& sexo, const QVariant& fecha, const QVariant& tratamiento,
                                      const QVariant& dias)
{
    const Rechazo r = RevisarFila(plan, sexo, fecha, tratamiento, dias);
    if (r.columna >= 0)
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Medicina preventiva"));
    return r.columna;
}

bool ParametrosPreventiva::GrabarMovimientosKardex()
{
    return CParametrosVarios::GrabarMovimientosKardex(*basFunciones::ConexionFinca());
}

bool ParametrosPreventiva::GuardarGrabarMovimientosKardex(bool grabar)
{
    return CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kGrabarMovimientosKardex,
                                                           grabar ? QStringLiteral("SI") : QStringLiteral("NO"));
}

qint64 ParametrosPreventiva::NuevoTratamiento(bool evento, const QString& nombre)
{
    if (nombre.isEmpty())
        return 0;
    auto c = basFunciones::ConexionFinca();
    // The column's collation folds letter case. A name whose check could not
    // run is not written, whatever the handler answered past a retry.
    bool repetido = false;
    if (!AtraparErrores(QStringLiteral("cmdNuevoTratamiento_Click"), QStringLiteral("frmParametros"), [&] {
            // The query selects the constant 1, so a null scalar can only mean that no row has the
            // name.
            repetido = !c->scalar(QStringLiteral("SELECT 1 FROM ListaPreventiva WHERE DescripcionTratamiento = ? LIMIT 1"), {nombre})
                            .isNull();
        }))
        return 0;
    if (repetido) {
        Dialogos::MsgBox(QStringLiteral("Ese tratamiento ya está registrado"), Dialogos::vbOKOnly, QStringLiteral("Error"));
        return 0;
    }
    qint64 id = 0;
    AtraparErrores(QStringLiteral("cmdNuevoTratamiento_Click"), QStringLiteral("frmParametros"), [&] {
        // A failed write is told once, under this command.
        db::Transaction t(c);
        // The treatment and, for a supply, its ledger item share the transaction, so a failure in
        // the second step does not commit the first alone.
        const qint64 nuevo = CListaPreventiva::Insertar(*c, nombre);
        if (!evento)
            CElementoKardex::ObtenerCrear(*c, nombre, CElementoKardex::Hallado::Renombrar);
        t.commit();
        // Set only after the commit: if a step throws, id is still 0 and the caller learns that
        // nothing was added.
        id = nuevo;
    });
    return id;
}
