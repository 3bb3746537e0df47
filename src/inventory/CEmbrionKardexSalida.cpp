/*
 * Records an embryo's exit and answers whether an embryo may leave, or whether its count or entry
 * may be removed. The checks share m_error: they clear it on entry and leave there the text that
 * explains a refusal, so it must be read before the next check on the same object. The two checks
 * that start from a supplies id first find the embryo through its entry or count and then hand
 * over to the check by embryo. Grid rows get their own form of the one-exit rule, which leaves out
 * the row being edited.
 */
#include "inventory/CEmbrionKardexSalida.h"

#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/FilaLibro.h"
#include "inventory/CKardexSalida.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEmbrionKardexSalida");
const QString kTabla = QStringLiteral("EmbrionKardexSalida");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrionKardexSalida"), kModulo,
                             QStringLiteral("la salida del embrión")};

// Gives the day for a message, such as 2024-03-05, without any time stored with it. A value that
// yields no day is shown as its plain text instead of being dropped.
QString Dia(const QVariant& v)
{
    const auto d = ReglasKardex::Dia(ReglasKardex::TextoFecha(v));
    return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : ReglasKardex::TextoFecha(v);
}

}  // namespace

const LibroEmbriones::Columnas<CEmbrionKardexSalida>& CEmbrionKardexSalida::Columnas()
{
    using C = CEmbrionKardexSalida;
    using U = LibroEmbriones::Uso;
    static const auto k = LibroEmbriones::ConClaveYSellos<C>("IDEmbrionKardexSalida", &C::IDEmbrionKardexSalida,
        {{"IDEmbrion", &C::IDEmbrion},
         {"IDKardexSalida", &C::IDKardexSalida},
         {"Fecha", &C::Fecha, U::Fecha},
         {"Valor", &C::Valor},
         {"IDMotivoSalida", &C::IDMotivoSalida},
         {"IDCuentaKardex", &C::IDCuentaKardex}},
        "GuidEmbrionKardexSalida", &C::GuidEmbrionKardexSalida);
    return k;
}

const FilaLibro::Tabla& CEmbrionKardexSalida::Fila()
{
    return kFila;
}

void CEmbrionKardexSalida::Init(qint64 id)
{
    Cargar(QStringLiteral("Init"), QStringLiteral("IDEmbrionKardexSalida = ?"), id);
}

bool CEmbrionKardexSalida::Validar()
{
    m_error = ReglasEmbrion::ValidarFila(IDEmbrion, IDKardexSalida, QStringLiteral("la salida de kárdex"), Fecha, Valor);
    // These two fields matter while embryos are kept in the supplies ledger. The tests are
    // separate, so a record lacking both gets both lines.
    if (ReglasEmbrion::EmbrionesEnKardexActivo(m_c)) {
        if (IDMotivoSalida <= 0)
            m_error += QStringLiteral("Debe ingresar el motivo de salida") + kCrLf;
        if (IDCuentaKardex <= 0)
            m_error += QStringLiteral("Debe ingresar la cuenta de kárdex") + kCrLf;
    }
    return m_error.isEmpty();
}

bool CEmbrionKardexSalida::ValidarEmbrionUsado(qint64 idEmbrion)
{
    // When the lookup itself fails the answer is false with this text still empty, so an empty
    // Error() after a refusal means the check could not be made.
    m_error.clear();
    bool usado = false;
    QVariant fecha;
    // An exit that could not be looked for is no free embryo: a second exit
    // would take it twice.
    if (!AtraparErrores(QStringLiteral("ValidarEmbrionUsado"), kModulo, [&] {
        // Any exit row, dated or not (a download may leave the day empty).
        auto st = m_c.prepare(QStringLiteral("SELECT Fecha FROM EmbrionKardexSalida WHERE IDEmbrion = ? "
                                             "ORDER BY IDEmbrionKardexSalida LIMIT 1"));
        st.bindAll({idEmbrion});
        usado = st.next();
        if (usado)
            fecha = st.value(0);
    }))
        return false;
    if (!usado)
        return true;
    m_error =
        QStringLiteral("El embrión ya fue usado en una transferencia de embriones el ") + Dia(fecha) + QLatin1Char('.');
    return false;
}

bool CEmbrionKardexSalida::ValidarSalidaEmbrionEnFecha(qint64 idEmbrion, const QDate& fecha)
{
    m_error.clear();
    // Starts as false, so a lookup that fails refuses the exit.
    bool disponible = false;
    AtraparErrores(QStringLiteral("ValidarSalidaEmbrionEnFecha"), kModulo, [&] {
        // The row recorded last decides, whatever its date.
        const auto antes = [&](const char* tabla, const char* clave) {
            // Table and key names cannot be bound as parameters, so they are put into the text;
            // they come from the literals below. The embryo id is bound.
            const QVariant v = m_c.scalar(QStringLiteral("SELECT Fecha FROM %1 WHERE IDEmbrion = ? ORDER BY %2 DESC "
                                                         "LIMIT 1")
                                              .arg(QLatin1String(tabla), QLatin1String(clave)),
                                          {idEmbrion});
            const auto d = ReglasKardex::Dia(ReglasKardex::TextoFecha(v));
            // Strictly earlier: for an exit on 2024-05-10 a count of 2024-05-09 passes and one of
            // 2024-05-10 does not. A row without a readable day does not pass either.
            return d && *d < fecha;
        };
        // The entry is looked up when the count does not pass, not just when there is none. With a
        // last count on 2024-05-10 and a last entry on 2024-04-20, an exit on 2024-05-10 is
        // allowed by the entry.
        disponible = antes("EmbrionKardexInventario", "IDEmbrionKardexInventario") ||
                     antes("EmbrionKardexEntrada", "IDEmbrionKardexEntrada");
    });
    if (disponible)
        return true;
    m_error = QStringLiteral("El embrión no se encuentra disponible en la fecha ") +
              fecha.toString(QStringLiteral("yyyy-MM-dd")) + kCrLf +
              QStringLiteral("Verifique la fecha de inventario o entrada de embriones.");
    return false;
}

bool CEmbrionKardexSalida::ValidarEmbrionConSalida(qint64 idEmbrion)
{
    m_error.clear();
    bool libre = true;
    AtraparErrores(QStringLiteral("ValidarEmbrionConSalida"), kModulo, [&] {
        // The join brings the embryo's name for the message. If there are several exits, the one
        // with the lowest id is quoted.
        auto st = m_c.prepare(QStringLiteral("SELECT e.Nombre, s.Fecha FROM EmbrionKardexSalida s INNER JOIN Embrion e "
                                             "ON e.IDEmbrion = s.IDEmbrion WHERE s.IDEmbrion = ? "
                                             "ORDER BY s.IDEmbrionKardexSalida LIMIT 1"));
        st.bindAll({idEmbrion});
        // This leaves just the lambda, with libre still true: no exit was found, so the count or
        // entry may go.
        if (!st.next())
            return;
        libre = false;
        m_error = QStringLiteral("El embrión ") + st.value(0).toString() +
                  QStringLiteral(" tiene registrada una salida el ") + Dia(st.value(1)) + QLatin1Char('.');
    });
    return libre;
}

bool CEmbrionKardexSalida::ValidarEmbrionConSalidaDesdeEntradaKardex(qint64 idEntradaKardex)
{
    m_error.clear();
    CEmbrionKardexEntrada e(m_c);
    e.InitByIdKardex(idEntradaKardex);
    // A supplies entry that no embryo entry mirrors leaves the key at zero and has nothing to
    // protect, so it passes. Otherwise the text of a refusal ends up in this object's m_error, not
    // in that of the local record.
    return e.IDEmbrionKardexEntrada <= 0 || ValidarEmbrionConSalida(e.IDEmbrion);
}

bool CEmbrionKardexSalida::ValidarEmbrionConSalidaDesdeInventarioKardex(qint64 idInventarioKardex)
{
    m_error.clear();
    CEmbrionKardexInventario i(m_c);
    i.InitByIdKardex(idInventarioKardex);
    // The same rule for counts: an ordinary supplies count has no embryo behind it and passes
    // without a further query.
    return i.IDEmbrionKardexInventario <= 0 || ValidarEmbrionConSalida(i.IDEmbrion);
}

bool CEmbrionKardexSalida::EliminarDesdeSalidaKardex(const CKardexSalida& salida)
{
    const bool ok = Atrapar(QStringLiteral("EliminarDesdeSalidaKardex"), [&] {
        // A supplies exit that has no id yet has no mirror; nothing is deleted and the result is
        // success. The embryo itself is kept here, unlike when its count or entry is deleted.
        if (salida.IDSalidaKardex > 0)
            EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDKardexSalida = ?"), {salida.IDSalidaKardex});
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo eliminar la salida del embrión.");
    return ok;
}

CEmbrionKardexSalida::Filas::Filas() : PropietarioFilas(QStringLiteral("EmbrionKardexSalida")) {}

void CEmbrionKardexSalida::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant embrion = ValorFinal(c, fila, valores, QStringLiteral("IDEmbrion"));
    // The closing false drops the demand for a value above zero. This check comes before the query
    // below, which needs a usable embryo id.
    const QString m = ReglasEmbrion::RevisarFilaGrilla(embrion, ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                                       ValorFinal(c, fila, valores, QStringLiteral("Valor")), false);
    if (!m.isEmpty())
        Rechazar(m.trimmed());
    // Leaving out the row itself lets an existing exit be edited: changing row 12 looks for exits
    // of the embryo other than 12. A new row has no id yet and passes -1, which excludes no row
    // with a positive id.
    auto otra = c.prepare(QStringLiteral("SELECT Fecha FROM EmbrionKardexSalida WHERE IDEmbrion = ? AND _rowid_ <> ?"
                                         " ORDER BY IDEmbrionKardexSalida LIMIT 1"));
    otra.bindAll({embrion.toLongLong(), fila.value_or(-1)});
    if (otra.next())
        Rechazar(QStringLiteral("El embrión ya fue usado en una transferencia de embriones el ") + Dia(otra.value(0)) +
                 QLatin1Char('.'));
}
