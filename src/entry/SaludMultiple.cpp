/*
 * Validates one treatment, writes it for a selection of animals and builds the query that shows
 * the rows. ValidarCampos comes first, because Registrar converts the typed quantity without
 * checking it again. Registrar then writes each animal's row and, where stock and settings allow,
 * its supplies exit, all in one transaction. The tab chosen in Datos decides the table and what
 * tratamientoDiagnostico means throughout.
 */
#include "entry/SaludMultiple.h"

#include "entry/ReglasEntradaUtil.h"
#include "inventory/CKardexSalida.h"
#include "records/CCurativa.h"
#include "records/CListaDiagnosticos.h"
#include "records/CPreventivaAplicada.h"

#include "core/CLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"

namespace SaludMultiple {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Rows per step of the progress bar.
constexpr int kTramo = 500;

}  // namespace

Validacion ValidarCampos(const Datos& d, CLoginInterno& login, const QDate& hoy)
{
    Validacion v;
    QString lineas;
    if (d.fecha > hoy)
        lineas += QStringLiteral("- La fecha no debería ser superior a la fecha actual") + kCrLf;
    if (d.pestana == Pestana::Preventiva && d.tratamientoDiagnostico == 0)
        lineas += QStringLiteral("- Debe seleccionar un tratamiento") + kCrLf;
    if (d.valor.trimmed().isEmpty() || !ReglasEntradaUtil::EsNumerico(d.valor)) {
        lineas += QStringLiteral("- El Valor del tratamiento debe ser numérico") + kCrLf;
        v.vaciarValor = true;
    }
    if (d.pestana == Pestana::Curativa && d.tratamiento == 0)
        lineas += QStringLiteral("- Debe seleccionar un tratamiento") + kCrLf;
    login.setUsuario(d.usuario);
    login.setPassword(d.password);
    // Aceptar is called only when LoguearUsuario fails, and the message is added only if both do.
    if (!login.LoguearUsuario() && !login.Aceptar())
        lineas += QStringLiteral("- Debe autenticarse para poder ingresar el dato.") + kCrLf;
    if (!lineas.isEmpty())
        v.texto = QStringLiteral("Hubo errores en los siguientes campos:") + kCrLf + kCrLf + lineas;
    return v;
}

qint64 CrearDiagnostico(db::Connection& c, const QString& descripcion)
{
    return CListaDiagnosticos::Crear(c, descripcion);
}

Resultado Registrar(db::Connection& c, const Datos& d, const QList<qint64>& animales, const QString& usuario,
                    const Progreso& progreso)
{
    Resultado r;
    if (animales.isEmpty())
        return r;
    const bool preventiva = d.pestana == Pestana::Preventiva;
    // On the curative tab tratamientoDiagnostico holds the diagnosis, so the supply to take out is
    // in tratamiento.
    const qint64 insumo = preventiva ? d.tratamientoDiagnostico : d.tratamiento;
    const qint64 motivo = preventiva ? 3 : 2;
    const double cantidad = ReglasEntradaUtil::Val(d.valor);
    const int n = int(animales.size());
    try {
        // The transaction takes shared ownership of the connection, so c must already be held by a
        // shared_ptr.
        db::Transaction t(c.shared_from_this());
        CKardexSalida kardex(c);
        // Tells how many animals, from the start of the list, can have their exit. With 10 animals
        // and an answer of 7, indexes 0 to 6 are covered and 7 to 9 each add a refusal.
        const int cubiertas = kardex.PrepararSalidasDesdePreventiva(insumo, d.fecha, cantidad, n);
        for (int i = 0; i < n; ++i) {
            const qint64 a = animales[i];
            if (preventiva)
                CPreventivaAplicada::Insertar(c, a, d.tratamientoDiagnostico, d.fecha, cantidad, d.cuenta);
            else
                CCurativa::Insertar(c, a, d.tratamientoDiagnostico, d.fecha, d.detalle, cantidad, d.tratamiento, d.cuenta);
            ++r.filas;
            // The treatment row is already inserted at this point, so a refusal costs the animal
            // only its exit. A covered animal with exits inactive gets neither an exit nor a
            // refusal.
            if (i >= cubiertas)
                r.rechazos << kardex.Error();
            else if (kardex.SalidasPreparadasActivas()) {
                kardex.GuardarSalidaPreparada(motivo, d.cuenta, a, usuario);
                ++r.salidas;
            }
            // Reports after every kTramo rows and after the last: 1200 animals report at 500, 1000
            // and 1200, as 41, 83 and 100 percent. A false answer throws, so a cancel takes the
            // same way out as a database failure, even at the last row.
            if (progreso && ((i + 1) % kTramo == 0 || i + 1 == n)
                && !progreso(QStringLiteral("Guardando tratamientos..."), int(qint64(i + 1) * 100 / n)))
                throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló el registro del tratamiento."));
        }
        // Finished before the commit so that what it writes belongs to the same transaction.
        kardex.TerminarSalidasPreparadas();
        t.commit();
        r.escrito = true;
    } catch (const db::Error& e) {
        // The counts and refusals gathered so far describe rows that were undone, so they are
        // dropped before the error is filled in.
        r = {};
        r.error = e.description;
        r.numero = e.number;
    }
    return r;
}

Consulta ConsultaResultado(db::Connection& c, const Datos& d, const QList<qint64>& animales)
{
    // The statement reads the ids from this table, so it has to run on the same connection, while
    // the table still holds this selection.
    const QString tabla = db::fillKeyTable(c, QStringLiteral("SeleccionSalud"), animales);
    const QString cuenta = QStringLiteral(
        "(SELECT k.Descripcion FROM ListaCuentasKardex k WHERE k.IDListaCuentasKardex = t.IDListaCuentasKardex) AS Cuenta");
    // The range runs from the day's start up to, but not including, the next day, which also
    // catches rows stored with a time. Rows entered earlier for the same animal, day and treatment
    // are listed too.
    if (d.pestana == Pestana::Preventiva)
        return {QStringLiteral("SELECT t.Fecha, t.IDAnimal, t.IDPreventiva, t.Valor, %1 "
                               "FROM PreventivaAplicada t INNER JOIN Animales a ON a.IDAnimal = t.IDAnimal "
                               "WHERE t.IDAnimal IN (SELECT id FROM %2) AND t.Fecha >= ?1 AND t.Fecha < ?2 "
                               "AND t.IDPreventiva = ?3 ORDER BY a.Nombre")
                    .arg(cuenta, tabla),
                {d.fecha, d.fecha.addDays(1), d.tratamientoDiagnostico}};
    return {QStringLiteral("SELECT t.Fecha, t.IDAnimal, t.IDDiagnostico, "
                           "(SELECT p.DescripcionTratamiento FROM ListaPreventiva p WHERE p.IDPreventiva = t.IDTratamiento) "
                           "AS Tratamiento, t.Valor, %1, t.Tratamiento AS Observaciones "
                           "FROM Curativa t INNER JOIN Animales a ON a.IDAnimal = t.IDAnimal "
                           "WHERE t.IDAnimal IN (SELECT id FROM %2) AND t.Fecha >= ?1 AND t.Fecha < ?2 "
                           "AND t.IDDiagnostico = ?3 AND t.IDTratamiento = ?4 ORDER BY a.Nombre")
                .arg(cuenta, tabla),
            {d.fecha, d.fecha.addDays(1), d.tratamientoDiagnostico, d.tratamiento}};
}

}  // namespace SaludMultiple
