#pragma once

#include <QString>

namespace db {
// The cipher library's version, empty when the linked SQLite has no cipher
// (a plain SQLite would write farm files unencrypted).
QString cipherVersion();
}
