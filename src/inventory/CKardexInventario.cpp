#include "inventory/CKardexInventario.h"

#include "inventory/CListasKardex.h"
#include "inventory/FilaLibro.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CKardexInventario");
const QString kTabla = QStringLiteral("InventarioKardex");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDInventarioKardex"), kModulo,
                             QStringLiteral("el inventario de kárdex")};

}  // namespace

CKardexInventario::CKardexInventario(db::Connection& c) : m_c(c) {}

bool CKardexInventario::CargarDonde(const QString& donde, const QVariant& valor)
{
    return FilaLibro::Leer(m_c,
                           QStringLiteral("SELECT IDInventarioKardex, Fecha, "
                                          "IDElemento, Cantidad, Valor, Observaciones, "
                                          "Usuario, IDInventarioSemen, Modificado, "
                                          "Creado, GuidKardexInventario "
                                          "FROM InventarioKardex WHERE %1 LIMIT 1")
                               .arg(donde),
                           valor, [&](const FilaLibro::Columnas& f) {
                               IDInventarioKardex = f.n(0);
                               Fecha = f.fecha(1);
                               IDElemento = f.n(2);
                               Cantidad = f.d(3);
                               Valor = f.d(4);
                               Observaciones = f.t(5);
                               Usuario = f.t(6);
                               IDInventarioSemen = f.n(7);
                               Modificado = f.t(8);
                               Creado = f.t(9);
                               GuidKardexInventario = f.t(10);
                           });
}

void CKardexInventario::Init(qint64 idInventarioKardex)
{
    IDInventarioKardex = idInventarioKardex;
    AtraparErrores(QStringLiteral("Init"), kModulo,
                   [&] { CargarDonde(QStringLiteral("IDInventarioKardex = ?"), idInventarioKardex); });
}

void CKardexInventario::InitByIDInventarioSemen(qint64 idInventarioSemen)
{
    AtraparErrores(QStringLiteral("InitByIDInventarioSemen"), kModulo,
                   [&] { CargarDonde(QStringLiteral("IDInventarioSemen = ?"), idInventarioSemen); });
}

bool CKardexInventario::ActualizarListaElementosConSemen(const QString& prefijo)
{
    return AtraparErrores(QStringLiteral("ActualizarListaElementosConSemen"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        QStringList faltan;
        auto st = m_c.prepare(QStringLiteral("SELECT ? || a.Nombre FROM Animales a WHERE a.EsPajilla <> 0 "
                                             "AND trim(coalesce(a.Nombre, '')) <> '' AND NOT EXISTS "
                                             "(SELECT 1 FROM ListaElementos e WHERE trim(e.Descripcion) = "
                                             "trim(? || a.Nombre) COLLATE NOCASE_ES) ORDER BY a.Nombre"));
        st.bindAll({prefijo, prefijo});
        while (st.next())
            faltan << st.value(0).toString();
        for (const QString& texto : faltan) {
            CElementoKardex e(m_c);
            e.Descripcion = texto;
            if (!e.Guardar())
                throw db::Error(db::err::kEngine, QStringLiteral("No se pudo crear el insumo ") + texto);
        }
        t.commit();
    });
}

bool CKardexInventario::EsModificable() const
{
    bool r = true;
    AtraparErrores(QStringLiteral("EsModificable"), kModulo, [&] { r = ReglasKardex::EsModificable(m_c, Fecha); });
    return r;
}

QDate CKardexInventario::ObtenerFechaCierre() const
{
    QDate r(1899, 12, 30);
    AtraparErrores(QStringLiteral("ObtenerFechaCierre"), kModulo, [&] { r = ReglasKardex::FechaCierre(m_c); });
    return r;
}

QString CKardexInventario::ObtenerFechaInventarioPorElemento(qint64 idElemento, const QDate& dia) const
{
    QString r;
    AtraparErrores(QStringLiteral("ObtenerFechaInventarioPorElemento"), kModulo, [&] {
        if (const auto d = ReglasKardex::FechaInventario(m_c, idElemento, dia))
            r = d->toString(basFunciones::kFormatoFechaCorta);
    });
    return r;
}

ParKardex CKardexInventario::ObtenerValorYCantidadInventarioPorFecha(qint64 idElemento, const QDate& dia) const
{
    ParKardex r;
    AtraparErrores(QStringLiteral("ObtenerValorYCantidadInventarioPorFecha"), kModulo,
                   [&] { r = ReglasKardex::ParInventario(m_c, idElemento, dia); });
    return r;
}

bool CKardexInventario::Validar(std::shared_ptr<CLoginInterno>& login)
{
    m_error = basFunciones::ValidarFechaCompleta(Fecha);
    if (m_error.isEmpty() && !EsModificable())
        m_error += QStringLiteral("La fecha de inventario ingresada ya fue cerrada el ") +
                   ObtenerFechaCierre().toString(basFunciones::kFormatoFechaCorta) + QLatin1Char('.') + kCrLf;
    if (IDElemento == 0)
        m_error += QStringLiteral("Debe seleccionar un insumo") + kCrLf;
    if (!(Cantidad > 0))
        m_error += QStringLiteral("Debe ingresar una cantidad mayor a cero") + kCrLf;
    if (!(Valor > 0))
        m_error += QStringLiteral("Debe ingresar un valor mayor a cero") + kCrLf;
    if (!basLoginInterno::ValidarLoginInterno(login))
        m_error += QStringLiteral("No está autorizado para registrar inventario de kárdex.") + kCrLf;
    if (!m_error.isEmpty())
        return false;
    Usuario = login ? login->Usuario() : QString();
    return true;
}

bool CKardexInventario::Guardar()
{
    return FilaLibro::Guardar(m_c, kFila, IDInventarioKardex, Fecha, m_error, [&](const QDate& dia) {
        return EscritorTabla::Valores{{QStringLiteral("Fecha"), dia},
                                      {QStringLiteral("IDElemento"), IDElemento},
                                      {QStringLiteral("Cantidad"), Cantidad},
                                      {QStringLiteral("Valor"), Valor},
                                      {QStringLiteral("Observaciones"), Observaciones},
                                      {QStringLiteral("Usuario"), Usuario},
                                      {QStringLiteral("IDInventarioSemen"), IDInventarioSemen}};
    });
}

bool CKardexInventario::Eliminar(qint64 idInventarioKardex)
{
    return AtraparErrores(QStringLiteral("Eliminar"), kModulo, [&] {
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDInventarioKardex = ?"), {idInventarioKardex});
    });
}

bool CKardexInventario::EliminarDesdeInventarioSemen(qint64 idInventarioSemen)
{
    m_error.clear();
    CKardexInventario espejo(m_c);
    espejo.InitByIDInventarioSemen(idInventarioSemen);
    if (espejo.IDInventarioKardex <= 0)
        return true;
    if (!espejo.EsModificable()) {
        m_error = QStringLiteral(
            "No puede eliminar el inventario de kárdex porque "
            "la fecha ya esta cerrada");
        return false;
    }
    return Eliminar(espejo.IDInventarioKardex);
}
