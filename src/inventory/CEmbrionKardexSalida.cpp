#include "inventory/CEmbrionKardexSalida.h"

#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEmbrionKardexSalida");
const QString kTabla = QStringLiteral("EmbrionKardexSalida");
const QString kCrLf = QStringLiteral("\r\n");

QString Dia(const QVariant& v)
{
    const auto d = ReglasKardex::Dia(ReglasKardex::TextoFecha(v));
    return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : ReglasKardex::TextoFecha(v);
}

}  // namespace

void CEmbrionKardexSalida::Init(qint64 id)
{
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT IDEmbrionKardexSalida, IDEmbrion, IDKardexSalida, Fecha, Valor, "
                                             "IDMotivoSalida, IDCuentaKardex, Modificado, Creado, "
                                             "GuidEmbrionKardexSalida FROM EmbrionKardexSalida "
                                             "WHERE IDEmbrionKardexSalida = ?"));
        st.bindAll({id});
        if (!st.next())
            return;
        auto n = [&](int i) {
            return st.value(i).isNull() ? qint64(-1) : st.value(i).toLongLong();
        };
        IDEmbrionKardexSalida = n(0);
        IDEmbrion = n(1);
        IDKardexSalida = n(2);
        Fecha = ReglasKardex::TextoFecha(st.value(3));
        Valor = st.value(4).toDouble();
        IDMotivoSalida = n(5);
        IDCuentaKardex = n(6);
        Modificado = st.value(7).toString();
        Creado = st.value(8).toString();
        GuidEmbrionKardexSalida = st.value(9).toString();
    });
}

bool CEmbrionKardexSalida::Guardar()
{
    const auto dia = ReglasKardex::Dia(Fecha);
    if (!dia) {
        m_error = QStringLiteral("No se pudo guardar la salida del embrión: la fecha no es válida.");
        return false;
    }
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        const EscritorTabla::Valores v{{QStringLiteral("IDEmbrion"), IDEmbrion},
                                       {QStringLiteral("IDKardexSalida"), IDKardexSalida},
                                       {QStringLiteral("Fecha"), *dia},
                                       {QStringLiteral("Valor"), Valor},
                                       {QStringLiteral("IDMotivoSalida"), IDMotivoSalida},
                                       {QStringLiteral("IDCuentaKardex"), IDCuentaKardex}};
        const bool existe = IDEmbrionKardexSalida > 0 && !m_c.scalar(QStringLiteral("SELECT 1 FROM EmbrionKardexSalida "
                                                                                    "WHERE IDEmbrionKardexSalida = ?"),
                                                                     {IDEmbrionKardexSalida})
                                                              .isNull();
        if (existe)
            EscritorTabla::Actualizar(m_c, kTabla, v, QStringLiteral("IDEmbrionKardexSalida = ?"),
                                      {IDEmbrionKardexSalida});
        else
            IDEmbrionKardexSalida = EscritorTabla::Insertar(m_c, kTabla, v);
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo guardar la salida del embrión.");
    return ok;
}

bool CEmbrionKardexSalida::Validar()
{
    m_error.clear();
    if (IDEmbrion <= 0)
        m_error += QStringLiteral("Debe ingresar el embrión") + kCrLf;
    if (IDKardexSalida <= 0)
        m_error += QStringLiteral("Debe ingresar la salida de kárdex") + kCrLf;
    m_error += basFunciones::ValidarFechaCompleta(Fecha);
    if (!(Valor > 0))
        m_error += QStringLiteral("Debe ingresar el valor del embrión") + kCrLf;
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
    m_error.clear();
    QVariant fecha;
    AtraparErrores(QStringLiteral("ValidarEmbrionUsado"), kModulo, [&] {
        fecha = m_c.scalar(QStringLiteral("SELECT Fecha FROM EmbrionKardexSalida WHERE IDEmbrion = ? "
                                          "ORDER BY IDEmbrionKardexSalida LIMIT 1"),
                           {idEmbrion});
    });
    if (!fecha.isValid())
        return true;
    m_error =
        QStringLiteral("El embrión ya fue usado en una transferencia de embriones el ") + Dia(fecha) + QLatin1Char('.');
    return false;
}

bool CEmbrionKardexSalida::ValidarSalidaEmbrionEnFecha(qint64 idEmbrion, const QDate& fecha)
{
    m_error.clear();
    bool disponible = false;
    AtraparErrores(QStringLiteral("ValidarSalidaEmbrionEnFecha"), kModulo, [&] {
        // The row recorded last decides, whatever its date.
        const auto antes = [&](const char* tabla, const char* clave) {
            const QVariant v = m_c.scalar(QStringLiteral("SELECT Fecha FROM %1 WHERE IDEmbrion = ? ORDER BY %2 DESC "
                                                         "LIMIT 1")
                                              .arg(QLatin1String(tabla), QLatin1String(clave)),
                                          {idEmbrion});
            const auto d = ReglasKardex::Dia(ReglasKardex::TextoFecha(v));
            return d && *d < fecha;
        };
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
        auto st = m_c.prepare(QStringLiteral("SELECT e.Nombre, s.Fecha FROM EmbrionKardexSalida s INNER JOIN Embrion e "
                                             "ON e.IDEmbrion = s.IDEmbrion WHERE s.IDEmbrion = ? "
                                             "ORDER BY s.IDEmbrionKardexSalida LIMIT 1"));
        st.bindAll({idEmbrion});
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
    return e.IDEmbrionKardexEntrada <= 0 || ValidarEmbrionConSalida(e.IDEmbrion);
}

bool CEmbrionKardexSalida::ValidarEmbrionConSalidaDesdeInventarioKardex(qint64 idInventarioKardex)
{
    m_error.clear();
    CEmbrionKardexInventario i(m_c);
    i.InitByIdKardex(idInventarioKardex);
    return i.IDEmbrionKardexInventario <= 0 || ValidarEmbrionConSalida(i.IDEmbrion);
}

bool CEmbrionKardexSalida::EliminarDesdeSalidaKardex(const CKardexSalida& salida)
{
    const bool ok = AtraparErrores(QStringLiteral("EliminarDesdeSalidaKardex"), kModulo, [&] {
        if (salida.IDSalidaKardex > 0)
            EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDKardexSalida = ?"), {salida.IDSalidaKardex});
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo eliminar la salida del embrión.");
    return ok;
}
