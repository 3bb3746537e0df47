/*
 * Translates between the storage layer's column types and DAO type numbers and sizes, in both
 * directions. The round trip loses detail: dbByte, dbInteger and dbLong all become Integer, which
 * typeOf gives back as dbLong.
 */
#include "DaoConstants.h"

namespace dao {

int typeOf(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::Integer: return dbLong;
    case db::ColumnType::Real: return dbDouble;
    case db::ColumnType::Currency: return dbCurrency;
    case db::ColumnType::Text: return dbText;
    case db::ColumnType::DateTime: return dbDate;
    case db::ColumnType::Boolean: return dbBoolean;
    case db::ColumnType::Blob: return dbLongBinary;
    case db::ColumnType::Unknown: break;
    }
    return dbText;
}

// A result of 0 stands for no set size, as for Blob and Unknown.
int sizeOf(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::Integer: return 4;
    case db::ColumnType::Real:
    case db::ColumnType::Currency:
    case db::ColumnType::DateTime: return 8;
    case db::ColumnType::Boolean: return 1;
    case db::ColumnType::Text: return 255;
    case db::ColumnType::Blob:
    case db::ColumnType::Unknown: break;
    }
    return 0;
}

db::ColumnType columnTypeOf(int daoType)
{
    switch (daoType) {
    case dbBoolean: return db::ColumnType::Boolean;
    case dbByte:
    case dbInteger:
    case dbLong: return db::ColumnType::Integer;
    case dbCurrency: return db::ColumnType::Currency;
    case dbSingle:
    case dbDouble: return db::ColumnType::Real;
    case dbDate: return db::ColumnType::DateTime;
    case dbBinary:
    case dbLongBinary: return db::ColumnType::Blob;
    // dbText, dbMemo and dbGUID land here, and so does a number outside DataType.
    default: return db::ColumnType::Text;
    }
}

}  // namespace dao
