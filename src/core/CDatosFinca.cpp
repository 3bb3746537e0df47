/*
 * Ties the name and value storage of CTablaNombreValor to the DatosFinca table and adds the
 * look-up of the farm's place. Guardar goes through the object, while the static writers take the
 * caller's connection and need no loaded object. LugarDe turns place names into ids level by
 * level, each query depending on the id found before it.
 */
#include "CDatosFinca.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"


namespace {

// The constructors and the static Escribir share this one description, so both paths address the
// same table and columns.
const CTablaNombreValor::Tabla kTabla{"DatosFinca", "Control", "GuidFincaDatoBasico", "CDatosFinca",
                                     "No hay una finca abierta para guardar sus datos."};

}  // namespace

CDatosFinca::CDatosFinca() : CTablaNombreValor(kTabla) {}

CDatosFinca::CDatosFinca(std::shared_ptr<db::Connection> conexion) : CTablaNombreValor(kTabla, std::move(conexion)) {}

CDatosFinca::CDatosFinca(std::shared_ptr<db::Connection> conexion, const TrampaLectura& trampa)
    : CTablaNombreValor(kTabla, std::move(conexion), trampa)
{
}

CDatosFinca& CDatosFinca::Instancia() { return InstanciaPorFinca<CDatosFinca>::Instancia(); }

void CDatosFinca::LiberarInstancia() { InstanciaPorFinca<CDatosFinca>::Liberar(); }

bool CDatosFinca::Guardar(const QString& control, const QString& valor)
{
    return guardar(QStringLiteral("Guardar"), control, valor);
}

void CDatosFinca::AgregarSiFalta(db::Connection& c, const QString& control)
{
    // The query selects 1 and not the value, so a row whose value is Null still counts as present
    // and is not added twice.
    if (c.scalar(QStringLiteral("SELECT 1 FROM DatosFinca WHERE Control = ?"), {control}).isNull())
        EscritorTabla::Insertar(c, QStringLiteral("DatosFinca"), {{QStringLiteral("Control"), control}});
}

void CDatosFinca::Quitar(db::Connection& c, const QString& control)
{
    EscritorTabla::Borrar(c, QStringLiteral("DatosFinca"), QStringLiteral("Control = ?"), {control});
}

void CDatosFinca::Escribir(db::Connection& c, const QString& control, const QVariant& valor)
{
    escribir(c, kTabla, control, valor);
}

CDatosFinca::Lugar CDatosFinca::LugarDeLaFinca(db::Connection& c) const
{
    // The names come from the values held by this object, the ids from the connection passed in,
    // so both should belong to the same farm.
    return LugarDe(c, Pais(), Departamento(), Municipio());
}

CDatosFinca::Lugar CDatosFinca::LugarDe(db::Connection& c, const QString& paisTexto, const QString& departamento,
                                        const QString& municipio)
{
    Lugar l;
    const int parentesis = paisTexto.indexOf(u'(');
    // For "Colombia (57)" the parenthesis is at 9 and left(8) gives "Colombia". One character
    // before the parenthesis is always dropped, so the text must have a space there. Without a
    // parenthesis, or with it in first place, the name is empty and all three ids stay null.
    const QString pais = parentesis > 0 ? paisTexto.left(parentesis - 1) : QString();
    if (!pais.isEmpty())
        l.idPais = c.scalar(QStringLiteral("SELECT IDPais FROM Paises WHERE Nombre = ?"), {pais});
    if (!l.idPais.isNull())
        l.idDepartamento = c.scalar(
            QStringLiteral("SELECT IDDepartamento FROM Departamentos WHERE NombreDepartamento = ? AND IDPais = ?"),
            {departamento, l.idPais});
    // The same municipality name can occur in several departments, so it is searched only under
    // the department found. A null at one level leaves the levels below it null.
    if (!l.idDepartamento.isNull())
        l.idMunicipio = c.scalar(
            QStringLiteral("SELECT IDMunicipio FROM Municipios WHERE NombreMunicipio = ? AND IDDepartamento = ?"),
            {municipio, l.idDepartamento});
    return l;
}
