#pragma once

#include <QString>

// Farm files hold a farm's private records: every farm file, copy,
// compacted or keyed file and export is readable by its owner alone, and so
// is every log, setting and folder the program makes.
namespace db {

// The mode a farm file is made with: 0600; a folder: 0700.
inline constexpr unsigned kPrivateFileMode = 0600;
inline constexpr unsigned kPrivateFolderMode = 0700;

// Creates `path` empty with owner-only access; false when it exists or
// cannot be made. SQLite gives its -wal and -shm the same mode.
bool createPrivateFile(const QString& path);

// Sets `path` to 0600, or to the mode of `source` where that is stricter
// (a read-only farm gives a read-only copy). False when the mode cannot be set.
bool makePrivate(const QString& path, const QString& source = {});

// Makes the folder `path` with any missing parents; every folder made here
// is 0700. With `restrictExisting` (a folder of the program's own) a folder
// already there becomes 0700 too; a folder of the user's is left as it is.
// False when the folder is not there afterwards or a mode cannot be set.
bool makePrivateFolder(const QString& path, bool restrictExisting = false);

// Durable replacement: a power cut at any moment leaves the old file or the
// new one whole under `to`, never a short one. The file's data reaches the
// disk before the rename, the folder's entry after it. False (errno kept)
// when a step fails; a failed folder sync leaves the rename done.
bool syncFile(const QString& path);
bool syncFolder(const QString& folder);
bool renameDurably(const QString& from, const QString& to);

// Whether the disk that holds `path` (a file, or the folder it is made in)
// has less than `bytes` free: a write there that failed ran out of room.
bool noRoomFor(const QString& path, qint64 bytes);
// What a write that ran out of room says, naming the disk by the file it
// wrote: "No queda espacio en el disco de <what> '<path>': <outcome>".
QString noRoomText(const QString& what, const QString& path, const QString& outcome);

}  // namespace db
