/*
 * Maintains the Identificacion table, which holds an animal's names, tags and codes, and also its
 * columns, since identifier types can add their own. An object is loaded with Init, changed and
 * saved with Guardar; the Grabar methods wrap those steps to change one identifier. Static methods
 * run on the caller's connection, for bulk fills over a range of animals, changes to the table's
 * structure and writes of chosen columns. Column names that come from data are compared with the
 * real columns or a fixed list before they enter SQL, because names cannot be bound as parameters.
 */
#include "records/CAnimal.h"
#include "records/CIdentificacion.h"

#include "core/CParametrosVarios.h"
#include "core/basFunciones.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/RegistroComun.h"

#include <QRegularExpression>
#include <QStringList>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CIdentificacion");
// The fixed identifier columns. Those added later through AgregarColumna are not in this list, so
// EsColumnaIdentificador answers false for them.
const QStringList kIdentificadores{QStringLiteral("Nombre"),
                                   QStringLiteral("Orejera"),
                                   QStringLiteral("IdentificacionNacional"),
                                   QStringLiteral("IdentificacionSanitaria"),
                                   QStringLiteral("CertificadoADN"),
                                   QStringLiteral("Transponder"),
                                   QStringLiteral("Otra")};

// Tells whether a code can be compared as a number. The limit of 18 digits keeps the value inside
// a signed 64-bit integer, whose largest value has 19 digits. An empty text is not a number.
bool soloDigitos(const QString& t)
{
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace

// Checks each typed column first, for new and existing rows alike, and then the rules that concern
// a new row alone. The key may not be typed at all, and a column the table lacks is refused by
// name.
void CIdentificacion::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QStringList columnas = c.columnNames(Tabla());
    for (const auto& [columna, valor] : valores) {
        if (columna.compare(QStringLiteral("IDIdentificacion"), Qt::CaseInsensitive) == 0)
            Rechazar(QStringLiteral("La clave de la identificación no se cambia."));
        // A grid may send IDAnimal back unchanged, so the column is refused only if its value
        // differs from the stored one. The empty value list keeps the typed value out of the
        // lookup; otherwise it would be compared with itself.
        if (fila && columna.compare(QStringLiteral("IDAnimal"), Qt::CaseInsensitive) == 0
            && valor.toLongLong() != ValorFinal(c, fila, {}, QStringLiteral("IDAnimal")).toLongLong())
            Rechazar(QStringLiteral("Las identificaciones no pasan de un animal a otro."));
        if (!columnas.contains(columna, Qt::CaseInsensitive))
            Rechazar(QStringLiteral("'%1' no es una columna de identificación.").arg(columna));
    }
    // An existing row already has its animal, and the loop has made sure it stays the same.
    if (fila)
        return;
    const qint64 animal = ValorFinal(c, fila, valores, QStringLiteral("IDAnimal")).toLongLong();
    if (animal <= 0)
        Rechazar(QStringLiteral("Debe ingresar el animal."));
    // One row per animal is assumed by the lookups here, which read with LIMIT 1, and by the
    // saves, which match on IDAnimal alone.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Identificacion WHERE IDAnimal = ? LIMIT 1"), {animal}).isNull())
        Rechazar(QStringLiteral("El animal ya tiene sus identificaciones."));
}

CIdentificacion::CIdentificacion() = default;

CIdentificacion::CIdentificacion(db::Connection& c) : m_lectura(c) {}

std::shared_ptr<db::Connection> CIdentificacion::conexion()
{
    // The open farm's object binds to the farm open now.
    return m_lectura.compartida();
}

// Ignores case and outer blanks, so " orejera" counts as Orejera.
bool CIdentificacion::EsColumnaIdentificador(const QString& columna)
{
    for (const QString& c : kIdentificadores)
        if (c.compare(columna.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Accepts the type's number as a number or as text; the cast makes "3" find type 3. An empty type,
// an unknown one or one whose name matches no column all give an empty string.
QString CIdentificacion::ColumnaDeTipo(db::Connection& c, const QVariant& idTipo)
{
    if (idTipo.isNull() || idTipo.toString().trimmed().isEmpty())
        return {};
    const QString nombre = c.scalar(QStringLiteral("SELECT NombreTipoIdentificacion FROM TipoIdentificacion "
                                                   "WHERE IDTipoIdentificacion = CAST(? AS INTEGER) LIMIT 1"),
                                    {idTipo.toString().trimmed()})
                               .toString();
    return ColumnaDeNombre(c, nombre);
}

QString CIdentificacion::ColumnaDeNombre(db::Connection& c, const QString& nombre)
{
    if (basFunciones::Trim(nombre).isEmpty())
        return {};
    // The type's name is data: only a real column of the table may reach a statement.
    const QStringList columnas = c.columnNames(QStringLiteral("Identificacion"));
    // The name is tried as written before it is trimmed. If the table has both " Orejera" and
    // "Orejera", the name " Orejera" finds the first, and the trimmed form is used only when
    // nothing matched exactly apart from case. The column's own spelling is returned, not the
    // caller's.
    for (const QString& n : {nombre, nombre.trimmed()})
        for (const QString& col : columnas)
            if (col.compare(n, Qt::CaseInsensitive) == 0)
                return col;
    return {};
}

// Gives a row to each animal in range that has none. Running it again adds nothing, because the
// NOT EXISTS condition then finds no animal left.
qint64 CIdentificacion::CrearFilasFaltantes(db::Connection& c, const AlcanceAnimales& animal)
{
    // GUIDs come from the column's default.
    const QDateTime ahora = Reloj::Ahora();
    // The two stamps stand first because their marks come before the WHERE clause in the
    // statement. Condicion receives the list after that, so the order of values and marks agrees.
    QVariantList params{ahora, ahora};
    const QString donde = animal.Condicion(QStringLiteral("NOT EXISTS (SELECT 1 FROM Identificacion i WHERE i.IDAnimal = a.IDAnimal)"),
                                           QStringLiteral("a.IDAnimal"), params);
    return c.execute(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Creado, Modificado) "
                                    "SELECT a.IDAnimal, ?, ? FROM Animales a WHERE %1 ORDER BY a.IDAnimal").arg(donde),
                     params);
}

// Copies Animales.NumAsoc and touches only rows whose value differs. IS NOT treats NULL as a
// value: NULL against "A12" is a difference, NULL against NULL is not. COLLATE BINARY makes "a12"
// and "A12" different, so a change of case alone is copied too. Rows whose animal does not exist
// are left out, since the subquery would give NULL and blank them.
qint64 CIdentificacion::CopiarRegistroASanitaria(db::Connection& c, const AlcanceAnimales& animal)
{
    const QString registro = QStringLiteral("(SELECT a.NumAsoc FROM Animales a WHERE a.IDAnimal = Identificacion.IDAnimal)");
    QVariantList params{Reloj::Ahora()};
    const QString donde = animal.Condicion(QStringLiteral("IDAnimal IN (SELECT IDAnimal FROM Animales) "
                                                          "AND IdentificacionSanitaria IS NOT %1 COLLATE BINARY").arg(registro),
                                           QStringLiteral("IDAnimal"), params);
    return c.execute(QStringLiteral("UPDATE Identificacion SET IdentificacionSanitaria = %1, Modificado = ? WHERE %2").arg(registro, donde),
                     params);
}

// Fills one identifier column with the animal's name from Animales. With soloNulos only NULL cells
// are filled; an empty string counts as a value and stays.
qint64 CIdentificacion::CopiarNombreAnimal(db::Connection& c, const QString& columna, bool soloNulos, const AlcanceAnimales& animal)
{
    // The comparison is case-sensitive, so the caller must pass the column as the table spells it,
    // for instance as ColumnaDeNombre returns it.
    if (!c.columnNames(QStringLiteral("Identificacion")).contains(columna))
        throw db::Error(db::err::kEngine, QStringLiteral("\"%1\" no es una columna de Identificacion.").arg(columna));
    const QString col = db::quoteIdentifier(columna);
    const QString nombre = QStringLiteral("(SELECT a.Nombre FROM Animales a WHERE a.IDAnimal = Identificacion.IDAnimal)");
    // Every row is written and stamped, an unchanged value too: the next
    // synchronisation sends the whole column as Apply left it.
    const QString cual = QStringLiteral("IDAnimal IN (SELECT IDAnimal FROM Animales)")
                         + (soloNulos ? QStringLiteral(" AND %1 IS NULL").arg(col) : QString());
    QVariantList params{Reloj::Ahora()};
    const QString donde = animal.Condicion(cual, QStringLiteral("IDAnimal"), params);
    // All three texts are replaced in one call, so a percent mark and digit inside a column name
    // are not taken for a placeholder, as they could be with chained calls.
    return c.execute(QStringLiteral("UPDATE Identificacion SET %1 = %2, Modificado = ? WHERE %3").arg(col, nombre, donde), params);
}

// Fills the gaps in a column with a marked name taken from this table's own Nombre, not from
// Animales. A row named "Luna" gets "$$_Luna". Without IFNULL a row with no name would stay NULL,
// because joining text with NULL gives NULL in SQLite; with it the row gets "$$_".
qint64 CIdentificacion::CompletarConNombre(db::Connection& c, const QString& columna, bool tambienVacios, const AlcanceAnimales& animal)
{
    if (!c.columnNames(QStringLiteral("Identificacion")).contains(columna))
        throw db::Error(db::err::kEngine, QStringLiteral("\"%1\" no es una columna de Identificacion.").arg(columna));
    const QString col = db::quoteIdentifier(columna);
    // The mark %1 appears twice and a single arg call replaces both. The parentheses keep the OR
    // together once other conditions are joined to it.
    const QString cual = tambienVacios ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col) : QStringLiteral("%1 IS NULL").arg(col);
    QVariantList params{Reloj::Ahora()};
    const QString donde = animal.Condicion(cual, QStringLiteral("IDAnimal"), params);
    return c.execute(QStringLiteral("UPDATE Identificacion SET %1 = '$$_' || IFNULL(Nombre, ''), Modificado = ? WHERE %2").arg(col, donde),
                     params);
}

// The name is quoted, which RenombrarColumna depends on to find it in the table's definition.
// SQLite raises an error if the column already exists.
void CIdentificacion::AgregarColumna(db::Connection& c, const QString& nombre)
{
    c.execute(QStringLiteral("ALTER TABLE Identificacion ADD COLUMN %1 TEXT(50) COLLATE NOCASE_ES").arg(db::quoteIdentifier(nombre)));
}

// Renames by rebuilding: the stored definition is edited as text, a table under a temporary name
// is created from it, the rows are copied, and the new table takes the place of the old. All
// checks on the definition come before the first change, so a refusal leaves the database as it
// was.
void CIdentificacion::RenombrarColumna(db::Connection& c, const QString& viejo, const QString& nuevo)
{
    const QString tabla = QStringLiteral("Identificacion");
    const QString temporal = QStringLiteral("Identificacion_renombrando");
    const QStringList columnas = c.columnNames(tabla);
    if (!columnas.contains(viejo))
        throw db::Error(db::err::kEngine, QStringLiteral("La identificación \"%1\" no tiene columna.").arg(viejo));
    // Added columns are always written quoted, so the old name stands in the
    // definition exactly once as a quoted word.
    const QString ddl = c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabla}).toString();
    const QString viejoCitado = db::quoteIdentifier(viejo);
    // A count of 0 means the name is not written in quotes in the definition, and more than 1
    // means it is used elsewhere too. In both cases a plain text replacement would not be
    // reliable.
    if (ddl.count(viejoCitado) != 1)
        throw db::Error(db::err::kEngine, QStringLiteral("La columna \"%1\" no se puede renombrar.").arg(viejo));
    QString nuevoDdl = ddl;
    nuevoDdl.replace(viejoCitado, db::quoteIdentifier(nuevo));
    // The back-reference requires the same quoting on both sides of the table name, quoted or
    // bare. Only this heading gets the temporary name. The match is made on the edited text
    // because its positions are then used to cut that same text.
    static const QRegularExpression cabecera(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"?)Identificacion\\1"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = cabecera.match(nuevoDdl);
    if (!m.hasMatch())
        throw db::Error(db::err::kEngine, QStringLiteral("La definición de Identificacion no es la esperada."));
    nuevoDdl.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("CREATE TABLE ") + db::quoteIdentifier(temporal));
    // Indexes and triggers are made again on the rebuilt table.
    QStringList otros;
    {
        // Read now because DROP TABLE removes the indexes and triggers along with the table. Rows
        // without SQL are the indexes SQLite makes itself for keys and unique columns, and those
        // come back with CREATE TABLE. The enclosing block ends the statement before the structure
        // is changed.
        db::Statement st = c.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                    "AND tbl_name = ? AND sql IS NOT NULL ORDER BY type, name"));
        st.bind(1, tabla);
        while (st.next())
            otros << st.value(0).toString().replace(viejoCitado, db::quoteIdentifier(nuevo));
    }
    // Both lists are built in the same order, so each old column is copied into its counterpart by
    // position. They differ only in the renamed column.
    QStringList destino, origen;
    for (const QString& col : columnas) {
        destino << db::quoteIdentifier(col == viejo ? nuevo : col);
        origen << db::quoteIdentifier(col);
    }
    // A savepoint works both inside a transaction the caller has open and on its own, whereas
    // BEGIN fails when one is already open.
    c.execute(QStringLiteral("SAVEPOINT renombrar_identificacion"));
    try {
        c.execute(nuevoDdl);
        c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                      .arg(db::quoteIdentifier(temporal), destino.join(u','), origen.join(u','), tabla));
        c.execute(QStringLiteral("DROP TABLE %1").arg(tabla));
        c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db::quoteIdentifier(temporal), tabla));
        // These statements name Identificacion, so they can run only after the new table has taken
        // that name.
        for (const QString& sql : otros)
            c.execute(sql);
        c.execute(QStringLiteral("RELEASE renombrar_identificacion"));
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE has to follow to
        // close it. The original error is then passed on to the caller.
        c.execute(QStringLiteral("ROLLBACK TO renombrar_identificacion"));
        c.execute(QStringLiteral("RELEASE renombrar_identificacion"));
        throw;
    }
}

// Returns a null value both when no row matches and when the read fails; the lookups below turn
// that into 0 or an empty text.
QVariant CIdentificacion::escalar(const QString& sql, const QVariantList& params, const QString& proc)
{
    QVariant v;
    m_lectura.Leer(proc, kModulo, [&](db::Connection& c) { v = c.scalar(sql, params); });
    return v;
}

// IDAnimal is set before the read and kept when the animal has no row, so the object can be filled
// in and saved as a new one. IDIdentificacion = 0 then tells that nothing was found, since the
// result only says whether the read ran.
bool CIdentificacion::Init(qint32 idAnimal)
{
    IDAnimal = idAnimal;
    return m_lectura.Leer(QStringLiteral("Init"), kModulo, [&](db::Connection&) {
        auto st = conexion()->prepare(
            QStringLiteral("SELECT IDIdentificacion, IDAnimal, Nombre, Orejera, IdentificacionNacional, "
                           "IdentificacionSanitaria, CertificadoADN, Transponder, Otra, Modificado, Creado, "
                           "GuidIdentificacion FROM Identificacion WHERE IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        if (!st.next()) {
            // An object reused for several animals never carries one animal's
            // identifiers over to the next.
            IDIdentificacion = 0;
            Nombre.clear(); Orejera.clear(); IdentificacionNacional.clear(); IdentificacionSanitaria.clear();
            CertificadoADN.clear(); Transponder.clear(); Otra.clear(); Modificado.clear(); Creado.clear();
            GuidIdentificacion.clear();
            return;
        }
        // NULL becomes an empty text. A value the driver hands over as a date is written day
        // first, which matters mostly for the two stamps.
        auto texto = [&](int i) {
            const QVariant v = st.value(i);
            if (v.isNull())
                return QString();
            if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            return v.toString();
        };
        IDIdentificacion = st.value(0).isNull() ? -1 : st.value(0).toInt();
        IDAnimal = st.value(1).isNull() ? -1 : st.value(1).toInt();
        Nombre = texto(2);
        Orejera = texto(3);
        IdentificacionNacional = texto(4);
        IdentificacionSanitaria = texto(5);
        CertificadoADN = texto(6);
        Transponder = texto(7);
        Otra = texto(8);
        Modificado = texto(9);
        Creado = texto(10);
        GuidIdentificacion = texto(11);
    });
}

qint32 CIdentificacion::ObtenerIDAnimalPorTransponder(const QString& transponder)
{
    // Numeric codes match whatever their leading zeros; any other code only as written.
    QVariant v;
    // With "000123" the bound number is 123, so a stored "123" or "0123" matches as well. The two
    // GLOB tests let through only stored codes made of digits, and the length test keeps their
    // cast within 64 bits. Without them SQLite would cast a stored "123X" to 123 and match the
    // wrong animal.
    if (soloDigitos(transponder)) {
        v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Transponder = ? OR "
                                   "(Transponder GLOB '[0-9]*' AND NOT Transponder GLOB '*[^0-9]*' AND "
                                   "length(Transponder) <= 18 AND CAST(Transponder AS INTEGER) = ?) LIMIT 1"),
                    {transponder, transponder.toLongLong()}, QStringLiteral("ObtenerIDAnimalPorTransponder"));
    } else {
        v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Transponder = ? LIMIT 1"), {transponder},
                    QStringLiteral("ObtenerIDAnimalPorTransponder"));
    }
    // 0 stands for no animal found, as in the lookups by name and by ear tag below.
    return v.isNull() ? 0 : v.toInt();
}

QString CIdentificacion::ObtenerOrejeraPorIdAnimal(qint32 idAnimal)
{
    return escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = ? LIMIT 1"), {idAnimal},
                   QStringLiteral("ObtenerOrejeraPorIdAnimal"))
        .toString();
}

QString CIdentificacion::ObtenerNombrePorIdAnimal(qint32 idAnimal)
{
    return escalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE IDAnimal = ? LIMIT 1"), {idAnimal},
                   QStringLiteral("ObtenerNombrePorIdAnimal"))
        .toString();
}

// Searches the Nombre column of this table, not the name in Animales. If several animals share the
// name, one of them is returned with no stated preference.
qint32 CIdentificacion::ObtenerIDAnimalPorNombre(const QString& nombre)
{
    const QVariant v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Nombre = ? LIMIT 1"), {nombre},
                               QStringLiteral("ObtenerIDAnimalPorNombre"));
    return v.isNull() ? 0 : v.toInt();
}

qint32 CIdentificacion::ObtenerIDAnimalPorOrejera(const QString& orejera)
{
    const QVariant v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Orejera = ? LIMIT 1"), {orejera},
                               QStringLiteral("ObtenerIDAnimalPorOrejera"));
    return v.isNull() ? 0 : v.toInt();
}

QString CIdentificacion::ValidarDatos()
{
    return IDAnimal == 0 ? QStringLiteral("El animal no existe.") + kCrLf : QString();
}

// Writes all seven identifiers from the fields, so fields that were never loaded overwrite stored
// values with empty text. Call Init first when the animal may already have a row, as grabar does.
// Error is empty after a successful save. IDIdentificacion is not refreshed, so after a first save
// it still has its earlier value.
bool CIdentificacion::Guardar()
{
    Error = ValidarDatos();
    if (!Error.isEmpty())
        return false;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        db::Transaction t(c);
        EscritorTabla::Guardar(*c, QStringLiteral("Identificacion"), {{QStringLiteral("IDAnimal"), IDAnimal}},
                               {{QStringLiteral("Nombre"), Nombre},
                                {QStringLiteral("Orejera"), Orejera},
                                {QStringLiteral("IdentificacionNacional"), IdentificacionNacional},
                                {QStringLiteral("IdentificacionSanitaria"), IdentificacionSanitaria},
                                {QStringLiteral("CertificadoADN"), CertificadoADN},
                                {QStringLiteral("Transponder"), Transponder},
                                {QStringLiteral("Otra"), Otra}},
                               QStringLiteral("IDAnimal = ?"), {IDAnimal});
        t.commit();
    });
    if (!ok)
        Error = QStringLiteral("Error guardando identificación") + kCrLf;
    return ok;
}

// Changes one identifier and keeps the rest: the row is loaded again, the chosen field replaced
// and everything saved. Unsaved edits in the other fields are lost in the reload. Returns an empty
// text on success, otherwise the error.
QString CIdentificacion::grabar(QString CIdentificacion::*campo, const QString& valor)
{
    Init(IDAnimal);
    this->*campo = valor;
    return Guardar() ? QString() : Error;
}

// Saves the value already in the field. The explicit copy is essential: grabar takes a reference
// and calls Init first, which would overwrite the field and so the value itself. With "A-7" in the
// field and "A-5" stored, the copy saves "A-7"; without it "A-5" would be written back.
QString CIdentificacion::GrabarCertificadoADNSP() { return grabar(&CIdentificacion::CertificadoADN, QString(CertificadoADN)); }
QString CIdentificacion::GrabarCertificadoADN(const QString& v) { return grabar(&CIdentificacion::CertificadoADN, v); }
QString CIdentificacion::GrabarCertificadoADNPorId(qint32 id, const QString& v)
{
    // The animal must be set before grabar, whose Init and Guardar both work on IDAnimal. The
    // object stays on this animal afterwards.
    IDAnimal = id;
    return grabar(&CIdentificacion::CertificadoADN, v);
}
QString CIdentificacion::GrabarSiniigaSP()
{
    // Copied for the same reason as the certificate above: the reload inside grabar replaces the
    // field.
    return grabar(&CIdentificacion::IdentificacionNacional, QString(IdentificacionNacional));
}
QString CIdentificacion::GrabarSiniiga(const QString& v) { return grabar(&CIdentificacion::IdentificacionNacional, v); }
QString CIdentificacion::GrabarSiniigaPorId(qint32 id, const QString& v)
{
    IDAnimal = id;
    return grabar(&CIdentificacion::IdentificacionNacional, v);
}
QString CIdentificacion::GrabarNombreSP() { return grabar(&CIdentificacion::Nombre, QString(Nombre)); }
QString CIdentificacion::GrabarNombre(const QString& v) { return grabar(&CIdentificacion::Nombre, v); }
QString CIdentificacion::GrabarNombrePorId(qint32 id, const QString& v)
{
    IDAnimal = id;
    return grabar(&CIdentificacion::Nombre, v);
}
QString CIdentificacion::GrabarTransponderSP() { return grabar(&CIdentificacion::Transponder, QString(Transponder)); }
QString CIdentificacion::GrabarTransponder(const QString& v) { return grabar(&CIdentificacion::Transponder, v); }

// Saves the row and then passes the main identifier on as the animal's name. The settings name a
// type, the type's name gives a column, and that column's stored value goes to CAnimal::Renombrar.
// The second part ends quietly if there is no main type, no matching column, no such animal or no
// value.
void CIdentificacion::GrabarIdentificacionCompleta()
{
    Guardar();
    Atrapar(QStringLiteral("GrabarIdentificacionCompleta"), kModulo, [&] {
        // The settings, the types and the row of the open farm, whatever
        // file the object saves to.
        auto c = FarmHandles::farmConnection();
        // Thrown inside the trapped block, so a closed farm is handled like any other failure of
        // this routine.
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        // Turns a setting into a column name. An empty result covers a setting with no value, a
        // type that does not exist, a reserved column and a name the table does not have. Unlike
        // ColumnaDeNombre it makes no second attempt with the blanks trimmed.
        auto columnaDe = [&](std::optional<qint64> (*ajuste)(db::Connection&)) {
            const auto tipo = ajuste(*c);
            if (!tipo)
                return QString();
            const QVariant v = c->scalar(QStringLiteral("SELECT NombreTipoIdentificacion FROM TipoIdentificacion "
                                                        "WHERE IDTipoIdentificacion = ? LIMIT 1"),
                                         {*tipo});
            // The type's name is data: only a real identifier column may reach
            // the statement, the types added by the settings too, never the
            // row's own key and stamps. Its name as stored: " Orejera" is
            // another type's.
            static const QStringList kPropias{QStringLiteral("IDIdentificacion"), QStringLiteral("IDAnimal"),
                                              QStringLiteral("Modificado"), QStringLiteral("Creado"),
                                              QStringLiteral("GuidIdentificacion")};
            const QString nombre = v.toString();
            if (kPropias.contains(nombre, Qt::CaseInsensitive))
                return QString();
            for (const QString& col : c->columnNames(QStringLiteral("Identificacion")))
                if (col.compare(nombre, Qt::CaseInsensitive) == 0)
                    return col;
            return QString();
        };
        const QString principal = columnaDe(&CParametrosVarios::TipoIdentificacion);
        if (principal.isEmpty())
            return;
        const QVariant existe = c->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {IDAnimal});
        if (existe.isNull())
            return;
        // Read back from the table instead of the object's fields, because the main column may be
        // an added one that has no field here.
        const QVariant nombre =
            c->scalar(QStringLiteral("SELECT %1 FROM Identificacion WHERE IDAnimal = ? LIMIT 1").arg(db::quoteIdentifier(principal)),
                      {IDAnimal});
        // An empty main identifier must not wipe out the animal's present name.
        if (nombre.isNull() || nombre.toString().isEmpty())
            return;
        // The one-animal pass stores the main name only, through the name-only
        // save and under its trap.
        Atrapar(QStringLiteral("GrabarSoloNombre"), QStringLiteral("CAnimal"),
                [&] { CAnimal::Renombrar(*c, IDAnimal, nombre.toString()); });
    });
}

// Saves only the columns given, for callers that hold a few values and no loaded object. There is
// no trap or transaction here, so errors go to the caller, who also decides what belongs together
// in one transaction.
void CIdentificacion::Escribir(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Guardar(c, QStringLiteral("Identificacion"), {{QStringLiteral("IDAnimal"), idAnimal}}, columnas,
                           QStringLiteral("IDAnimal = ?"), {idAnimal});
}

// Changes an existing row only; for an animal without one nothing is written, unlike Escribir,
// which also hands over the key value.
void CIdentificacion::Actualizar(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Identificacion"), columnas, QStringLiteral("IDAnimal = ?"), {idAnimal});
}

void CIdentificacion::Borrar(db::Connection& c, qint32 idAnimal)
{
    EscritorTabla::Borrar(c, QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = ?"), {idAnimal});
}

// Replaces a value wherever the column holds it, not for one chosen animal. With Orejera, "12" and
// "12-A", each row whose ear tag equals "12" gets "12-A". The column name is joined into the
// condition as text, so it has to pass the check against the fixed list first; added columns are
// refused.
void CIdentificacion::CederValor(db::Connection& c, const QString& columna, const QString& valor, const QString& nuevo)
{
    if (!EsColumnaIdentificador(columna))
        throw db::Error(3265, QStringLiteral("'%1' no es una columna de identificación.").arg(columna));
    EscritorTabla::Actualizar(c, QStringLiteral("Identificacion"), {{columna, nuevo}}, columna + QStringLiteral(" = ?"), {valor});
}
