#include "CParametrosVarios.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/PasswordHash.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include <array>
#include <utility>

namespace {

const QString kModulo = QStringLiteral("CParametrosVarios");

std::unique_ptr<CParametrosVarios>& compartido()
{
    static std::unique_ptr<CParametrosVarios> p;
    return p;
}
std::weak_ptr<db::Connection>& conexionCompartida()
{
    static std::weak_ptr<db::Connection> c;
    return c;
}

std::shared_ptr<db::Connection> conexionFincaAbierta()
{
    auto d = FarmHandles::database();
    if (!d || !d->isOpen())
        return {};
    try {
        return d->connection();
    } catch (const db::Error&) {
        return {};
    }
}

bool esCodigoPassword(int codigo)
{
    return codigo == CParametrosVarios::kPasswordContabilidad || codigo == CParametrosVarios::kPasswordEconomia;
}

}  // namespace

CParametrosVarios::CParametrosVarios() : m_deFincaAbierta(true)
{
    m_conexion = conexionFincaAbierta();
    cargar();
}

CParametrosVarios::CParametrosVarios(std::shared_ptr<db::Connection> conexion) : m_conexion(conexion)
{
    cargar();
}

CParametrosVarios& CParametrosVarios::Instancia()
{
    auto& p = compartido();
    auto actual = conexionFincaAbierta();
    // Another farm (or none) since the object was made: read this one.
    if (!p || conexionCompartida().lock() != actual) {
        p = std::make_unique<CParametrosVarios>();
        conexionCompartida() = actual;
    }
    return *p;
}

void CParametrosVarios::LiberarInstancia()
{
    compartido().reset();
    conexionCompartida().reset();
}

QString CParametrosVarios::NombrePorCodigo(int codigo)
{
    static const std::array<std::pair<int, const char*>, 11> kNombres = {{
        {kGrabarMovimientosKardex, "GrabarMovimientosKardex"},
        {kEdadDeSalvamento, "EdadDeSalvamento"},
        {kValorDeSalvamento, "ValorDeSalvamento"},
        {kPasswordContabilidad, "PasswordContabilidad"},
        {kPasswordEconomia, "PasswordEconomia"},
        {kZoomPotrero, "ZoomPotrero"},
        {kPeriodoCostoPromedio, "PeriodoCostoPromedio"},
        {kMapaAlIniciarPrograma, "MapaAlIniciarPrograma"},
        {kUsuarioKardex, "UsuarioKardex"},
        {kSemenEnKardex, "SemenEnKardex"},
        {kEmbrionesEnKardex, "EmbrionesEnKardex"},
    }};
    for (const auto& [c, n] : kNombres)
        if (c == codigo)
            return QString::fromLatin1(n);
    return {};
}

std::shared_ptr<db::Connection> CParametrosVarios::conexion() const
{
    auto c = m_conexion.lock();
    if (!c && m_deFincaAbierta)
        c = conexionFincaAbierta();
    return c;
}

void CParametrosVarios::cargar()
{
    m_valores.clear();
    auto c = conexion();
    if (!c)
        return;
    AtraparErrores(QStringLiteral("Class_Initialize"), kModulo, [&] {
        m_valores.clear();
        db::Statement st = c->prepare(QStringLiteral("SELECT Nombre, Valor FROM ParametrosVarios"));
        while (st.next()) {
            const QString nombre = st.value(0).toString();
            if (!nombre.isEmpty())
                m_valores.insert(nombre.toLower(), st.value(1).toString());
        }
    });
}

QString CParametrosVarios::Valor(const QString& nombre) const
{
    return m_valores.value(nombre.toLower());
}

bool CParametrosVarios::Existe(const QString& nombre) const
{
    return m_valores.contains(nombre.toLower());
}

bool CParametrosVarios::GuardarParametro(int codigo, const QString& valor)
{
    const QString nombre = NombrePorCodigo(codigo);
    if (nombre.isEmpty()) {
        ControlErrores::ManejoErrores(ControlErrores::Err::SinDatos,
                                      QStringLiteral("Código de parámetro desconocido: %1").arg(codigo),
                                      QStringLiteral("GuardarParametro"), kModulo);
        return false;
    }
    QString guardado = valor;
    // A section password never reaches the file in the clear.
    if (esCodigoPassword(codigo) && !valor.isEmpty() && !PasswordHash::esHash(valor)) {
        guardado = PasswordHash::Crear(valor);
        if (guardado.isEmpty()) {
            ControlErrores::ManejoErrores(db::err::kEngine,
                                          QStringLiteral("No se pudo proteger la contraseña: el sistema no dio "
                                                         "datos aleatorios."),
                                          QStringLiteral("GuardarParametro"), kModulo);
            return false;
        }
    }
    return GuardarParametro(nombre, guardado);
}

bool CParametrosVarios::GuardarParametro(const QString& nombre, const QString& valor)
{
    const bool ok = AtraparErrores(QStringLiteral("GuardarParametro"), kModulo, [&] {
        auto c = conexion();
        if (!c)
            throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                            QStringLiteral("No hay una finca abierta para guardar el parámetro."));
        const QDateTime ahora = Reloj::Ahora();
        db::Transaction t(c);
        if (c->execute(QStringLiteral("UPDATE ParametrosVarios SET Valor = ?, Modificado = ? WHERE Nombre = ?"),
                       {valor, ahora, nombre})
            == 0) {
            c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor, GuidFincaParametro, Creado, "
                                      "Modificado) VALUES (?, ?, ?, ?, ?)"),
                       {nombre, valor, basFunciones::GenerarGuid(false, true), ahora, ahora});
        }
        t.commit();
    });
    if (ok)
        m_valores.insert(nombre.toLower(), valor);
    return ok;
}

bool CParametrosVarios::VerificarPassword(int codigo, const QString& escrito)
{
    const QString nombre = NombrePorCodigo(codigo);
    if (!esCodigoPassword(codigo))
        return false;
    const QString almacenado = Valor(nombre);
    if (almacenado.isEmpty() || !PasswordHash::Verificar(escrito, almacenado))
        return false;
    if (PasswordHash::NecesitaActualizar(almacenado))
        GuardarParametro(codigo, escrito);  // a legacy plain value becomes a hash
    return true;
}

QString CParametrosVarios::PeriodoCostoPromedio()
{
    QString v = Valor(QStringLiteral("PeriodoCostoPromedio"));
    if (v.isEmpty()) {
        v = QStringLiteral("6");
        if (!GuardarParametro(kPeriodoCostoPromedio, v))
            m_valores.insert(QStringLiteral("periodocostopromedio"), v);
    }
    return v;
}

QString CParametrosVarios::FilasPorListado()
{
    QString v = Valor(QStringLiteral("FilasPorListado"));
    if (v.isEmpty()) {
        v = QStringLiteral("54");
        m_valores.insert(QStringLiteral("filasporlistado"), v);
    }
    return v;
}

QString CParametrosVarios::DiasCorreoLimiteInsumo()
{
    QString v = Valor(QStringLiteral("DiasCorreoLimiteInsumo"));
    if (v.isEmpty()) {
        v = QStringLiteral("3");
        m_valores.insert(QStringLiteral("diascorreolimiteinsumo"), v);
    }
    return v;
}
