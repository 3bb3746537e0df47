/*
 * Checks the cells and rows of the paddock sheet's two grids and writes them so that a labour and
 * its supply exit change together. ComprobarCelda judges one typed value; Faltantes and
 * ComprobarCantidad judge a whole row through a column reader, which Filas::Comprobar builds from
 * the new and stored values. Filas::Guardar and Filas::Eliminar read the stored labour before
 * touching it, because its exit is found by those old values. The exit of a new labour is not made
 * by Filas: the caller asks SalidaDebida, then calls RegistrarSalida.
 */
#include "paddocks/RejillasPotrero.h"

#include "core/EscritorTabla.h"
#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "inventory/CKardexSalida.h"
#include "inventory/ReglasKardex.h"

#include <limits>

namespace RejillasPotrero {

namespace {
// Any white space counts as empty here, tabs included, while a 0 does not: its text is "0".
bool vacio(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// Blanks alone: a tab or a no-break space is a text, checked as a number.
bool blancos(const QVariant& v)
{
    return v.isNull() || !v.isValid() || basFunciones::Trim(v.toString()).isEmpty();
}

// What of a stored labour its supply exit was made from.
struct UsoInsumo {
    qint64 elemento = 0;
    QDate fecha;
    double cantidad = 0;
    qint64 cuenta = 0;
    bool operator==(const UsoInsumo&) const = default;
};

// Nulls read as 0 and date() drops the time of day, so two readings differ only by what matters to
// the exit. A row that is not found leaves the date invalid, which salidaDeLabor takes as no exit.
UsoInsumo usoDeLabor(db::Connection& c, qint64 fila)
{
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT IFNULL(IDElemento, 0), date(Fecha), IFNULL(Cantidad, 0), IFNULL(IDListaCuentasKardex, 0) FROM Labores "
        "WHERE _rowid_ = ?"));
    st.bindAll({fila});
    UsoInsumo u;
    if (st.next()) {
        u.elemento = st.value(0).toLongLong();
        u.fecha = QDate::fromString(st.value(1).toString(), Qt::ISODate);
        u.cantidad = st.value(2).toDouble();
        u.cuenta = st.value(3).toLongLong();
    }
    return u;
}

// The labour's exit, read whole (0 when it made none).
qint64 salidaDeLabor(CKardexSalida& k, const UsoInsumo& u)
{
    if (u.elemento == 0 || !u.fecha.isValid())
        return 0;
    // The exit is searched for by the labour's own values, so they must be the ones it was
    // recorded with, not those of a later edit.
    const qint64 id = k.BuscarSalidaDesdeElementos(u.elemento, u.fecha, kMotivoLabor, u.cantidad, u.cuenta);
    if (id != 0)
        k.Init(id);
    return id;
}

// Expects k to hold the exit already, as salidaDeLabor leaves it, because EsModificable is asked
// of the loaded record.
void devolver(CKardexSalida& k, qint64 id)
{
    if (!k.EsModificable())
        PropietarioFilas::Rechazar(QStringLiteral("No se puede devolver la salida de kárdex de la labor, pues la fecha "
                                                  "ya fue cerrada."));
    if (!k.Eliminar(id))
        PropietarioFilas::Rechazar(QStringLiteral("No se pudo devolver la salida de kárdex de la labor."));
}
}  // namespace

QString Consulta(Pestana p)
{
    return p == Pestana::Labores
               ? QStringLiteral("SELECT IDPotrero, Fecha, Detalle, IDElemento, Cantidad, Unidades, Valor, "
                                "IDListaCuentasKardex, Modificado FROM Labores WHERE IDPotrero = ?")
               : QStringLiteral("SELECT IDPotrero, Fecha, Aforo, Modificado FROM Aforos WHERE IDPotrero = ?");
}

// Values already numeric skip the text reader, so their separators are never interpreted. Blank
// gives no number rather than 0, and callers decide what that means.
std::optional<double> Numero(const QVariant& v)
{
    if (vacio(v))
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        break;
    }
    return LectorNumero::Numero(v.toString());
}

Celda ComprobarCelda(Pestana p, int col, const QVariant& valor)
{
    // Starts as accepted with the value as typed; the two helpers below replace the value on
    // success, or only the result on failure.
    Celda r{Celda::Aceptada, valor};
    auto fecha = [&] {
        if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime) {
            r.valor = valor.toDate();
            return;
        }
        const auto f = LectorFecha::Momento(valor.toString());
        if (!f)
            r.resultado = Celda::NoEsFecha;
        else
            r.valor = f->date();
    };
    auto numero = [&] {
        const auto n = Numero(valor);
        if (!n)
            r.resultado = Celda::NoEsNumero;
        else
            r.valor = *n;
    };
    if (p == Pestana::Labores) {
        switch (col) {
        case ColLabores::Fecha: fecha(); break;
        // Not checked against the list here: the caller gets NuevaLabor for whatever was typed and
        // has to act on it.
        case ColLabores::Labor: r.resultado = Celda::NuevaLabor; break;
        case ColLabores::Elemento: numero(); break;
        case ColLabores::Cantidad:
            // Quantities reach the supplies register: a text there would be lost.
            if (!vacio(valor))
                numero();
            break;
        case ColLabores::Unidades:
            // Spaces alone become 0. A lone tab is not blank to this test, goes on to Numero,
            // which does find it empty, and ends as NoEsNumero.
            if (blancos(valor))
                r.valor = 0;
            else
                numero();
            break;
        default: break;
        }
    } else {
        switch (col) {
        case ColAforos::Fecha: fecha(); break;
        case ColAforos::Aforo: numero(); break;
        default: break;
        }
    }
    return r;
}

QString Mensaje(Celda::Resultado r)
{
    switch (r) {
    case Celda::NoEsFecha: return QStringLiteral("No es fecha");
    case Celda::NoEsNumero: return QStringLiteral("No es numérico");
    default: return {};
    }
}

// A quantity of 0 is present, not missing, so such a labour passes; only empty or white-space
// cells are reported.
QStringList Faltantes(Pestana p, const std::function<QVariant(int)>& celda)
{
    QStringList r;
    if (p == Pestana::Labores) {
        if (vacio(celda(ColLabores::Fecha)))
            r << QStringLiteral("Fecha");
        if (vacio(celda(ColLabores::Labor)))
            r << QStringLiteral("Labor");
        if (vacio(celda(ColLabores::Cantidad)))
            r << QStringLiteral("Cantidad");
    } else {
        if (vacio(celda(ColAforos::Fecha)))
            r << QStringLiteral("Fecha");
        if (vacio(celda(ColAforos::Aforo)))
            r << QStringLiteral("Aforos(Kilos)");
    }
    return r;
}

QString ComprobarCantidad(const std::function<QVariant(int)>& celda)
{
    // With no supply, or supply 0, nothing leaves the stock and the quantity is not looked at.
    const auto elemento = Numero(celda(ColLabores::Elemento));
    if (!elemento || *elemento == 0)
        return {};
    // Any quantity leaves by the exit, none too; a negative one would put
    // the supply back into the stock.
    const QVariant valor = celda(ColLabores::Cantidad);
    const auto cantidad = Numero(valor);
    if (cantidad && *cantidad >= 0)
        return {};
    LectorNumero::Lectura l;
    // Supply 12 with quantity -3 is read as a number and told as negative; with "abc" no number is
    // read and the other reason is given.
    l.motivo = cantidad ? LectorNumero::Motivo::Negativo : LectorNumero::Motivo::NoEsNumero;
    return LectorNumero::Mensaje(l, valor.toString(), QStringLiteral("Cantidad"));
}

Filas::Filas(Pestana p, qint32 idPotrero)
    : PropietarioFilas(p == Pestana::Labores ? QStringLiteral("Labores") : QStringLiteral("Aforos")), m_pestana(p),
      m_idPotrero(idPotrero)
{
}

qint64 Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The caller's IDPotrero is dropped in whatever letter case it comes and this owner's number
    // put in its place, so a row cannot be saved to another paddock.
    Valores delPotrero;
    for (const auto& par : valores)
        if (par.first.compare(u"IDPotrero", Qt::CaseInsensitive) != 0)
            delPotrero.push_back(par);
    delPotrero.emplace_back(QStringLiteral("IDPotrero"), m_idPotrero);
    // Measurements and new labours have no earlier exit to replace, so the plain save is enough.
    if (m_pestana != Pestana::Labores || !fila)
        return PropietarioFilas::Guardar(c, fila, delPotrero);
    db::Transaction t(c.shared_from_this());
    // Must be read before the save: afterwards the old values are gone and the exit could no
    // longer be found.
    const UsoInsumo antes = usoDeLabor(c, *fila);
    const qint64 id = PropietarioFilas::Guardar(c, fila, delPotrero);
    // Read back from the table rather than from the values passed, so columns left out of the save
    // still count and both sides go through the same conversion.
    const UsoInsumo ahora = usoDeLabor(c, *fila);
    if (!(antes == ahora)) {
        CKardexSalida k(c);
        // Only a labour with an exit on record gets a replacement; one that had none stays
        // without, even if a supply is set now.
        if (const qint64 salida = salidaDeLabor(k, antes); salida != 0) {
            // Kept before the exit is deleted, since the replacement is recorded under the same
            // user.
            const QString usuario = k.Usuario;
            // The old quantity goes back before the new one leaves. With 5 in stock, raising a
            // labour from 10 to 12 makes 15 available and leaves 3; the other way round, 12 would
            // be asked of 5.
            devolver(k, salida);
            QString error;
            // When the supply was removed from the labour, returning the old exit is all there is
            // to do.
            if (ahora.elemento != 0
                && !RegistrarSalida(c, {ahora.elemento, ahora.fecha, ahora.cantidad, ahora.cuenta, usuario}, &error))
                Rechazar(error.isEmpty() ? QStringLiteral("No se pudo registrar la salida de kárdex del insumo.") : error);
        }
    }
    t.commit();
    return id;
}

void Filas::Eliminar(db::Connection& c, qint64 fila)
{
    if (m_pestana != Pestana::Labores)
        return PropietarioFilas::Eliminar(c, fila);
    db::Transaction t(c.shared_from_this());
    CKardexSalida k(c);
    // Looked up while the row still exists, because usoDeLabor reads the labour from the table.
    const qint64 salida = salidaDeLabor(k, usoDeLabor(c, fila));
    PropietarioFilas::Eliminar(c, fila);
    if (salida != 0)
        devolver(k, salida);
    t.commit();
}

void Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The grids' columns in select order, as the row will hold them.
    static const QStringList kLabores{QStringLiteral("IDPotrero"), QStringLiteral("Fecha"),     QStringLiteral("Detalle"),
                                      QStringLiteral("IDElemento"), QStringLiteral("Cantidad"), QStringLiteral("Unidades"),
                                      QStringLiteral("Valor"),      QStringLiteral("IDListaCuentasKardex")};
    static const QStringList kAforos{QStringLiteral("IDPotrero"), QStringLiteral("Fecha"), QStringLiteral("Aforo")};
    const QStringList& columnas = m_pestana == Pestana::Labores ? kLabores : kAforos;
    // Turns a grid column into the row's final value: column 4 of a labour is kLabores[4],
    // Cantidad. Column 8, Modificado, lies past the list's eight names and gives an empty value.
    auto celda = [&](int col) {
        return col < columnas.size() ? ValorFinal(c, fila, valores, columnas[col]) : QVariant();
    };
    // Only the first missing caption is told, so the user fills them one at a time in column
    // order.
    if (const QStringList faltan = Faltantes(m_pestana, celda); !faltan.isEmpty())
        Rechazar(QStringLiteral("Falta información columna ") + faltan.first() + QStringLiteral("."));
    if (m_pestana == Pestana::Labores)
        if (const QString m = ComprobarCantidad(celda); !m.isEmpty())
            Rechazar(m);
}

qint32 AgregarLabor(db::Connection& c, const QString& descripcion)
{
    db::Transaction t(c.shared_from_this());
    const qint64 id = EscritorTabla::Insertar(c, QStringLiteral("ListaLabores"), {{QStringLiteral("Descripcion"), descripcion}});
    // Tested before the commit and before the cast below, which would otherwise turn a larger
    // number into a different one.
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw db::Error(6, QStringLiteral("Desbordamiento: la labor %1 no tiene un número válido.").arg(id));
    t.commit();
    return qint32(id);
}

bool SalidaDebida(db::Connection& c, const Salida& s)
{
    // The register's setting is read only when the row uses a supply.
    return s.elemento != 0 && ReglasKardex::MovimientosKardexActivos(c);
}

bool RegistrarSalida(db::Connection& c, const Salida& s, QString* error)
{
    CKardexSalida k(c);
    const bool ok = k.CrearSalidaKardexDesdeElementos(s.elemento, s.fecha, kMotivoLabor, s.cantidad, s.cuenta, s.usuario);
    // On success the text in error is left as it was; a null pointer is accepted when the reason
    // is not wanted.
    if (!ok && error)
        *error = k.Error().trimmed();
    return ok;
}

}  // namespace RejillasPotrero
