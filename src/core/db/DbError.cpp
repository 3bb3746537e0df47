#include "DbError.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <sqlite3.h>

namespace db {

namespace {

// Spanish texts, one per number; %1 is the file, table, field or object.
const QHash<long, QString>& messages()
{
    static const QHash<long, QString> m = {
        {err::kFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.")},
        {err::kBadPassword, QStringLiteral("La contraseña de la base de datos '%1' no es válida.")},
        {err::kUnrecognizedFormat,
         QStringLiteral("El archivo '%1' no tiene un formato de base de datos de finca reconocido "
                        "(es una base de datos sin contraseña o de otro programa).")},
        {err::kOpenedExclusively,
         QStringLiteral("El archivo '%1' está abierto en modo exclusivo por otro usuario o programa.")},
        {err::kFileInUse, QStringLiteral("No se pudo usar '%1': el archivo ya está en uso.")},
        {err::kLocked,
         QStringLiteral("No se pudo actualizar: los datos están bloqueados por otro usuario o programa. "
                        "Espere un momento e inténtelo de nuevo.")},
        {err::kCannotOpen,
         QStringLiteral("No se puede abrir el archivo '%1': no tiene permiso o la carpeta no es accesible.")},
        {err::kReadOnly, QStringLiteral("No se puede actualizar: la base de datos o el objeto es de solo lectura.")},
        {err::kDiskError,
         QStringLiteral("Error de disco al leer o escribir la base de datos '%1' (disco lleno o dañado).")},
        {err::kCorrupt, QStringLiteral("La base de datos '%1' está dañada y no se puede usar.")},
        {err::kDuplicateKey,
         QStringLiteral("No se hicieron los cambios porque crearían valores duplicados en el índice o la "
                        "clave principal%1.")},
        {err::kRequiredField, QStringLiteral("El campo '%1' no puede contener un valor nulo.")},
        {err::kRelatedRecord,
         QStringLiteral("No se puede agregar o cambiar el registro porque se necesita un registro "
                        "relacionado.")},
        {3317, QStringLiteral("Uno o más valores no cumplen la regla de validación%1.")},
        {err::kInputTableNotFound, QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'.")},
        {err::kDropMissingTable, QStringLiteral("La tabla '%1' no existe.")},
        {err::kTableNotFound, QStringLiteral("No se encuentra la tabla o restricción '%1'.")},
        {err::kTableExists, QStringLiteral("La tabla '%1' ya existe.")},
        {err::kObjectExists, QStringLiteral("El objeto '%1' ya existe.")},
        {err::kIndexExists, QStringLiteral("Ya existe un índice llamado '%1'.")},
        {err::kItemNotFound, QStringLiteral("No se encontró el elemento '%1' en esta colección.")},
        {err::kNoCurrentRecord, QStringLiteral("No hay un registro activo.")},
        {err::kInvalidObject, QStringLiteral("El objeto no es válido o ya está cerrado.")},
        {err::kSyntax, QStringLiteral("Error de sintaxis en la instrucción%1.")},
        {err::kInsertSyntax, QStringLiteral("Error de sintaxis en la instrucción INSERT INTO%1.")},
        {err::kTooFewParameters, QStringLiteral("No se reconoce el campo o faltan parámetros: '%1'.")},
        {err::kTypeMismatch, QStringLiteral("No coinciden los tipos de datos en la expresión.")},
        {err::kConversion, QStringLiteral("Error de conversión del tipo de datos%1.")},
        {err::kInvalidName, QStringLiteral("'%1' no es un nombre válido.")},
        {err::kTextAfterStatement, QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL.")},
        {err::kFieldNotUpdatable, QStringLiteral("El campo '%1' no se puede actualizar.")},
        {err::kNoEditInProgress, QStringLiteral("Actualizar o Cancelar sin Agregar o Editar.")},
        {err::kRecordDeleted, QStringLiteral("El registro está eliminado.")},
        {err::kOwnerRefused, QStringLiteral("El registro no se guardó%1.")},
        {err::kFileExists, QStringLiteral("La base de datos '%1' ya existe.")},
        {err::kCancelled, QStringLiteral("Operación cancelada.")},
        {3085, QStringLiteral("Función '%1' no definida en la expresión.")},
        {3191, QStringLiteral("No se puede definir el campo '%1' más de una vez.")},
        {3211, QStringLiteral("No se pudo bloquear la tabla '%1' porque está en uso.")},
        {3163, QStringLiteral("El campo es demasiado pequeño para la cantidad de datos que intenta agregar.")},
        {err::kEngine, QStringLiteral("Error del motor de base de datos%1.")},
    };
    return m;
}

// One row of the engine-to-number table. A row matches when the code
// matches (primary or extended), the message matches the pattern (when one
// is given) and the failed statement is one of the kinds (when given).
struct Rule {
    int code;                          // primary or extended SQLite code
    const char* pattern;               // regex on the engine message, group 1 = detail
    std::vector<StatementKind> kinds;
    long number;
};

using K = StatementKind;

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> r = {
        {SQLITE_CONSTRAINT_UNIQUE, nullptr, {}, err::kDuplicateKey},
        {SQLITE_CONSTRAINT_PRIMARYKEY, nullptr, {}, err::kDuplicateKey},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: (?:\\S+\\.)?(\\S+)", {}, err::kRequiredField},
        {SQLITE_CONSTRAINT_FOREIGNKEY, nullptr, {}, err::kRelatedRecord},
        {SQLITE_CONSTRAINT, nullptr, {}, 3317},
        {SQLITE_ERROR, "no such table: (?:main\\.)?(\\S+)", {K::DropTable, K::Drop}, err::kDropMissingTable},
        {SQLITE_ERROR, "no such table: (?:main\\.)?(\\S+)",
         {K::Query, K::Insert, K::Update, K::Delete, K::CreateView, K::CreateTable}, err::kInputTableNotFound},
        {SQLITE_ERROR, "no such table: (?:main\\.)?(\\S+)", {}, err::kTableNotFound},
        {SQLITE_ERROR, "no such view: (?:main\\.)?(\\S+)", {}, err::kDropMissingTable},
        {SQLITE_ERROR, "no such index: (?:main\\.)?(\\S+)", {}, err::kTableNotFound},
        {SQLITE_ERROR, "(?:table|view) \"?([^\" ]+)\"? already exists", {K::CreateView}, err::kObjectExists},
        {SQLITE_ERROR, "(?:table|view) \"?([^\" ]+)\"? already exists", {}, err::kTableExists},
        {SQLITE_ERROR, "index \"?([^\" ]+)\"? already exists", {}, err::kIndexExists},
        {SQLITE_ERROR, "there is already (?:a table|an index|another table or index) named (\\S+)", {},
         err::kObjectExists},
        {SQLITE_ERROR, "no such column: (\\S+)", {}, err::kTooFewParameters},
        {SQLITE_ERROR, "has no column named (\\S+)", {}, err::kTooFewParameters},
        {SQLITE_ERROR, "duplicate column name: (\\S+)", {}, 3191},
        {SQLITE_ERROR, "no such function: (\\S+)", {}, 3085},
        {SQLITE_ERROR, "(?:syntax error|incomplete input|unrecognized token)", {K::Insert}, err::kInsertSyntax},
        {SQLITE_ERROR, "(?:syntax error|incomplete input|unrecognized token)", {}, err::kSyntax},
        {SQLITE_MISMATCH, nullptr, {}, err::kTypeMismatch},
        {SQLITE_NOTADB, nullptr, {}, err::kBadPassword},
        {SQLITE_CANTOPEN, nullptr, {}, err::kCannotOpen},
        {SQLITE_PERM, nullptr, {}, err::kCannotOpen},
        {SQLITE_BUSY, nullptr, {}, err::kLocked},
        {SQLITE_LOCKED, nullptr, {}, 3211},
        {SQLITE_READONLY, nullptr, {}, err::kReadOnly},
        {SQLITE_IOERR, nullptr, {}, err::kDiskError},
        {SQLITE_FULL, nullptr, {}, err::kDiskError},
        {SQLITE_CORRUPT, nullptr, {}, err::kCorrupt},
        {SQLITE_INTERRUPT, nullptr, {}, err::kCancelled},
        {SQLITE_TOOBIG, nullptr, {}, 3163},
        {SQLITE_RANGE, nullptr, {}, err::kTooFewParameters},
        {SQLITE_MISUSE, nullptr, {}, err::kInvalidObject},
    };
    return r;
}

bool namesFile(long number)
{
    return number == err::kCorrupt || number == err::kDiskError || number == err::kBadPassword
        || number == err::kUnrecognizedFormat || number == err::kCannotOpen || number == err::kOpenedExclusively
        || number == err::kFileInUse;
}

QString unquote(QString s)
{
    while (!s.isEmpty() && QStringLiteral("\"'[]`,:").contains(s.back()))
        s.chop(1);
    while (!s.isEmpty() && QStringLiteral("\"'[`").contains(s.front()))
        s.remove(0, 1);
    return s;
}

}  // namespace

Error::Error(long n, QString d, int code, long native)
    : number(n), description(std::move(d)), sqliteCode(code), nativeNumber(native)
{
    m_what = QStringLiteral("[%1] %2").arg(number).arg(description).toUtf8();
}

const char* Error::what() const noexcept
{
    return m_what.constData();
}

StatementKind statementKindOf(const QString& sql)
{
    static const QRegularExpression lead(
        QStringLiteral("^\\s*(?:--[^\\n]*\\n\\s*)*(\\w+)(?:\\s+(?:TEMP|TEMPORARY|UNIQUE))?(?:\\s+(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = lead.match(sql);
    if (!m.hasMatch())
        return K::Other;
    const QString w = m.captured(1).toUpper();
    const QString w2 = m.captured(2).toUpper();
    if (w == u"SELECT" || w == u"WITH" || w == u"VALUES" || w == u"PRAGMA")
        return K::Query;
    if (w == u"INSERT" || w == u"REPLACE")
        return K::Insert;
    if (w == u"UPDATE")
        return K::Update;
    if (w == u"DELETE")
        return K::Delete;
    if (w == u"ALTER")
        return K::Alter;
    if (w == u"CREATE") {
        if (w2 == u"TABLE")
            return K::CreateTable;
        if (w2 == u"VIEW")
            return K::CreateView;
        if (w2 == u"INDEX")
            return K::CreateIndex;
        return K::Other;
    }
    if (w == u"DROP")
        return w2 == u"TABLE" ? K::DropTable : K::Drop;
    return K::Other;
}

QString messageFor(long number, const QString& detail)
{
    const auto& m = messages();
    auto it = m.find(number);
    if (it == m.end())
        return QStringLiteral("Error %1 de la base de datos%2.").arg(number).arg(detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    QString text = *it;
    if (!text.contains(u"%1"))
        return text;
    // A file the caller could not name is left out rather than shown as ''.
    if (detail.isEmpty() && text.contains(QStringLiteral(" '%1'")))
        return text.remove(QStringLiteral(" '%1'"));
    // Texts whose %1 follows the sentence take the detail as an appendix.
    if (text.contains(u"%1.") && !text.contains(u"'%1'")) {
        return text.arg(detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + u')');
    }
    return text.arg(detail);
}

Error makeError(long number, const QString& detail)
{
    return Error(number, messageFor(number, detail));
}

Error errorFromSqlite(int extendedCode, const QString& engineMessage, StatementKind kind, const QString& detail)
{
    const int primary = extendedCode & 0xff;
    // A full disk is a disk error of its own words: the farmer can free room.
    if (primary == SQLITE_FULL)
        return Error(err::kDiskError,
                     QStringLiteral("No queda espacio libre en el disco de la base de datos%1: la operación no se "
                                    "completó.")
                         .arg(detail.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(detail)),
                     extendedCode);
    for (const Rule& rule : rules()) {
        const bool codeMatches = rule.code > 0xff ? rule.code == extendedCode : rule.code == primary;
        if (!codeMatches)
            continue;
        if (!rule.kinds.empty()
            && std::find(rule.kinds.begin(), rule.kinds.end(), kind) == rule.kinds.end())
            continue;
        QString captured;
        if (rule.pattern) {
            const QRegularExpression re(QString::fromLatin1(rule.pattern));
            const auto m = re.match(engineMessage);
            if (!m.hasMatch())
                continue;
            captured = unquote(m.captured(1));
        }
        QString d = captured.isEmpty() ? detail : captured;
        if (rule.number == err::kEngine || rule.number == err::kSyntax || rule.number == err::kInsertSyntax)
            d = engineMessage;
        return Error(rule.number, messageFor(rule.number, d), extendedCode);
    }
    return Error(err::kEngine, messageFor(err::kEngine, engineMessage), extendedCode);
}

QString readOnlyFarmText()
{
    return QStringLiteral("La granja está abierta solo para lectura: no se guardó ningún cambio.");
}

Error errorFromHandle(sqlite3* h, int rc, StatementKind kind, const QString& detail)
{
    const int ext = h ? sqlite3_extended_errcode(h) : rc;
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The handle's code can lag behind the failing call's (e.g. after reset).
    const int code = (ext & 0xff) == (rc & 0xff) ? ext : rc;
    // A file opened for reading only refuses every write the same way.
    if ((code & 0xff) == SQLITE_READONLY && h && sqlite3_db_readonly(h, "main") == 1)
        return Error(err::kReadOnly, readOnlyFarmText(), code);
    Error e = errorFromSqlite(code, msg, kind, detail);
    // Errors about the file itself name it, whoever raised them.
    if (detail.isEmpty() && h && namesFile(e.number)) {
        const char* file = sqlite3_db_filename(h, "main");
        if (file && *file)
            e = errorFromSqlite(code, msg, kind, QString::fromUtf8(file));
    }
    return e;
}

Error asAdoError(const Error& e)
{
    if (e.number == err::kAdoFailure || e.number == err::kNoCurrentRecord)
        return e;
    return Error(err::kAdoFailure, e.description, e.sqliteCode, e.number);
}

}  // namespace db
