#include "inventory/CEmbrionKardexEntrada.h"

#include "inventory/CEmbrion.h"
#include "inventory/FilaLibro.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEMBRIONKARDEXENTRADA");
const QString kTabla = QStringLiteral("EmbrionKardexEntrada");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrionKardexEntrada"), kModulo,
                             QStringLiteral("la entrada del embrión")};

}  // namespace

void CEmbrionKardexEntrada::Cargar(const QString& donde, qint64 valor)
{
    AtraparErrores(QStringLiteral("CargarPropiedades"), kModulo, [&] {
        FilaLibro::Leer(m_c,
                        QStringLiteral("SELECT IDEmbrionKardexEntrada, IDEmbrion, IDKardexEntrada, Fecha, Valor, "
                                       "IDMotivoEntrada, Factura, Modificado, Creado, GuidEmbrionKardexEntrada "
                                       "FROM EmbrionKardexEntrada WHERE %1 "
                                       "ORDER BY IDEmbrionKardexEntrada LIMIT 1")
                            .arg(donde),
                        valor, [&](const FilaLibro::Columnas& f) {
                            IDEmbrionKardexEntrada = f.n(0);
                            IDEmbrion = f.n(1);
                            IDKardexEntrada = f.n(2);
                            Fecha = f.fecha(3);
                            Valor = f.d(4);
                            IDMotivoEntrada = f.n(5);
                            Factura = f.t(6);
                            Modificado = f.t(7);
                            Creado = f.t(8);
                            GuidEmbrionKardexEntrada = f.t(9);
                        });
    });
}

void CEmbrionKardexEntrada::Init(qint64 id)
{
    Cargar(QStringLiteral("IDEmbrionKardexEntrada = ?"), id);
}

void CEmbrionKardexEntrada::InitByIdKardex(qint64 idEntradaKardex)
{
    Cargar(QStringLiteral("IDKardexEntrada = ?"), idEntradaKardex);
}

bool CEmbrionKardexEntrada::Guardar()
{
    return FilaLibro::Guardar(m_c, kFila, IDEmbrionKardexEntrada, Fecha, m_error, [&](const QDate& dia) {
        return EscritorTabla::Valores{{QStringLiteral("IDEmbrion"), IDEmbrion},
                                      {QStringLiteral("IDKardexEntrada"), IDKardexEntrada},
                                      {QStringLiteral("Fecha"), dia},
                                      {QStringLiteral("Valor"), Valor},
                                      {QStringLiteral("IDMotivoEntrada"), IDMotivoEntrada},
                                      {QStringLiteral("Factura"), Factura}};
    });
}

bool CEmbrionKardexEntrada::EliminarDesdeEntradaKardex(qint64 idEntradaKardex)
{
    CEmbrionKardexEntrada fila(m_c);
    fila.InitByIdKardex(idEntradaKardex);
    if (fila.IDKardexEntrada <= 0)
        return true;
    const bool ok = AtraparErrores(QStringLiteral("EliminarDesdeEntradaKardex"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDKardexEntrada = ?"), {idEntradaKardex});
        CEmbrion embrion(m_c);
        if (!embrion.EliminarUnico(fila.IDEmbrion))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el embrión."));
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo eliminar la entrada del embrión.");
    return ok;
}

bool CEmbrionKardexEntrada::Validar()
{
    m_error = ReglasEmbrion::ValidarFila(IDEmbrion, IDKardexEntrada, QStringLiteral("la entrada de kárdex"), Fecha, Valor);
    if (ReglasEmbrion::EmbrionesEnKardexActivo(m_c) && IDMotivoEntrada <= 0)
        m_error += QStringLiteral("Debe ingresar el motivo de entrada") + kCrLf;
    return m_error.isEmpty();
}

QDate CEmbrionKardexEntrada::ObtenerFechaCierre() const
{
    QDate r(1899, 12, 30);
    AtraparErrores(QStringLiteral("ObtenerFechaCierre"), kModulo, [&] { r = ReglasEmbrion::FechaCierre(m_c); });
    return r;
}

bool CEmbrionKardexEntrada::EsModificable() const
{
    bool r = true;
    AtraparErrores(QStringLiteral("EsModificable"), kModulo, [&] { r = ReglasEmbrion::EsModificable(m_c, Fecha); });
    return r;
}

ParKardex CEmbrionKardexEntrada::ObtenerValorYCantidadEntradasPorFecha(qint64 idEmbrion, const QDate& dia) const
{
    ParKardex r;
    AtraparErrores(QStringLiteral("ObtenerValorYCantidadEntradasPorFecha"), kModulo,
                   [&] { r = ReglasEmbrion::ParEntradas(m_c, idEmbrion, dia); });
    return r;
}

CEmbrionKardexEntrada::Filas::Filas() : PropietarioFilas(QStringLiteral("EmbrionKardexEntrada")) {}

void CEmbrionKardexEntrada::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant embrion = ValorFinal(c, fila, valores, QStringLiteral("IDEmbrion"));
    const QString m = ReglasEmbrion::RevisarFilaGrilla(embrion, ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                                       ValorFinal(c, fila, valores, QStringLiteral("Valor")), true);
    if (!m.isEmpty())
        Rechazar(m.trimmed());
}
