// vesk_mktemplate <defaults.ini> <schema-dir> <output>
//
// Runs every *.sql file of <schema-dir>, in file-name order, inside one
// transaction on a new SQLCipher file keyed with the farm key of <defaults.ini>
// (Seguridad/ClaveBaseDatos), then renames the file to <output>. A failed run
// leaves no output behind and names the file, line and statement at fault.

#include <sqlite3.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"

namespace {

// The file being built; removed on any failure so no half template is left.
sqlite3* g_db = nullptr;
QString g_temp;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "vesk_mktemplate: %s\n", qPrintable(message));
    if (g_db)
        sqlite3_close_v2(g_db);
    if (!g_temp.isEmpty())
        QFile::remove(g_temp);
    std::exit(1);
}

void registerFunctions(sqlite3* db)
{
    QString error;
    if (!db::registerSqlFunctions(db, &error))
        fail(QStringLiteral("no se pudieron registrar las funciones SQL: %1").arg(error));
}

// One-value query; an empty result is an empty string.
QString scalar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(db))));
    QString value;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(db))));
    sqlite3_finalize(st);
    return value;
}

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), msg));
    }
}

// Runs every statement of one file; statements are split by SQLite itself.
int runFile(sqlite3* db, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no se pudo leer %1").arg(path));
    const QByteArray text = f.readAll();
    const char* begin = text.constData();
    const char* end = begin + text.size();
    const char* pos = begin;
    int count = 0;
    while (pos < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, pos, int(end - pos), &st, &tail);
        auto where = [&] {
            const char* s = pos;
            while (s < end && (*s == ' ' || *s == '\n' || *s == '\r' || *s == '\t'))
                ++s;
            const int line = 1 + int(std::count(begin, s, '\n'));
            const QString stmt = QString::fromUtf8(s, int((tail && tail > s ? tail : end) - s)).left(400);
            return QStringLiteral("%1:%2: %3\n  en: %4").arg(path).arg(line).arg(QString::fromUtf8(sqlite3_errmsg(db)), stmt);
        };
        if (rc != SQLITE_OK)
            fail(where());
        if (!st) {  // only blanks or comments remained
            pos = tail;
            continue;
        }
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) {
            const QString msg = where();
            sqlite3_finalize(st);
            fail(msg);
        }
        sqlite3_finalize(st);
        ++count;
        pos = tail;
    }
    return count;
}

// While the schema runs, the GUID default draws numbered stand-ins instead of
// random bytes ("{5EEDnnnn-0000-4000-8000-000000000000}", unique as the
// indexes ask), so a seeded row that states no GUID of its own is left with
// one; afterwards each is replaced by a GUID derived from the table, the
// column and the row. Every build then gives a seeded row the same GUID, and
// every farm file made from the template names it alike.
int g_sembrados = 0;

void ceros(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int n = argc == 1 ? std::max(1, sqlite3_value_int(argv[0])) : 1;
    QByteArray b(n, '\0');
    if (n == 4) {
        if (g_sembrados >= 0xFFFF)
            fail(QStringLiteral("demasiadas filas sembradas con GUID"));
        ++g_sembrados;
        b[0] = char(0x5E);
        b[1] = char(0xED);
        b[2] = char(g_sembrados >> 8);
        b[3] = char(g_sembrados & 0xFF);
    }
    sqlite3_result_blob(ctx, b.constData(), n, SQLITE_TRANSIENT);
}

void cero(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int64(ctx, 0); }

// A name-based GUID (version 5 of the GUID layout): the "5" in its third group
// tells a seeded row's GUID from the random ones the program gives.
void guidSembrado(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QByteArray nombre("Veskarol");
    for (int i = 0; i < argc; ++i) {
        nombre += '\0';
        nombre += reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
    }
    QByteArray b = QCryptographicHash::hash(nombre, QCryptographicHash::Sha1).left(16);
    b[6] = char((b[6] & 0x0F) | 0x50);
    b[8] = char((b[8] & 0x3F) | 0x80);
    const QByteArray h = b.toHex().toUpper();
    const QByteArray g = '{' + h.mid(0, 8) + '-' + h.mid(8, 4) + '-' + h.mid(12, 4) + '-' + h.mid(16, 4) + '-' + h.mid(20, 12) + '}';
    sqlite3_result_text(ctx, g.constData(), int(g.size()), SQLITE_TRANSIENT);
}

void registerSeedFunctions(sqlite3* db)
{
    if (sqlite3_create_function(db, "randomblob", 1, SQLITE_UTF8, nullptr, ceros, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(db, "random", 0, SQLITE_UTF8, nullptr, cero, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(db, "guid_sembrado", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, guidSembrado,
                                   nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("no se pudieron registrar las funciones de la siembra: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

QStringList rows(sqlite3* db, const QString& sql, int column)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db))));
    QStringList r;
    while (sqlite3_step(st) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
    sqlite3_finalize(st);
    return r;
}

// Every GUID column (its default draws random bytes) of every table: the
// seeded rows that stated none get their derived GUID.
int seedGuids(sqlite3* db)
{
    int n = 0;
    const QStringList tablas = rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"), 0);
    for (const QString& t : tablas) {
        sqlite3_stmt* info = nullptr;
        const QByteArray pragma = "PRAGMA table_info(" + db::quoteIdentifier(t).toUtf8() + ")";
        if (sqlite3_prepare_v2(db, pragma.constData(), -1, &info, nullptr) != SQLITE_OK)
            fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(pragma), QString::fromUtf8(sqlite3_errmsg(db))));
        QStringList guids;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const auto* defecto = reinterpret_cast<const char*>(sqlite3_column_text(info, 4));
            if (defecto && QByteArray(defecto).contains("randomblob("))
                guids << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        }
        sqlite3_finalize(info);
        for (const QString& g : guids) {
            const QString sql = QStringLiteral("UPDATE %1 SET %2 = guid_sembrado('%3', '%4', rowid) WHERE substr(%2, 1, 5) = '{5EED'")
                                    .arg(db::quoteIdentifier(t), db::quoteIdentifier(g), QString(t).replace(u'\'', QStringLiteral("''")),
                                         QString(g).replace(u'\'', QStringLiteral("''")));
            exec(db, sql.toUtf8().constData());
            n += sqlite3_changes(db);
        }
    }
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        fail(QStringLiteral("uso: vesk_mktemplate <defaults.ini> <carpeta-esquema> <salida>"));
    const QString iniPath = QString::fromLocal8Bit(argv[1]);
    const QString schemaDir = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);

    if (!QFileInfo::exists(iniPath))
        fail(QStringLiteral("no existe %1").arg(iniPath));
    const QByteArray key = QSettings(iniPath, QSettings::IniFormat).value("Seguridad/ClaveBaseDatos").toString().toUtf8();
    if (key.isEmpty())
        fail(QStringLiteral("%1 no define Seguridad/ClaveBaseDatos").arg(iniPath));

    const QStringList files = QDir(schemaDir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        fail(QStringLiteral("no hay archivos .sql en %1").arg(schemaDir));

    const QString temp = output + QStringLiteral(".tmp");
    QFile::remove(temp);
    g_temp = temp;
    QDir().mkpath(QFileInfo(output).absolutePath());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(QStringLiteral("no se pudo crear %1: %2").arg(temp, QString::fromUtf8(sqlite3_errmsg(db))));
    g_db = db;
    // sqlite3_key exists only in SQLCipher; the cipher_version check catches a
    // plain SQLite picked up at run time, which would write the file in clear.
    if (sqlite3_key(db, key.constData(), key.size()) != SQLITE_OK)
        fail(QStringLiteral("no se pudo aplicar la clave"));
    if (scalar(db, "PRAGMA cipher_version").isEmpty())
        fail(QStringLiteral("la biblioteca SQLite enlazada no cifra (PRAGMA cipher_version vacío)"));
    // The page size is stated on every keyed open; farm files use 4 KiB.
    exec(db, (QByteArrayLiteral("PRAGMA cipher_page_size = ") + QByteArray::number(db::kFarmPageSize)).constData());
    registerFunctions(db);
    registerSeedFunctions(db);

    exec(db, "BEGIN");
    int statements = 0;
    for (const QString& name : files)
        statements += runFile(db, QDir(schemaDir).filePath(name));

    // SQLite keeps no creation dates of tables; the data layer reads them here.
    QString stampError;
    if (!db::stampSchemaObjects(db, &stampError))
        fail(QStringLiteral("no se pudieron registrar los objetos del esquema: %1").arg(stampError));
    const int sembrados = seedGuids(db);

    exec(db, "COMMIT");
    const QString check = scalar(db, "PRAGMA integrity_check");
    if (check != QLatin1String("ok"))
        fail(QStringLiteral("integrity_check: %1").arg(check));
    if (sqlite3_close(db) != SQLITE_OK)
        fail(QStringLiteral("no se pudo cerrar %1").arg(temp));
    g_db = nullptr;

    if (std::rename(temp.toLocal8Bit().constData(), output.toLocal8Bit().constData()) != 0)
        fail(QStringLiteral("no se pudo renombrar %1 a %2").arg(temp, output));
    std::printf("vesk_mktemplate: %s (%d sentencias de %lld archivos, %d GUID sembrados)\n", qPrintable(output),
                statements, static_cast<long long>(files.size()), sembrados);
    return 0;
}
