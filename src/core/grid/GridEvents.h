#pragma once

#include <QString>
#include <QVariant>

// Arguments of the DataGrid events. Handlers get them by reference and
// answer through them, as the grid's handlers always have: any non-zero
// Cancel cancels, Response 0 keeps the grid's own message from showing,
// KeyAscii 0 swallows the key, Value is what an unbound cell shows.

struct ColEditArgs {
    int ColIndex = 0;
    int KeyAscii = 0;  // the key that starts the edit, 0 for a pick or a click
    int Cancel = 0;
};

struct ColUpdateArgs {
    int ColIndex = 0;
    QVariant OldValue;  // the cell's value before the edit; the column's Value is the proposed one
    int Cancel = 0;
};

struct CancelArgs {
    int Cancel = 0;
};

struct KeyPressArgs {
    int KeyAscii = 0;
};

struct DataErrorArgs {
    int DataError = 0;     // see DataGrid::DataErrorCode
    int Response = 1;      // 0: the handler dealt with it, no message
    QString Description;   // the grid's own message
};

struct UnboundFetchArgs {
    qint64 Bookmark = 0;
    int Col = 0;
    QVariant Value;
};
