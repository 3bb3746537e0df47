#include "inventory/CSemenEntrada.h"

#include "inventory/CKardexEntrada.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CSemenEntrada");
const QString kTabla = QStringLiteral("EntradasSemen");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEntradaSemen"), kModulo, QStringLiteral("la entrada de semen")};

}  // namespace

CSemenEntrada::CSemenEntrada(db::Connection& c) : m_c(c) {}

void CSemenEntrada::Init(qint64 idEntradaSemen)
{
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        FilaLibro::Leer(m_c,
                        QStringLiteral("SELECT IDEntradaSemen, IDElemento, Fecha, Factura, Proveedor, "
                                       "Cantidad, IDMotivoEntrada, IDProveedor, Valor, Restante, "
                                       "Modificado, Creado, GuidSemenEntrada "
                                       "FROM EntradasSemen WHERE IDEntradaSemen = ?"),
                        idEntradaSemen, [&](const FilaLibro::Columnas& f) {
                            IDEntradaSemen = f.n(0);
                            IDElemento = f.n(1);
                            Fecha = f.fecha(2);
                            Factura = f.t(3);
                            Proveedor = f.t(4);
                            Cantidad = f.n(5);
                            IDMotivoEntrada = f.n(6);
                            IDProveedor = f.n(7);
                            Valor = f.d(8);
                            Restante = f.n(9);
                            Modificado = f.t(10);
                            Creado = f.t(11);
                            GuidSemenEntrada = f.t(12);
                        });
    });
}

bool CSemenEntrada::Guardar()
{
    return FilaLibro::Guardar(m_c, kFila, IDEntradaSemen, Fecha, m_error, [&](const QDate& dia) {
        return EscritorTabla::Valores{
            {QStringLiteral("IDElemento"), IDElemento},  {QStringLiteral("Fecha"), dia},
            {QStringLiteral("Factura"), Factura},        {QStringLiteral("Proveedor"), Proveedor},
            {QStringLiteral("Cantidad"), Cantidad},      {QStringLiteral("Valor"), Valor},
            {QStringLiteral("Restante"), Restante},      {QStringLiteral("IDMotivoEntrada"), IDMotivoEntrada},
            {QStringLiteral("IDProveedor"), IDProveedor}};
    });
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
    m_error = basKardexSemen::ValidarFila(Fecha, IDElemento, Cantidad, Valor);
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
