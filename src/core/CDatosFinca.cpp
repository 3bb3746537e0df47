#include "CDatosFinca.h"


namespace {

const CTablaNombreValor::Tabla kTabla{"DatosFinca", "Control", "GuidFincaDatoBasico", "CDatosFinca",
                                     "No hay una finca abierta para guardar sus datos."};

}  // namespace

CDatosFinca::CDatosFinca() : CTablaNombreValor(kTabla) {}

CDatosFinca::CDatosFinca(std::shared_ptr<db::Connection> conexion) : CTablaNombreValor(kTabla, std::move(conexion)) {}

CDatosFinca& CDatosFinca::Instancia() { return InstanciaPorFinca<CDatosFinca>::Instancia(); }

void CDatosFinca::LiberarInstancia() { InstanciaPorFinca<CDatosFinca>::Liberar(); }

bool CDatosFinca::Guardar(const QString& control, const QString& valor)
{
    return guardar(QStringLiteral("Guardar"), control, valor);
}
