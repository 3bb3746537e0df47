#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

// The declared column types of a farm file. Values read back take the type
// their column declares; expressions take the type of the stored value.
enum class ColumnType { Unknown, Integer, Real, Currency, Text, DateTime, Boolean, Blob };

ColumnType columnTypeFromDeclaration(const QString& declared);
QString declarationOf(ColumnType type);  // "INTEGER", "TEXT COLLATE NOCASE_ES", ...

// One canonical text per date so that equality and ordering work in SQL:
// "yyyy-MM-dd" for a date (or a date and time at midnight),
// "yyyy-MM-dd HH:mm:ss" otherwise.
QString dateText(const QDate& d);
QString dateTimeText(const QDateTime& dt);

// Parses the stored date texts (and a few tolerant forms: 'T' separator,
// "yyyy/MM/dd"). Invalid when the text is not a date.
QDateTime parseDateTime(const QString& text);

// Any value a field may hold, as a date and time (invalid when it is none).
QDateTime toDateTime(const QVariant& v);

// Binds one value: null, bool as -1/0, integers, double, text, dates as
// their canonical text, bytes as a blob. Returns the SQLite result code.
int bindValue(sqlite3_stmt* st, int index, const QVariant& v);

// Reads column `col` of the current row as its declared type.
QVariant readValue(sqlite3_stmt* st, int col, ColumnType type);

// Checks and converts a value about to be written into a column of the
// given type. Throws Error 3421 when it cannot be converted. Empty text in
// a non-text column becomes null.
QVariant coerceForColumn(ColumnType type, const QVariant& v, const QString& fieldName = {});

// The value a column of that type reads back as, for a value just written.
QVariant normalizeForColumn(ColumnType type, const QVariant& v);

}  // namespace db
