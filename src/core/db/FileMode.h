#pragma once

#include <QString>

// Farm files hold a farm's private records: every farm file, copy,
// compacted or keyed file and export is readable by its owner alone.
namespace db {

// The mode a farm file is made with: 0600.
inline constexpr unsigned kPrivateFileMode = 0600;

// Creates `path` empty with owner-only access; false when it exists or
// cannot be made. SQLite gives its -wal and -shm the same mode.
bool createPrivateFile(const QString& path);

// Sets `path` to 0600, or to the mode of `source` where that is stricter
// (a read-only farm gives a read-only copy). False when the mode cannot be set.
bool makePrivate(const QString& path, const QString& source = {});

}  // namespace db
