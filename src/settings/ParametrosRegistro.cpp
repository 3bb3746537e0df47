/*
 * Serves the breed registry's naming data: one switch kept as a setting and three editable tables.
 * Each Abrir method passes its SELECT and a row owner to the shared helper abrir, and the owner
 * then governs how that table's rows are written or deleted. Prefijo uses the plain
 * PropietarioFilas, Anno adds a time stamp on saving, and Razas asks RazaEnUso before a deletion.
 */
#include "settings/ParametrosRegistro.h"

#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"

QVariant ParametrosRegistro::PonerPrefijos()
{
    // Exactly "0" or "1": any other text leaves the box as it stands.
    const QString v = CParametrosVarios::Texto(*basFunciones::ConexionFinca(), ajustes::finca::PonerPrefijos);
    // The null answer keeps "not set" apart from a stored "0", so a caller must test for null
    // before reading it as a switch.
    return v == QLatin1String("0") || v == QLatin1String("1") ? QVariant(v) : QVariant();
}

bool ParametrosRegistro::GuardarPonerPrefijos(bool poner)
{
    // The row is replaced, its tombstone first, at every click.
    return CParametrosVarios::Instancia().ReemplazarParametro(QStringLiteral("prefijosIdentificacion"), ajustes::finca::PonerPrefijos,
                                                              poner ? QStringLiteral("1") : QStringLiteral("0"),
                                                              QStringLiteral("frmParametros"));
}

namespace {

// Attaches the owner before the recordset is handed out, so no caller receives one of these sets
// without its table's rules.
std::shared_ptr<adodb::Recordset> abrir(const QString& sql, std::shared_ptr<PropietarioFilas> filas)
{
    auto rs = FarmHandles::connection()->OpenRecordset(sql);
    rs->setRowOwner(std::move(filas));
    return rs;
}

}  // namespace

std::shared_ptr<adodb::Recordset> ParametrosRegistro::AbrirPrefijos()
{
    return abrir(QStringLiteral("SELECT IDRaza, Prefijo, Modificado FROM Prefijo ORDER BY Prefijo"), FilasPrefijo());
}

std::shared_ptr<adodb::Recordset> ParametrosRegistro::AbrirAnnos()
{
    return abrir(QStringLiteral("SELECT Anno, Letra, Modificado FROM Anno ORDER BY Anno"), std::make_shared<FilasAnno>());
}

std::shared_ptr<adodb::Recordset> ParametrosRegistro::AbrirRazas()
{
    return abrir(QStringLiteral("SELECT IDRaza, Nombre, NombreCorto, Modificado FROM Razas"), std::make_shared<FilasRazas>());
}

std::shared_ptr<PropietarioFilas> ParametrosRegistro::FilasPrefijo()
{
    return std::make_shared<PropietarioFilas>(QStringLiteral("Prefijo"));
}

ParametrosRegistro::FilasAnno::FilasAnno() : PropietarioFilas(QStringLiteral("Anno")) {}

qint64 ParametrosRegistro::FilasAnno::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The incoming values are const, so the stamp goes on a copy. It is added only when the caller
    // has not written Modificado already; a value given by the caller is kept and the column is
    // not listed twice.
    Valores sellados = valores;
    if (!Escribe(sellados, QStringLiteral("Modificado")))
        sellados.emplace_back(QStringLiteral("Modificado"), Reloj::Ahora());
    return PropietarioFilas::Guardar(c, fila, sellados);
}

ParametrosRegistro::FilasRazas::FilasRazas() : PropietarioFilas(QStringLiteral("Razas")) {}

void ParametrosRegistro::FilasRazas::ComprobarEliminar(db::Connection& c, qint64 fila)
{
    // fila is the table's rowid, not the breed number, so IDRaza is looked up first. If the row is
    // gone the scalar is null, RazaEnUso answers with an empty text and no refusal is raised.
    const QString motivo = RazaEnUso(c, c.scalar(QStringLiteral("SELECT IDRaza FROM Razas WHERE _rowid_ = ?"), {fila}));
    if (!motivo.isEmpty())
        Rechazar(motivo);
}

QList<QPair<qint64, QString>> ParametrosRegistro::Razas()
{
    QList<QPair<qint64, QString>> razas;
    db::Statement st = basFunciones::ConexionFinca()->prepare(QStringLiteral("SELECT IDRaza, Nombre FROM Razas ORDER BY Nombre"));
    while (st.next())
        razas.append({st.value(0).toLongLong(), st.value(1).toString()});
    return razas;
}

// The two tests run in order and the first hit gives the reason, so a breed with both animals and
// a prefix reports the animals.
QString ParametrosRegistro::RazaEnUso(db::Connection& c, const QVariant& idRaza)
{
    if (idRaza.isNull())
        return {};
    const QVariant id = idRaza.toLongLong();
    // An animal can name up to four breeds, and one bound value is compared with all four columns:
    // breed 7 found only in IDRaza3 still blocks the deletion.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM RazaAnimales WHERE ? IN (IDRaza1, IDRaza2, IDRaza3, IDRaza4) LIMIT 1"), {id}).isNull())
        return QStringLiteral("No se puede borrar la raza: hay animales de esa raza.");
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Prefijo WHERE IDRaza = ? LIMIT 1"), {id}).isNull())
        return QStringLiteral("No se puede borrar la raza: tiene un prefijo de registro.");
    return {};
}
