#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace db {

class Connection;

// Reads of a connection's file run side by side, each on a thread of its
// own with a read-only handle of its own (keyed with the derived key kept
// for the file, so an open costs no key derivation).
//
// A side handle reads what the connection would only while nobody can
// commit and the connection holds no uncommitted farm row: inside its
// outermost transaction (BEGIN IMMEDIATE holds the file's write lock)
// when that writes work tables alone. A side handle sees none of the
// connection's temporary tables, nor its uncommitted work rows: a read
// must not use them. Elsewhere each read runs at once on the connection,
// as a plain call would. A read whose side handle fails (cannot open,
// busy, an error) runs again on the connection in wait(): an error there
// is the one the plain read raises.
class SideReads {
public:
    using Read = std::function<void(Connection&)>;

    explicit SideReads(Connection& connection);
    ~SideReads();  // waits for the reads still running; their errors are dropped
    SideReads(const SideReads&) = delete;
    SideReads& operator=(const SideReads&) = delete;

    // Whether reads go to side handles.
    bool sideBySide() const { return m_side; }
    // Starts `read`; it must fill only what it owns, from scratch, so that
    // a second run on the connection replaces a failed side run.
    void start(Read read);
    // Joins every read; what failed on a side handle runs again here, on the
    // connection. Rethrows the first error of those.
    void wait();

    // Called with each side handle once open, on its read's thread, before
    // the read: for a tool that watches what the reads touch (the catalogue
    // bench). Set while no read runs; none by default.
    static void setOnOpen(std::function<void(Connection&)> onOpen);
    // While set, every read runs on the connection, as where no side handle
    // may read: for a benchmark that measures both ways in one run; never
    // set by the program.
    static void setOnConnectionOnly(bool only);

private:
    struct Task {
        Read read;
        std::thread thread;
        std::exception_ptr failure;
    };
    void join();

    Connection& m_conn;
    bool m_side = false;
    std::vector<std::unique_ptr<Task>> m_tasks;
};

}  // namespace db
