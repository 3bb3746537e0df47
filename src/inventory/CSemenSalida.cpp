#include "inventory/CSemenSalida.h"

#include "inventory/CKardexSalida.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("CSemenSalida");
const QString kTabla = QStringLiteral("SalidasSemen");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDSalidaSemen"), kModulo, QStringLiteral("la salida de semen")};

}  // namespace

CSemenSalida::CSemenSalida(db::Connection& c) : m_c(c) {}

qint64 CSemenSalida::Valor() const
{
    return qint64(std::nearbyint(m_valor));
}

bool CSemenSalida::Cargar(const QString& donde, const QVariant& valor)
{
    bool hay = false;
    AtraparErrores(QStringLiteral("CargarPropiedades"), kModulo, [&] {
        hay = FilaLibro::Leer(m_c,
                              QStringLiteral("SELECT IDSalidaSemen, IDElemento, IDMotivoSalida, IDCuentaKardex, "
                                             "Fecha, Motivo, Valor, Cantidad, Modificado, Creado, "
                                             "GuidSemenSalida, GuidServicio FROM SalidasSemen WHERE %1 "
                                             "ORDER BY IDSalidaSemen LIMIT 1")
                                  .arg(donde),
                              valor, [&](const FilaLibro::Columnas& f) {
                                  IDSalidaSemen = f.n(0);
                                  IDElemento = f.n(1);
                                  IDMotivoSalida = f.n(2);
                                  IDCuentaKardex = f.n(3);
                                  Fecha = f.fecha(4);
                                  Motivo = f.t(5);
                                  m_valor = f.d(6);
                                  Cantidad = f.n(7);
                                  Modificado = f.t(8);
                                  Creado = f.t(9);
                                  GuidSemenSalida = f.t(10);
                                  GuidServicio = f.t(11);
                              });
    });
    return hay;
}

void CSemenSalida::Init(qint64 idSalidaSemen)
{
    Cargar(QStringLiteral("IDSalidaSemen = ?"), idSalidaSemen);
}

void CSemenSalida::InitByGuidServicio(const QString& guidServicio)
{
    if (guidServicio.isEmpty())
        return;
    Cargar(QStringLiteral("GuidServicio = ?"), guidServicio);
}

bool CSemenSalida::Guardar()
{
    return FilaLibro::Guardar(m_c, kFila, IDSalidaSemen, Fecha, m_error, [&](const QDate& dia) {
        return EscritorTabla::Valores{{QStringLiteral("IDElemento"), IDElemento},
                                      {QStringLiteral("Fecha"), dia},
                                      {QStringLiteral("Motivo"), Motivo + QLatin1Char(' ')},
                                      {QStringLiteral("Cantidad"), Cantidad},
                                      {QStringLiteral("IDMotivoSalida"), IDMotivoSalida},
                                      {QStringLiteral("IDCuentaKardex"), IDCuentaKardex},
                                      {QStringLiteral("Valor"), m_valor},
                                      {QStringLiteral("GuidServicio"), GuidServicio}};
    });
}

bool CSemenSalida::ActualizarInsumoSemen(qint64 idToro, const QDate& fecha, const QString& motivo,
                                         qint64 idMotivoSalida, qint64 idCuentaKardex, QString& guidServicio)
{
    if (!basKardexSemen::SemenEnKardexActivo(m_c))
        return true;
    guidServicio = basFunciones::NormalizarGuid(guidServicio);
    bool pajilla = false;
    AtraparErrores(QStringLiteral("ActualizarInsumoSemen"), kModulo, [&] {
        pajilla = !m_c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ? AND EsPajilla <> 0"), {idToro})
                       .isNull();
    });
    if (!pajilla)
        return true;
    CSemenSalida salida(m_c);
    salida.InitByGuidServicio(guidServicio);
    salida.Cantidad = 1;
    salida.Fecha = fecha.toString(Qt::ISODate);
    salida.Motivo = motivo;
    salida.IDElemento = idToro;
    salida.IDMotivoSalida = idMotivoSalida;
    salida.IDCuentaKardex = idCuentaKardex;
    salida.GuidServicio = guidServicio;
    const bool ok = basKardexSemen::CrearSalidaSemenDeServicio(salida);
    m_error = salida.Error();
    return ok;
}

bool CSemenSalida::Borrar(qint64 idSalidaSemen, const QString& procedimiento)
{
    return AtraparErrores(procedimiento, kModulo, [&] {
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDSalidaSemen = ?"), {idSalidaSemen});
    });
}

bool CSemenSalida::EliminarSalidaSemen(qint64 idElemento, const QDate& fecha)
{
    if (!fecha.isValid())
        return true;
    QVariant id;
    if (!AtraparErrores(QStringLiteral("EliminarSalidaSemen"), kModulo, [&] {
            id = m_c.scalar(QStringLiteral("SELECT IDSalidaSemen FROM SalidasSemen WHERE IDElemento = ? "
                                           "AND Fecha >= ? AND Fecha < ? ORDER BY IDSalidaSemen LIMIT 1"),
                            {idElemento, fecha, fecha.addDays(1)});
        }))
        return false;
    return id.isNull() || Borrar(id.toLongLong(), QStringLiteral("EliminarSalidaSemen"));
}

bool CSemenSalida::EliminarSalidaSemenDeServicio(const QString& guidServicio)
{
    m_error.clear();
    CSemenSalida s(m_c);
    s.InitByGuidServicio(basFunciones::NormalizarGuid(guidServicio));
    if (s.IDSalidaSemen <= 0)
        return true;
    if (Borrar(s.IDSalidaSemen, QStringLiteral("EliminarSalidaSemenDeServicio")))
        return true;
    m_error = QStringLiteral("Error eliminando salida de semen");
    return false;
}

bool CSemenSalida::EliminarDesdeSalidaKardex(const CKardexSalida& salida)
{
    m_error.clear();
    if (salida.IDSalidaKardex == 0 || salida.IDSalidaSemen <= 0)
        return true;
    CSemenSalida s(m_c);
    s.Init(salida.IDSalidaSemen);
    if (s.IDSalidaSemen <= 0)
        return true;
    if (Borrar(s.IDSalidaSemen, QStringLiteral("EliminarDesdeSalidaKardex")))
        return true;
    m_error = QStringLiteral("Error eliminando salida de semen");
    return false;
}

bool CSemenSalida::Validar()
{
    m_error = basKardexSemen::ValidarFila(Fecha, IDElemento, Cantidad, m_valor);
    if (basKardexSemen::SemenEnKardexActivo(m_c)) {
        if (IDMotivoSalida == 0)
            m_error += QStringLiteral("Debe ingresar el motivo de salida del semen") + kCrLf;
        if (IDCuentaKardex == 0)
            m_error += QStringLiteral("Debe ingresar la cuenta de kárdex") + kCrLf;
    }
    return m_error.isEmpty();
}

ParKardex CSemenSalida::ObtenerValorYCantidadSalidasPorFecha(qint64 idSemen, const QDate& dia) const
{
    ParKardex r;
    AtraparErrores(QStringLiteral("ObtenerValorYCantidadSalidasPorFecha"), kModulo,
                   [&] { r = ReglasKardex::ParSalidas(m_c, idSemen, dia, ReglasKardex::kSemen); });
    return r;
}

double CSemenSalida::ObtenerValorPonderadoEnFecha(qint64 idSemen, const QDate& dia) const
{
    double r = 0;
    AtraparErrores(QStringLiteral("ObtenerValorPonderadoEnFecha"), kModulo,
                   [&] { r = ReglasKardex::ValorPonderado(m_c, idSemen, dia, ReglasKardex::kSemen); });
    return r;
}
