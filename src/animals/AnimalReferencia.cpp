/*
 * Records a parent the farm knows only by reference, as one row of Animales plus its breed row
 * when one is pending. A caller reserves a number, checks the typed fields and then saves or
 * cancels with that same number. The pending composition is shared through basAnimales: saving
 * consumes it and cancelling drops it. Database failures go through AtraparErrores, so callers see
 * a plain false or an empty result.
 */
#include "animals/AnimalReferencia.h"

#include "records/CAnimal.h"
#include "records/basAnimales.h"
#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <optional>

namespace {
const QString kModulo = QStringLiteral("frmAnimalRef");
}

bool AnimalReferencia::EncontrarNombreAnimal(const QString& nombre)
{
    bool existe = false;
    AtraparErrores(QStringLiteral("encontrarNombreAnimal"), kModulo,
                   [&] { existe = basDialogosAnimal::ExisteNombre(nombre); });
    return existe;
}

std::optional<qint64> AnimalReferencia::NumeroReservado(bool esHembra)
{
    // With 1450 as the highest number, a sire gets 3450 and a dam 4450. Nothing is stored here, so
    // the number is not taken until Grabar inserts the row.
    const qint64 incremento = esHembra ? 3000 : 2000;
    std::optional<qint64> numero;
    AtraparErrores(QStringLiteral("txtIDAnimal_LostFocus"), kModulo, [&] {
        const QVariant max = basFunciones::ConexionFinca()->scalar(QStringLiteral("SELECT MAX(IDAnimal) FROM Animales"));
        numero = max.isNull() ? incremento : qint64(max.toDouble()) + incremento;
    }, 3);
    return numero;
}

QString AnimalReferencia::ValidarCampos(const QString& nombre, const QString& raza)
{
    QString errores;
    if (nombre.isEmpty())
        errores += QStringLiteral("- Debe escribir algún nombre de Animal\r\n");
    if (raza.isEmpty())
        errores += QStringLiteral("- Debe seleccionar una raza para el animal\r\n");
    return errores;
}

bool AnimalReferencia::Grabar(const Datos& d)
{
    const QString rutina = QStringLiteral("cmdAceptar_Click");
    std::shared_ptr<db::Connection> c;
    // Declared after the connection, so it is destroyed before it; optional, so that the trap
    // below can end it early.
    std::optional<db::Transaction> t;
    // Past a failed insert nothing is written: a breed row of no animal, and
    // the window closing as if the parent stood. The transaction ends before
    // the handler is asked, so its record of the failure stays.
    Trampa insercion(3);
    insercion.antes = [&](const db::Error&) { t.reset(); };
    if (!AtraparErrores(rutina, kModulo, [&] {
            c = basFunciones::ConexionFinca();
            t.emplace(c);
            CAnimal::InsertarReferencia(*c, {d.numero, d.nombre, d.numeroAsociacion, d.esHembra, d.nacimiento,
                                             d.ingresoGranja});
        }, insercion))
        return false;
    auto& pendiente = basAnimales::SentenciaRazaPendiente;
    // A composition left by another animal fails this test and stays pending.
    const bool propia = pendiente && pendiente->EsDe(double(d.numero), d.nombre);
    // Going on past a failed breed row keeps the parent without it.
    if (propia
        && !AtraparErrores(rutina, kModulo, [&] { basAnimales::EscribirComposicion(*c, double(d.numero), *pendiente); }, 4)
                .siguio())
        return false;
    if (!AtraparErrores(rutina, kModulo, [&] { t->commit(); }, 3))
        return false;
    // Cleared after the commit, so a failed save keeps the composition for another try.
    if (propia)
        pendiente.reset();
    return true;
}

void AnimalReferencia::Cancelar(qint64 numero, const QString& nombre)
{
    auto& pendiente = basAnimales::SentenciaRazaPendiente;
    // A zero number clears nothing.
    if (numero != 0 && pendiente && pendiente->EsDe(double(numero), nombre))
        pendiente.reset();
}
