#include "inventory/CSemenEntrada.h"

#include "inventory/CKardexEntrada.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CSemenEntrada");
const QString kTabla = QStringLiteral("EntradasSemen");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

CSemenEntrada::CSemenEntrada(db::Connection& c) : m_c(c) {}

void CSemenEntrada::Init(qint64 idEntradaSemen)
{
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT IDEntradaSemen, IDElemento, Fecha, Factura, Proveedor, "
                                             "Cantidad, IDMotivoEntrada, IDProveedor, Valor, Restante, "
                                             "Modificado, Creado, GuidSemenEntrada "
                                             "FROM EntradasSemen WHERE IDEntradaSemen = ?"));
        st.bindAll({idEntradaSemen});
        if (!st.next())
            return;
        auto n = [&](int i) {
            return st.value(i).isNull() ? qint64(-1) : st.value(i).toLongLong();
        };
        auto t = [&](int i) {
            return st.value(i).isNull() ? QString() : st.value(i).toString();
        };
        IDEntradaSemen = n(0);
        IDElemento = n(1);
        Fecha = ReglasKardex::TextoFecha(st.value(2));
        Factura = t(3);
        Proveedor = t(4);
        Cantidad = n(5);
        IDMotivoEntrada = n(6);
        IDProveedor = n(7);
        Valor = st.value(8).toDouble();
        Restante = n(9);
        Modificado = t(10);
        Creado = t(11);
        GuidSemenEntrada = t(12);
    });
}

bool CSemenEntrada::Guardar()
{
    const auto dia = ReglasKardex::Dia(Fecha);
    if (!dia) {
        m_error = QStringLiteral("No se pudo guardar la entrada de semen: la fecha no es válida.");
        return false;
    }
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        const EscritorTabla::Valores v{
            {QStringLiteral("IDElemento"), IDElemento},  {QStringLiteral("Fecha"), *dia},
            {QStringLiteral("Factura"), Factura},        {QStringLiteral("Proveedor"), Proveedor},
            {QStringLiteral("Cantidad"), Cantidad},      {QStringLiteral("Valor"), Valor},
            {QStringLiteral("Restante"), Restante},      {QStringLiteral("IDMotivoEntrada"), IDMotivoEntrada},
            {QStringLiteral("IDProveedor"), IDProveedor}};
        const bool existe =
            IDEntradaSemen > 0 &&
            !m_c.scalar(QStringLiteral("SELECT 1 FROM EntradasSemen WHERE IDEntradaSemen = ?"), {IDEntradaSemen})
                 .isNull();
        if (existe)
            EscritorTabla::Actualizar(m_c, kTabla, v, QStringLiteral("IDEntradaSemen = ?"), {IDEntradaSemen});
        else
            IDEntradaSemen = EscritorTabla::Insertar(m_c, kTabla, v);
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo guardar la entrada de semen.");
    return ok;
}

bool CSemenEntrada::EliminarDesdeEntradaKardex(const CKardexEntrada& entrada)
{
    m_error.clear();
    if (entrada.IDEntradaKardex == 0 || entrada.IDEntradaSemen <= 0)
        return true;
    CSemenEntrada s(m_c);
    s.Init(entrada.IDEntradaSemen);
    if (s.IDEntradaSemen <= 0)
        return true;
    const bool ok = AtraparErrores(QStringLiteral("EliminarDesdeEntradaKardex"), kModulo, [&] {
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDEntradaSemen = ?"), {s.IDEntradaSemen});
    });
    if (!ok)
        m_error = QStringLiteral("Error eliminando entrada semen");
    return ok;
}

bool CSemenEntrada::Validar()
{
    m_error = basFunciones::ValidarFechaCompleta(Fecha);
    if (IDElemento == 0)
        m_error += QStringLiteral("Debe seleccionar un semen") + kCrLf;
    if (Cantidad <= 0)
        m_error += QStringLiteral("Debe ingresar una cantidad mayor a cero") + kCrLf;
    if (!(Valor > 0))
        m_error += QStringLiteral("Debe ingresar un valor mayor a cero") + kCrLf;
    if (basKardexSemen::SemenEnKardexActivo(m_c)) {
        if (IDMotivoEntrada == 0)
            m_error += QStringLiteral("Debe ingresar el motivo de entrada del semen") + kCrLf;
        if (IDProveedor == 0)
            m_error += QStringLiteral("Debe ingresar el proveedor del semen") + kCrLf;
    }
    return m_error.isEmpty();
}

ParKardex CSemenEntrada::ObtenerValorYCantidadEntradasPorFecha(qint64 idSemen, const QDate& dia) const
{
    ParKardex r;
    AtraparErrores(QStringLiteral("ObtenerValorYCantidadEntradasPorFecha"), kModulo,
                   [&] { r = ReglasKardex::ParEntradas(m_c, idSemen, dia, ReglasKardex::kSemen); });
    return r;
}
