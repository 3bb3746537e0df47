/*
 * Look-ups and small reads on the open farm: names by code, codes by name, column lists, battery
 * levels and one insert. Most run their query inside AtraparErrores, so a failure goes to the
 * handler and the caller receives the default set beforehand; the few without that trap let the
 * error reach the caller. The battery icons build on the level functions, which in turn share one
 * reader that finds the lowest value. Connections are fetched on each call rather than kept.
 */
#include "core/EscritorTabla.h"
#include "core/basFuncionesConsultas.h"

#include "core/AtraparErrores.h"
#include "core/CListaPreventiva.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cmath>
#include <limits>
#include <optional>

namespace basFunciones {

namespace {

const QString kModulo = QStringLiteral("basFunciones");

// A blank condition becomes 1, which is true for every row, so the SQL after WHERE stays valid.
QString donde(const QString& condicion)
{
    return condicion.trimmed().isEmpty() ? QStringLiteral("1") : condicion;
}

// Three outcomes must be told apart: the id when found, -1 when the query answers null, and 0 when
// it failed and the handler did not get it through. Table and column names are put into the SQL
// text because they cannot be bound as parameters; the searched text is bound.
long hallarIdTipo(int tipoConexion, const QString& campoId, const QString& tabla, const QString& campoTexto,
                  const QString& texto)
{
    long resultado = 0;
    AtraparErrores(QStringLiteral("HallarIdTipo"), kModulo, [&] {
        const QVariant v = basFunciones::ConexionFincaTipo(tipoConexion)->scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(campoId, tabla, campoTexto), {texto});
        resultado = v.isNull() ? -1 : long(v.toLongLong());
    });
    return resultado;
}

// CInt: to the nearest whole number, halves to the even one, 16-bit.
int aEntero16(double valor)
{
    const double r = std::nearbyint(valor);
    // The limit applies to the rounded value: 32767.4 gives 32767, but 32767.5 rounds to 32768 and
    // overflows. Infinity and NaN raise the same error.
    if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
    return int(r);
}

// Expects the level in the first column of the query. Null levels are skipped, and when no row
// gives a level the answer is the full value passed in.
int leerNivelMasBajo(const QString& sql, int lleno)
{
    db::Statement st = ConexionFinca()->prepare(sql);
    std::optional<int> minimo;
    while (st.next()) {
        const QVariant v = st.value(0);
        if (v.isNull())
            continue;
        bool ok = true;
        double numero = 0;
        if (v.typeId() == QMetaType::QString) {
            numero = v.toString().trimmed().toDouble(&ok);
        } else {
            numero = v.toDouble(&ok);
        }
        // One unreadable level, an empty text included, ends the whole read with an error; it is
        // not skipped as a null is.
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos: nivel de batería \"%1\".").arg(v.toString()));
        const int n = aEntero16(numero);
        minimo = minimo ? std::min(*minimo, n) : n;
    }
    return minimo.value_or(lleno);
}

// The collar and harness records own these reads and their trap: a failed
// read reaches the handler under their names and counts as none (full).
int nivelMasBajo(const QString& sql, int lleno, const QString& modulo)
{
    // A closed farm answers full before any connection is asked for, so the icon functions show
    // green and no error is raised.
    if (!FarmHandles::isFarmOpen())
        return lleno;
    // Full is set first and replaced only when the read completes, so a failure cannot leave a
    // partial minimum behind.
    int nivel = lleno;
    AtraparErrores(QStringLiteral("ObtenerNivelBateriaMasBajo"), modulo,
                   [&] { nivel = leerNivelMasBajo(sql, lleno); }, 1);
    return nivel;
}

// A level equal to the threshold is still green. Failed reads inside the level functions are
// already trapped there and come back as full, so the handling here covers only what escapes them.
// An answer that neither succeeds nor goes on gives an empty file name.
QString icono(int (*nivel)(), int umbral, const QString& verde, const QString& rojo)
{
    QString archivo;
    int respuesta = 0;
    if (AtraparErrores(QStringLiteral("ObtenerIconoBateriaGPS"), kModulo,
                       [&] { archivo = nivel() >= umbral ? verde : rojo; }, 0, &respuesta))
        return archivo;
    // Going on counts the level as 0.
    return ControlErrores::Interpretar(respuesta) == ControlErrores::Accion::Continuar ? rojo : QString();
}

}  // namespace

// Returns the raw value and traps nothing, so each caller decides what null means and whether
// errors go to the handler. LIMIT 1 takes a single row if the code is repeated, with no order
// promised.
QVariant NombreDeCodigo(db::Connection& c, const QString& tabla, const QString& campoCodigo,
                        const QString& campoNombre, const QVariant& codigo)
{
    return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(campoNombre, tabla, campoCodigo),
                    {codigo});
}

// Failures are reported as "HallarDescripcion", not under this function's name. An empty result
// can mean no row, a null name or a failed read.
QString HallarDescripcionPorId(const QString& campoTexto, const QString& tabla, const QString& campoId, double id)
{
    QString resultado;
    AtraparErrores(QStringLiteral("HallarDescripcion"), kModulo, [&] {
        const QVariant v = NombreDeCodigo(*basFunciones::ConexionFincaTipo(0), tabla, campoId, campoTexto, id);
        resultado = v.isNull() ? QString() : v.toString();
    });
    return resultado;
}

// Differs from HallarIdTipoDao only in the connection kind, 0 here and 1 there; both report
// failures as "HallarIdTipo".
long HallarIdTipoAdo(const QString& campoId, const QString& tabla, const QString& campoTexto, const QString& texto)
{
    return hallarIdTipo(0, campoId, tabla, campoTexto, texto);
}

long HallarIdTipoDao(const QString& campoId, const QString& tabla, const QString& campoTexto, const QString& texto)
{
    return hallarIdTipo(1, campoId, tabla, campoTexto, texto);
}

// Unlike HallarIdTipoAdo and HallarIdTipoDao, a text that is not found gives 0 instead of -1, and
// a database error goes straight to the caller.
qint32 HallarIdPorTexto(const QString& tabla, const QString& campoNumero, const QString& campoTexto,
                        const QString& texto, int tipoConexion)
{
    const QVariant v = basFunciones::ConexionFincaTipo(tipoConexion)->scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(campoNumero, tabla, campoTexto), {texto});
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// Also without a trap: a null answer gives the empty text, and an error passes to the caller.
QString HallarTextoPorId(const QString& tabla, const QString& campoId, const QString& campoTexto, qint32 id,
                         int tipoConexion)
{
    const QVariant v = NombreDeCodigo(*basFunciones::ConexionFincaTipo(tipoConexion), tabla, campoId, campoTexto, id);
    return v.isNull() ? QString() : v.toString();
}

QString ObtenerDescripcion(const QString& tabla, const QString& campo, const QString& campoId, long id)
{
    QString resultado;
    AtraparErrores(QStringLiteral("ObtenerDescripcion"), kModulo, [&] {
        // The id is widened to qint64 before binding because the size of long depends on the
        // platform.
        const QVariant v = NombreDeCodigo(*basFunciones::ConexionFincaTipo(1), tabla, campoId, campo, qint64(id));
        resultado = v.isNull() ? QString() : v.toString();
    });
    return resultado;
}

bool ObtenerSexoAnimal(long idAnimal)
{
    // False is also the answer for a null value, an unknown animal or a failed read, so it does
    // not prove that the animal is female. A stored 0 gives true and a stored -1 gives false.
    bool macho = false;
    AtraparErrores(QStringLiteral("ObtenerSexoAnimal"), kModulo, [&] {
        const QVariant v = basFunciones::ConexionFincaTipo(1)->scalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"),
                                               {qint64(idAnimal)});
        // A yes/no column reads back as a Boolean: true is the stored -1.
        if (v.typeId() == QMetaType::Bool)
            macho = !v.toBool();
        else
            macho = !v.isNull() && v.toLongLong() != -1;
    });
    return macho;
}

QStringList fnObtenerCampoTablaSeparado(const QString& tabla, const QString& campo, const QString& condicion,
                                        const QString& orden, const QString& /*separador*/)
{
    QStringList valores;
    AtraparErrores(QStringLiteral("fnObtenerCampoTablaSeparado"), kModulo, [&] {
        // A retry runs this block again from the start; without the clear, rows read before the
        // failure would appear twice.
        valores.clear();
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(campo, tabla, donde(condicion));
        if (!orden.trimmed().isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orden;
        db::Statement st = basFunciones::ConexionFincaTipo(1)->prepare(sql);
        while (st.next())
            valores << st.value(0).toString();
    });
    // The list is never empty, so callers may take the first element without a check. No rows
    // therefore looks the same as one row with an empty value.
    if (valores.isEmpty())
        valores << QString();
    return valores;
}

QString ObtenerCamposTablaCoincidentesConBackup(const QString& tabla)
{
    QString texto;
    AtraparErrores(
        QStringLiteral("ObtenerCamposTablaCoincidentesConBackup"), kModulo,
        [&] {
            texto.clear();
            auto c = basFunciones::ConexionFincaTipo(1);
            const QString respaldo = tabla + QStringLiteral("_bkp");
            // Both tables are checked first, so a missing one is reported by name under 3078
            // before any columns are compared.
            for (const QString& t : {tabla, respaldo})
                if (!c->hasTable(t))
                    throw db::Error(3078, QStringLiteral("No se encuentra la tabla '%1'.").arg(t));
            const QStringList deRespaldo = c->columnNames(respaldo);
            // The order follows the main table, and names that differ only in case do not match.
            for (const QString& columna : c->columnNames(tabla))
                if (deRespaldo.contains(columna, Qt::CaseSensitive))
                    texto += QStringLiteral(", ") + columna;
            // Only the leading comma is cut, so the blank after it stays: ", A, B" becomes " A,
            // B". With no shared column the text is empty.
            texto = texto.mid(1);
        },
        1);
    return texto;
}

// The highest IDGraviloGps of each animal stands for its latest reading, so older low levels do
// not count. The animal must also be present and have a GraviloImei row of device type 1. Full is
// 100 on this scale.
int NivelBateriaCollarMasBajo()
{
    return nivelMasBajo(QStringLiteral(
                            "SELECT g.Bateria FROM GraviloGps g "
                            "WHERE g.IDGraviloGps IN (SELECT MAX(IDGraviloGps) FROM GraviloGps GROUP BY IDAnimal) "
                            "AND g.IDAnimal IN (SELECT IDAnimal FROM Animales WHERE Presente = -1) "
                            "AND g.IDAnimal IN (SELECT IDAnimal FROM GraviloImei WHERE TipoDispositivo = 1)"),
                        100, QStringLiteral("CGRAVILOGPS"));
}

// The same selection as for the collar, but grouped by IDToro and with 240 as full, so the two
// levels cannot be compared directly.
int NivelBateriaArnesMasBajo()
{
    return nivelMasBajo(QStringLiteral(
                            "SELECT c.TransmisorBateria FROM GraviloCelos c "
                            "WHERE c.IDGraviloCelos IN (SELECT MAX(IDGraviloCelos) FROM GraviloCelos GROUP BY IDToro) "
                            "AND c.IDToro IN (SELECT IDAnimal FROM Animales WHERE Presente = -1) "
                            "AND c.IDToro IN (SELECT IDAnimal FROM GraviloImei WHERE TipoDispositivo = 1)"),
                        240, QStringLiteral("CGRAVILOCELOS"));
}

// A collar level of 20 is green and 19 is red.
QString ObtenerIconoBateriaCollar()
{
    return icono(&NivelBateriaCollarMasBajo, 20, QStringLiteral("BateriaGpsGreen.png"),
                 QStringLiteral("BateriaGpsRed.png"));
}

// On the harness scale 100 is still green and 99 is red.
QString ObtenerIconoBateriaArnes()
{
    return icono(&NivelBateriaArnesMasBajo, 100, QStringLiteral("BateriaArnesGreen.png"),
                 QStringLiteral("BateriaArnesRed.png"));
}

}  // namespace basFunciones

namespace basDatos {

bool InsertarPreventiva(const QString& descripcion, bool comoEscrito)
{
    bool ok = false;
    AtraparErrores(QStringLiteral("CrearPreventiva"), QStringLiteral("basDatos"), [&] {
        // The record is created inside the trapped block, so a retry starts from a new one. If the
        // block fails for good, ok is still false.
        CListaPreventiva tratamiento(*basFunciones::ConexionFinca());
        tratamiento.DescripcionTratamiento = descripcion;
        ok = tratamiento.Guardar(comoEscrito ? CListaPreventiva::Alta::ComoEscrito : CListaPreventiva::Alta::PorTexto);
    });
    // Pending events such as repaints are handled before returning, while clicks and keys are held
    // back so that the user cannot start another action in the middle of this call. Without an
    // application object there is no event queue to serve.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return ok;
}

}  // namespace basDatos
