#pragma once

#include <QString>

#include <exception>

struct sqlite3;

namespace db {

// The error numbers the rest of the program tests. They keep the values the
// farm code has always checked, whatever engine raises them.
namespace err {
inline constexpr long kFileNotFound = 3024;
inline constexpr long kBadPassword = 3031;
inline constexpr long kUnrecognizedFormat = 3343;
inline constexpr long kOpenedExclusively = 3356;
inline constexpr long kFileInUse = 3045;
inline constexpr long kLocked = 3260;
inline constexpr long kCannotOpen = 3051;
inline constexpr long kReadOnly = 3027;
inline constexpr long kDiskError = 3043;
inline constexpr long kCorrupt = 3049;
inline constexpr long kDuplicateKey = 3022;
inline constexpr long kRequiredField = 3314;
inline constexpr long kRelatedRecord = 3201;
inline constexpr long kInputTableNotFound = 3078;
inline constexpr long kDropMissingTable = 3376;
inline constexpr long kTableNotFound = 3371;
inline constexpr long kTableExists = 3010;
inline constexpr long kObjectExists = 3012;
inline constexpr long kIndexExists = 3375;
inline constexpr long kItemNotFound = 3265;
inline constexpr long kNoCurrentRecord = 3021;
inline constexpr long kInvalidObject = 3420;
inline constexpr long kSyntax = 3075;
inline constexpr long kInsertSyntax = 3134;
inline constexpr long kTooFewParameters = 3061;
inline constexpr long kTypeMismatch = 3464;
inline constexpr long kConversion = 3421;
inline constexpr long kInvalidName = 3125;
inline constexpr long kTextAfterStatement = 3142;
inline constexpr long kNotUpdatable = 3027;
inline constexpr long kFieldNotUpdatable = 3164;
inline constexpr long kNoEditInProgress = 3020;
inline constexpr long kRecordDeleted = 3167;
// A row its table's owner refused (RowOwner): the description says why.
inline constexpr long kOwnerRefused = 3316;
inline constexpr long kFileExists = 3204;
inline constexpr long kCancelled = 3059;
inline constexpr long kEngine = 3000;
inline constexpr long kAdoFailure = -2147467259;  // E_FAIL, what the ADO layer raises
}  // namespace err

// What kind of statement failed; the same engine error means different
// numbers for a query, a DROP or a CREATE.
enum class StatementKind { Other, Query, Insert, Update, Delete, CreateTable, CreateView, CreateIndex, Drop, DropTable, Alter };

StatementKind statementKindOf(const QString& sql);

class Error : public std::exception {
public:
    Error(long number, QString description, int sqliteCode = 0, long nativeNumber = 0);

    long number;          // what callers test
    QString description;  // clear Spanish, shown to the user
    int sqliteCode;       // extended SQLite result code, 0 when none
    long nativeNumber;    // the database engine's number behind an ADO failure

    const char* what() const noexcept override;

private:
    QByteArray m_what;
};

// Builds the error of a failed engine call. `detail` names the file or the
// object for the message; `kind` is the statement that failed.
Error errorFromSqlite(int extendedCode, const QString& engineMessage, StatementKind kind,
                      const QString& detail = {});
Error errorFromHandle(sqlite3* h, int rc, StatementKind kind, const QString& detail = {});

// A fixed error of this layer (no engine call behind it).
Error makeError(long number, const QString& detail = {});

// The Spanish text of a number, with %1 replaced by the detail.
QString messageFor(long number, const QString& detail = {});

// What a write into a file opened read-only says (number kReadOnly): the
// farm could only be opened for reading, and nothing of the change was kept.
QString readOnlyFarmText();

// The same failure as ADO raises it: E_FAIL with the engine's number kept.
Error asAdoError(const Error& e);

}  // namespace db
