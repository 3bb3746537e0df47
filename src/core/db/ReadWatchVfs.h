#pragma once

#include <QtGlobal>

#include <memory>

namespace db {

class ReadWatch;

// The layer of the engine's file calls behind a ReadWatch: the engine's own
// file calls, with each read of a database file counted by the watch its
// file name names. For Connection alone.
namespace read_watch_vfs {

// The layer's name, registered with the engine on first use.
const char* name();
// The URI parameter that names the watch, and its value for `watch`, kept
// until forget(): the file opened under that name counts into it.
const char* parameter();
quint64 remember(const std::shared_ptr<ReadWatch>& watch);
void forget(quint64 id);

}  // namespace read_watch_vfs

}  // namespace db
