/*
 * Reads, loads and stores the points of paddock outlines. InitByIdPotrero hands back a list and
 * sets no field but IDPotrero, while Init fills the object's own fields, the ones Guardar writes
 * back. These three run inside the shared error handlers on the connection that conexion() picks.
 * Rows edited in a grid take another path and are checked by Filas::Comprobar.
 */
#include "records/CPotreroPoligono.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CPotreroPoligono");
const QString kTabla = QStringLiteral("PotreroPoligono");
}  // namespace

CPotreroPoligono::CPotreroPoligono(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

// The fallback is looked up at each call and never stored, so an object built without a connection
// uses whatever ConexionFinca() answers at that moment.
std::shared_ptr<db::Connection> CPotreroPoligono::conexion() const
{
    return m_conexion ? m_conexion : ConexionFinca();
}

std::optional<std::vector<CPotreroPoligono::Vertice>> CPotreroPoligono::InitByIdPotrero(qint32 idPotrero)
{
    IDPotrero = idPotrero;
    std::vector<Vertice> r;
    const ResultadoPaso paso = AtraparErrores(QStringLiteral("InitByIdPotrero"), kModulo, [&] {
        // Cleared inside the guarded step, so that a repeated run would not append to rows a
        // broken run had already collected.
        r.clear();
        const QString campos = QStringLiteral("SELECT IDPotreroPoligono, IDPotrero, Latitud, Longitud FROM PotreroPoligono");
        db::Statement st = conexion()->prepare(
            idPotrero != 0 ? campos + QStringLiteral(" WHERE IDPotrero = ? ORDER BY IDPotreroPoligono")
                           : campos + QStringLiteral(" ORDER BY IDPotrero, IDPotreroPoligono"));
        // The statement for 0 has no placeholder, so there is nothing to bind.
        if (idPotrero != 0)
            st.bind(1, idPotrero);
        while (st.next()) {
            Vertice v;
            v.idPotreroPoligono = st.value(0).toInt();
            v.idPotrero = st.value(1).toInt();
            // A NULL coordinate stays nullopt, which keeps it apart from a real 0; Init reads the
            // same NULL as -1.
            if (!st.value(2).isNull())
                v.latitud = st.value(2).toDouble();
            if (!st.value(3).isNull())
                v.longitud = st.value(3).toDouble();
            r.push_back(v);
        }
    }, Trampa(1));
    // Leaving here keeps a failed read apart from a paddock without points, which answers an empty
    // vector.
    if (!paso.siguio())
        return std::nullopt;
    return r;
}

void CPotreroPoligono::Init(qint32 idPotreroPoligono)
{
    IDPotreroPoligono = idPotreroPoligono;
    Atrapar(QStringLiteral("Init"), kModulo, [&] {
        db::Statement st = conexion()->prepare(QStringLiteral(
            "SELECT IDPotrero, Latitud, Longitud, Creado, Modificado, GuidPotreroPoligono FROM PotreroPoligono "
            "WHERE IDPotreroPoligono = ?"));
        st.bind(1, idPotreroPoligono);
        if (!st.next())
            return;
        // A missing number reads as -1, as every record of the farm reads it.
        IDPotrero = st.value(0).isNull() ? -1 : st.value(0).toInt();
        Latitud = st.value(1).isNull() ? -1 : st.value(1).toDouble();
        Longitud = st.value(2).isNull() ? -1 : st.value(2).toDouble();
        Creado = db::dateTimeText(db::toDateTime(st.value(3)));
        Modificado = db::dateTimeText(db::toDateTime(st.value(4)));
        GuidPotreroPoligono = st.value(5).toString();
    });
}

bool CPotreroPoligono::Guardar()
{
    // The number is worked out in a local and reaches the field only after success, so a failed
    // save leaves the object with its old number.
    qint32 numero = IDPotreroPoligono;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        const EscritorTabla::Valores v{{QStringLiteral("IDPotrero"), IDPotrero},
                                       {QStringLiteral("Latitud"), Latitud},
                                       {QStringLiteral("Longitud"), Longitud}};
        // A number above 0 is not enough for an update: the row must still exist. With number 7
        // and no row 7, the point is inserted and takes the number the insert returns, not 7.
        if (IDPotreroPoligono > 0
            && !c->scalar(QStringLiteral("SELECT 1 FROM PotreroPoligono WHERE IDPotreroPoligono = ?"), {IDPotreroPoligono}).isNull())
            EscritorTabla::Actualizar(*c, kTabla, v, QStringLiteral("IDPotreroPoligono = ?"), {IDPotreroPoligono});
        else
            numero = qint32(EscritorTabla::Insertar(*c, kTabla, v));
    });
    if (ok)
        IDPotreroPoligono = numero;
    return ok;
}

CPotreroPoligono::Filas::Filas() : PropietarioFilas(kTabla) {}

void CPotreroPoligono::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // NULL, 0 and 1 are refused; text that is no number converts to 0 and is refused with them.
    const QVariant potrero = ValorFinal(c, fila, valores, QStringLiteral("IDPotrero"));
    if (potrero.isNull() || potrero.toInt() == 0 || potrero.toInt() == 1)
        Rechazar(QStringLiteral("Elija el potrero del punto antes de guardarlo."));
}
