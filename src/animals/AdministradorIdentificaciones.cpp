/*
 * Keeps an animal's name and its main identification column in step, for single edits and for the
 * whole farm. Loading runs in three steps, each using the result of the one before: the stored
 * type, its checked number, then the column it names, kept in m_columnaPrincipal. The grid then
 * asks whether an edited column is that one, checks the new name and renames the animal. The
 * whole-farm pass uses none of that member state: it takes its types from the installed provider
 * or the stored settings, on the connection it is given.
 */
#include "animals/AdministradorIdentificaciones.h"

#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/CAnimal.h"
#include "records/CIdentificacion.h"
#include "records/CambiosIdentificacion.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
// Holds the one provider shared by the whole process. It is returned by reference so that
// setProveedorEleccion can replace it; until then it is an empty function, which tests as false.
AdministradorIdentificaciones::ProveedorEleccion& proveedor()
{
    static AdministradorIdentificaciones::ProveedorEleccion p;
    return p;
}

// Text of blanks alone counts as no choice, the same as null.
bool vacio(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}
}  // namespace

void AdministradorIdentificaciones::Cargar()
{
    TomarColumnaPrincipal(FijarTipoPrincipal(LeerTipoPrincipal()));
}

QVariant AdministradorIdentificaciones::LeerTipoPrincipal()
{
    // Cleared before the read, so that if this or a later step throws, EsColumnaPrincipal answers
    // false instead of going by the column of an earlier load.
    m_columnaPrincipal.clear();
    return CParametrosVarios::Leer(*basFunciones::ConexionFinca(), ajustes::finca::TipoIdentificacion);
}

int AdministradorIdentificaciones::FijarTipoPrincipal(const QVariant& valor)
{
    if (valor.isNull()) {
        // A row holding NULL is set too, not added a second time.
        CParametrosVarios::Escribir(*basFunciones::ConexionFinca(), ajustes::finca::TipoIdentificacion,
                                    QStringLiteral("1"));
        return 1;
    }
    // The type is a 16-bit whole number: any other text is the handler's.
    bool ok = false;
    // Read in the C locale, so the user's regional settings cannot change the result. Empty text
    // does not parse and throws as well.
    const double numero = QLocale::c().toDouble(valor.toString().trimmed(), &ok);
    if (!ok)
        throw db::Error(ControlErrores::Err::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    // Halves go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
    // range is checked after rounding, so 32767.4 passes as 32767 while 32767.5 becomes 32768 and
    // throws.
    const double r = std::nearbyint(numero);
    if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
    return int(r);
}

void AdministradorIdentificaciones::TomarColumnaPrincipal(int tipo)
{
    auto c = basFunciones::ConexionFinca();
    m_columnaPrincipal.clear();
    // An unknown type yields an empty string, which matches no column below and leaves the member
    // empty.
    const QString columna = c->scalar(QStringLiteral("SELECT NombreTipoIdentificacion FROM TipoIdentificacion "
                                                     "WHERE IDTipoIdentificacion = ?"),
                                      {tipo})
                                .toString();
    // Only a column the table really has can stand for the name.
    if (c->columnNames(QStringLiteral("Identificacion")).contains(columna))
        m_columnaPrincipal = columna;
}

std::optional<QString> AdministradorIdentificaciones::Consulta(const QString& campo) const
{
    QString sql = QStringLiteral("SELECT * FROM Identificacion");
    if (campo.isEmpty())
        return sql;
    const QStringList columnas = basFunciones::ConexionFinca()->columnNames(QStringLiteral("Identificacion"));
    // A column name cannot be a bound parameter, so the text given is only compared, and the
    // table's own spelling goes into the SQL, quoted.
    for (const QString& c : columnas)
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return sql + QStringLiteral(" ORDER BY ") + db::quoteIdentifier(c);
    return std::nullopt;
}

bool AdministradorIdentificaciones::EsColumnaPrincipal(const QString& campo) const
{
    // The first test matters when there is no main column: an empty campo would otherwise equal
    // the empty member.
    return !m_columnaPrincipal.isEmpty() && campo == m_columnaPrincipal;
}

QString AdministradorIdentificaciones::ValidarNombre(qint64 idAnimal, const QString& nombre) const
{
    if (nombre.isEmpty())
        return {};
    // The animal itself is left out, so keeping its present name is no clash.
    const QVariant otro = basFunciones::ConexionFinca()->scalar(
        QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ? AND IDAnimal <> ? LIMIT 1"), {nombre, idAnimal});
    if (otro.isNull())
        return {};
    return QStringLiteral("Ya Existe un animal con el nombre ") + nombre + QStringLiteral(" en la finca.");
}

bool AdministradorIdentificaciones::Renombrar(qint64 idAnimal, const QString& nombre) const
{
    // Adds no check for a duplicate name; ValidarNombre is the separate step for that.
    return CAnimal::Renombrar(*basFunciones::ConexionFinca(), idAnimal, nombre);
}

void AdministradorIdentificaciones::setProveedorEleccion(ProveedorEleccion p)
{
    proveedor() = std::move(p);
}

void AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(db::Connection& c)
{
    const ajustes::Ajuste& kPrincipal = ajustes::finca::TipoIdentificacion;
    const ajustes::Ajuste& kAlterna = ajustes::finca::IdentificacionAlterna;
    // Read before anything is stored below, because it is the only record of the old main column.
    // With type 1 stored and 3 chosen, anterior is the column of type 1 and nueva that of type 3.
    const QVariant guardadaPrincipal = CParametrosVarios::Leer(c, kPrincipal);
    Eleccion eleccion;
    if (proveedor())
        eleccion = proveedor()();
    // Without the parameters window open its lists hold the stored choices.
    const QVariant principal = vacio(eleccion.principal) ? guardadaPrincipal : eleccion.principal;
    const QVariant alterna = vacio(eleccion.alterna) ? CParametrosVarios::Leer(c, kAlterna) : eleccion.alterna;

    const CambiosIdentificacion::Columnas columnas{CIdentificacion::ColumnaDeTipo(c, guardadaPrincipal),
                                                   CIdentificacion::ColumnaDeTipo(c, principal),
                                                   CIdentificacion::ColumnaDeTipo(c, alterna)};
    // Where the last pass left the farm in line, only the animals written
    // since can stand out of it.
    const AlcanceAnimales animales = CambiosIdentificacion::Pendientes(c, columnas);
    CIdentificacion::CopiarRegistroASanitaria(c, animales);
    CIdentificacion::CrearFilasFaltantes(c, animales);
    // The old column is filled while the animals still bear their old names; after
    // NombrarPorIdentificacion those names could be gone.
    if (!columnas.anterior.isEmpty())
        CIdentificacion::CopiarNombreAnimal(c, columnas.anterior, true, animales);
    // The choices the lists hold are stored at every pass.
    if (!vacio(principal))
        CParametrosVarios::Escribir(c, kPrincipal, principal.toString().trimmed());
    if (!vacio(alterna))
        CParametrosVarios::Escribir(c, kAlterna, alterna.toString().trimmed());
    // Without a main column there is nothing to name the animals after.
    if (columnas.nueva.isEmpty())
        return;
    // Must come before the naming, which takes the names from this column: an animal with an empty
    // cell would otherwise have nothing to be named from.
    CIdentificacion::CompletarConNombre(c, columnas.nueva, true, animales);
    CAnimal::NombrarPorIdentificacion(c, columnas.nueva, columnas.alterna, animales);
    // Last on purpose: the farm is recorded as in line only once every step has succeeded. The
    // early return above skips it too.
    CambiosIdentificacion::Alineada(c, columnas);
}
