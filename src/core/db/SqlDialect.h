#pragma once

// The farm queries' own SQL forms, made runnable by SQLite.
//
// Queries are written the way the farm files have always been queried. Most
// of that runs as it stands thanks to the functions SqlFunctions registers;
// what SQLite's parser itself refuses or reads otherwise is rewritten here,
// token by token, before a statement is prepared. Nothing inside a string
// literal, a quoted identifier or a comment is touched.
//
//   Left( Right( IsNull(   these words are keywords to SQLite; as a function
//                          call they become "Left"( "Right"( "IsNull"(, while
//                          LEFT JOIN and x ISNULL keep their own meaning.
//   x LIKE 'df*'           a pattern literal with a wildcard of the farm
//                          dialect (* ? # [a-c] [!a-c]) becomes x MATCH 'df*',
//                          which calls the registered match(): the dialect's
//                          matching, case ignored. A literal without those
//                          characters, a pattern with ESCAPE and any bound
//                          pattern keep SQL's LIKE, so user text bound into a
//                          pattern never gains wildcards.
//   #2024-01-31#           date literals (also #yyyy/mm/dd hh:mm:ss AM/PM#,
//                          #m/d/yyyy#, #10:30#) become the stored date text.
//   TRUE FALSE             become (-1) and 0, the stored yes/no values.
//
// Statements that need none of this come back unchanged, without copying.
// PRAGMA statements are never rewritten.

#include <QByteArray>

namespace db {

QByteArray rewriteDialect(const QByteArray& sql);

}  // namespace db
