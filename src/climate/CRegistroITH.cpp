/*
 * Keeps readings of temperature and humidity, one per device and moment, together with the ITH
 * worked out from the two. Single readings, the object's own Guardar and new grid rows all end in
 * the static Guardar, which goes by device and moment; edited grid rows are updated by rowid, and
 * downloaded rows go by GUID through Descargar. An object is filled by Init and then saved as a
 * whole.
 */
#include "climate/CRegistroITH.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("CREGISTROITH");

QVariant Valor(const std::optional<double>& v)
{
    // A missing number becomes a null, so it stays distinct from a measured 0.
    return v.has_value() ? QVariant(v.value()) : QVariant();
}

// Null, blank text and text that is no number all give no value; a 0 is a value like others.
std::optional<double> Numero(const QVariant& v)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

double CRegistroITH::CalcularITH(double temperatura, double humedad)
{
    // With 30 degrees and 50 % humidity this is 86 - 0.275 * 28 = 78.3. At 100 % the second part
    // is zero and the result is the temperature in Fahrenheit, here 86.
    return (1.8 * temperatura + 32) - (0.55 - 0.55 * humedad / 100) * (1.8 * temperatura - 26);
}

int CRegistroITH::Redondear(double v)
{
    // So 72.5 gives 72 and 73.5 gives 74, where std::round would give 73 and 74.
    return int(std::nearbyint(v));  // the default rounding mode: halves to even
}

qint64 CRegistroITH::Guardar(db::Connection& c, const Lectura& l)
{
    QVariant ith;
    // An index that came with the reading wins over the computed one. If either measurement is
    // missing, the index is stored as null, even when one was given.
    if (l.temperatura && l.humedad)
        ith = l.ith ? *l.ith : CalcularITH(*l.temperatura, *l.humedad);
    // shared_from_this requires that the connection is already owned by a shared_ptr.
    db::Transaction tx(c.shared_from_this());
    // Device and moment appear twice, as the key columns and as the condition with its bound
    // values; the two must agree.
    const qint64 id = EscritorTabla::Guardar(
        c, kTabla, {{QStringLiteral("NumeroDispositivo"), l.dispositivo}, {QStringLiteral("Fecha"), l.fecha}},
        {{QStringLiteral("Temperatura"), Valor(l.temperatura)},
         {QStringLiteral("Humedad"), Valor(l.humedad)},
         {QStringLiteral("ITH"), ith}},
        QStringLiteral("NumeroDispositivo = ? AND Fecha = ?"), {l.dispositivo, l.fecha});
    tx.commit();
    return id;
}

qint64 CRegistroITH::Descargar(db::Connection& c, const QString& guid, EscritorTabla::Valores valores)
{
    // Column names are compared without regard to case, and an absent column reads as null, just
    // like one sent empty.
    const auto valor = [&](const char* columna) {
        for (const auto& [nombre, v] : valores)
            if (nombre.compare(QLatin1String(columna), Qt::CaseInsensitive) == 0)
                return v;
        return QVariant();
    };
    QString destino = guid;
    const bool propia = !c.scalar(QStringLiteral("SELECT 1 FROM RegistroITH WHERE GuidRegistroITH = ? LIMIT 1"), {guid}).isNull();
    const QVariant dispositivo = valor("NumeroDispositivo"), fecha = valor("Fecha");
    // A reading that arrives under an unknown GUID may already exist here under another one. If
    // this file has device 1 at 10:00 as GUID A and the download brings the same moment as B, the
    // write is addressed to A and carries B as the row's new GUID, so the moment does not get a
    // second row.
    if (!propia && !dispositivo.isNull() && !fecha.isNull()) {
        const QString otra = c.scalar(QStringLiteral("SELECT GuidRegistroITH FROM RegistroITH WHERE NumeroDispositivo = ? AND "
                                                     "Fecha = ? ORDER BY rowid LIMIT 1"),
                                      {dispositivo, fecha})
                                 .toString();
        if (!otra.isEmpty()) {
            valores.emplace_back(QStringLiteral("GuidRegistroITH"), guid);
            destino = otra;
        }
    }
    return EscritorTabla::Descarga::Guardar(c, kTabla, destino, valores);
}

void CRegistroITH::Eliminar(db::Connection& c, qint64 id)
{
    db::Transaction tx(c.shared_from_this());
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("IDRegistroITH = ?"), {id});
    tx.commit();
}

bool CRegistroITH::Init(qint64 id)
{
    m_id = id;
    return AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT NumeroDispositivo, Fecha, Temperatura, Humedad, ITH, Modificado, "
                                             "Creado, GuidRegistroITH FROM RegistroITH WHERE IDRegistroITH = ?"));
        st.bindAll({id});
        // A missing row is not treated as an error: the return leaves only the lambda, and the
        // fields keep the values they had.
        if (!st.next())
            return;
        // An empty number reads -1, an empty text the empty text.
        const auto numero = [&](int i) { return st.value(i).isNull() ? -1.0 : st.value(i).toDouble(); };
        m_dispositivo = int(numero(0));
        m_fecha = db::toDateTime(st.value(1));
        m_temperatura = numero(2);
        m_humedad = numero(3);
        m_ith = numero(4);
        m_modificado = st.value(5).toString();
        m_creado = st.value(6).toString();
        m_guid = st.value(7).toString();
    }, 1);
}

bool CRegistroITH::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        // l.ith stays unset, so the static Guardar computes the index from the two measurements.
        Lectura l;
        l.dispositivo = m_dispositivo;
        l.fecha = m_fecha;
        l.temperatura = m_temperatura;
        l.humedad = m_humedad;
        m_id = Guardar(m_c, l);
        // Repeats the computation of the stored index so that the object agrees with its row; it
        // comes after the save, so a failed save leaves m_ith as it was.
        m_ith = CalcularITH(m_temperatura, m_humedad);
    }, 1);
}

void CRegistroITH::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QDateTime fecha = db::toDateTime(ValorFinal(c, fila, valores, QStringLiteral("Fecha")));
    if (!fecha.isValid())
        Rechazar(QStringLiteral("Debe ingresar la fecha de la lectura."));
    // Humidity may be missing, and both ends of the range, 0 and 100, are accepted.
    const std::optional<double> h = Numero(ValorFinal(c, fila, valores, QStringLiteral("Humedad")));
    if (h && (*h < 0 || *h > 100))
        Rechazar(kHumedadFuera);
}

qint64 CRegistroITH::Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    Comprobar(c, fila, valores);
    Lectura l;
    const QVariant dispositivo = ValorFinal(c, fila, valores, QStringLiteral("NumeroDispositivo"));
    // A missing or unreadable device number becomes device 1; a fraction is cut off, so 2.7 gives
    // 2.
    l.dispositivo = Numero(dispositivo) ? int(*Numero(dispositivo)) : 1;
    l.fecha = db::toDateTime(ValorFinal(c, fila, valores, QStringLiteral("Fecha")));
    l.temperatura = Numero(ValorFinal(c, fila, valores, QStringLiteral("Temperatura")));
    l.humedad = Numero(ValorFinal(c, fila, valores, QStringLiteral("Humedad")));
    // Covers the search for another reading and the write that follows. For a new row the static
    // Guardar opens its own transaction inside this one, so db::Transaction has to allow nesting
    // on one connection.
    db::Transaction tx(c.shared_from_this());
    if (fila) {
        // The row moved onto another device or moment: another reading
        // already there is refused, never silently merged away.
        const QVariant otra = c.scalar(QStringLiteral("SELECT IDRegistroITH FROM RegistroITH WHERE NumeroDispositivo = ? "
                                                      "AND Fecha = ? AND rowid <> ?"),
                                       {l.dispositivo, l.fecha, *fila});
        // The code relies on Rechazar not returning; otherwise the update below would still run.
        if (!otra.isNull())
            Rechazar(QStringLiteral("Ya existe una lectura de ese dispositivo en ese momento."));
        // The index is worked out again on each edit, since either measurement may have changed;
        // with one of them gone it is written as null.
        QVariant ith;
        if (l.temperatura && l.humedad)
            ith = CalcularITH(*l.temperatura, *l.humedad);
        EscritorTabla::Actualizar(c, kTabla,
                                  {{QStringLiteral("NumeroDispositivo"), l.dispositivo},
                                   {QStringLiteral("Fecha"), l.fecha},
                                   {QStringLiteral("Temperatura"), Valor(l.temperatura)},
                                   {QStringLiteral("Humedad"), Valor(l.humedad)},
                                   {QStringLiteral("ITH"), ith}},
                                  QStringLiteral("rowid = ?"), {*fila});
        tx.commit();
        return *fila;
    }
    // A new row has no rowid to go by, so it is saved by device and moment like a single reading.
    const qint64 id = CRegistroITH::Guardar(c, l);
    tx.commit();
    return id;
}
