/*
 * Reads and writes single rows of Carbono through the object's public fields. Init fills them by
 * key, Guardar looks the key up and then updates or inserts, and both CrearCarbono overloads fill
 * a new object and save it. Reads run under the shared handler, while a refused write only answers
 * false.
 */
#include "drones/CCarbono.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "drones/basDrones.h"
#include "records/RegistroComun.h"

using registro::Atrapar;
using registro::ConexionFinca;
using registro::Lectura;

namespace {

const QString kModulo = QStringLiteral("CCARBONO");
const QString kTabla = QStringLiteral("Carbono");

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

bool CCarbono::Init(qint32 id)
{
    // Set only by the row callback, so a read that finds no row still makes Init answer false.
    bool hay = false;
    Lectura lectura;
    const bool ok = lectura.Fila(
        QStringLiteral("Init"), kModulo,
        QStringLiteral("SELECT IDCarbono, IDPotrero, Fecha, Carbono, CAST(Modificado AS TEXT), CAST(Creado AS TEXT),"
                       " GuidCarbono, length(CAST(Fecha AS TEXT)) > 10 FROM Carbono WHERE IDCarbono = ?"),
        {id}, [&](const db::Statement& st) {
            hay = true;
            IDCarbono = st.value(0).isNull() ? -1 : st.value(0).toInt();
            IDPotrero = st.value(1).isNull() ? -1 : st.value(1).toInt();
            const QDateTime cuando = st.value(2).toDateTime();
            Fecha = cuando.isValid() ? cuando.date() : st.value(2).toDate();
            // Column 7 tells whether the stored text is longer than 10 characters. The form
            // yyyy-MM-dd has exactly 10 and leaves Hora invalid; with HH:mm:ss added it has 19 and
            // brings a time. A stored midnight thus differs from no time.
            Hora = st.value(7).toBool() && cuando.isValid() ? cuando.time() : QTime();
            Carbono = st.value(3).isNull() ? -1.0 : st.value(3).toDouble();
            Modificado = Texto(st.value(4));
            Creado = Texto(st.value(5));
            GuidCarbono = Texto(st.value(6));
        });
    return ok && hay;
}

bool CCarbono::Guardar() { return Guardar(QStringLiteral("Guardar"), kModulo); }

bool CCarbono::Guardar(const QString& procedimiento, const QString& modulo)
{
    if (!Fecha.isValid())
        return false;
    const QVariant fecha = Hora.isValid() ? QVariant(QDateTime(Fecha, Hora)) : QVariant(Fecha);
    const EscritorTabla::Valores valores = {
        {QStringLiteral("IDPotrero"), IDPotrero},
        {QStringLiteral("Fecha"), fecha},
        {QStringLiteral("Carbono"), Carbono},
    };
    qint32 clave = IDCarbono;
    // The look-up is a read: its failure goes to the handler.
    bool existe = false;
    // A key of 0 or less skips the query and means insert. A positive key without a row also leads
    // to an insert; valores carries no key, so the object then takes the one Insertar returns.
    if (!Atrapar(procedimiento, modulo, [&] {
            existe = clave > 0
                && ConexionFinca()
                        ->scalar(QStringLiteral("SELECT count(*) FROM Carbono WHERE IDCarbono = ?"), {clave})
                        .toLongLong()
                    > 0;
        }))
        return false;
    // An insert or update the database refuses answers false without a
    // report: the caller says that the save failed.
    try {
        auto c = ConexionFinca();
        db::Transaction t(c);
        if (existe) {
            // Any count but one leaves the block before commit, so the transaction ends
            // uncommitted.
            if (EscritorTabla::Actualizar(*c, kTabla, valores, QStringLiteral("IDCarbono = ?"), {clave}) != 1)
                return false;
        } else {
            clave = static_cast<qint32>(EscritorTabla::Insertar(*c, kTabla, valores));
        }
        t.commit();
    } catch (const db::Error&) {
        return false;
    }
    // Taken over only after the commit, so a failed save leaves the object's key as it was.
    IDCarbono = clave;
    return true;
}

bool CCarbono::CrearCarbono(const QDate& fecha, qint32 idPotrero, double carbono)
{
    CCarbono fila;
    fila.Fecha = fecha;
    fila.IDPotrero = idPotrero;
    fila.Carbono = basDrones::RedondearDosDecimales(carbono);
    return fila.Guardar();
}

bool CCarbono::CrearCarbono(const QDateTime& fecha, qint32 idPotrero, double carbono)
{
    CCarbono fila;
    fila.Fecha = fecha.date();
    // Midnight counts as no time of day: 00:00 stores the date alone, while 00:01 is kept.
    if (fecha.time() != QTime(0, 0))
        fila.Hora = fecha.time();
    fila.IDPotrero = idPotrero;
    fila.Carbono = basDrones::RedondearDosDecimales(carbono);
    return fila.Guardar();
}
