#pragma once

#include "core/db/Values.h"

// The DAO numbers callers compare against: recordset kinds, field types,
// edit modes and attributes.
namespace dao {

enum RecordsetType : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };

enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbGUID = 15,
};

enum EditMode : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

enum FieldAttribute : int { dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16 };

inline constexpr long dbSystemObject = static_cast<long>(0x80000002);

int typeOf(db::ColumnType t);                 // DAO type of a column type
int sizeOf(db::ColumnType t);                 // DAO size of a column type
db::ColumnType columnTypeOf(int daoType);     // column type of a DAO type

}  // namespace dao
