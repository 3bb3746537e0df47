#include "CParametrosVarios.h"

#include "core/ControlErrores.h"
#include "core/PasswordHash.h"
#include "core/db/DbError.h"

#include <array>
#include <utility>

namespace {

const QString kModulo = QStringLiteral("CParametrosVarios");

const CTablaNombreValor::Tabla kTabla{"ParametrosVarios", "Nombre", "GuidFincaParametro", "CParametrosVarios",
                                     "No hay una finca abierta para guardar el parámetro."};

bool esCodigoPassword(int codigo)
{
    return codigo == CParametrosVarios::kPasswordContabilidad || codigo == CParametrosVarios::kPasswordEconomia;
}

}  // namespace

CParametrosVarios::CParametrosVarios() : CTablaNombreValor(kTabla) {}

CParametrosVarios::CParametrosVarios(std::shared_ptr<db::Connection> conexion)
    : CTablaNombreValor(kTabla, std::move(conexion))
{
}

CParametrosVarios& CParametrosVarios::Instancia() { return InstanciaPorFinca<CParametrosVarios>::Instancia(); }

void CParametrosVarios::LiberarInstancia() { InstanciaPorFinca<CParametrosVarios>::Liberar(); }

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
    return guardar(QStringLiteral("GuardarParametro"), nombre, valor);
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
            recordar(QStringLiteral("PeriodoCostoPromedio"), v);
    }
    return v;
}

QString CParametrosVarios::FilasPorListado()
{
    QString v = Valor(QStringLiteral("FilasPorListado"));
    if (v.isEmpty()) {
        v = QStringLiteral("54");
        recordar(QStringLiteral("FilasPorListado"), v);
    }
    return v;
}

QString CParametrosVarios::DiasCorreoLimiteInsumo()
{
    QString v = Valor(QStringLiteral("DiasCorreoLimiteInsumo"));
    if (v.isEmpty()) {
        v = QStringLiteral("3");
        recordar(QStringLiteral("DiasCorreoLimiteInsumo"), v);
    }
    return v;
}
