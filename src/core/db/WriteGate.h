#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>

namespace db {

// The word on whether a connection's writes may go into its file while
// another connection holds the file's write lock for a reason of its own
// (the day's structure check of an open farm holds it until its verdict).
// Set on the connection (Connection::setWriteGate); any thread may give
// the word, once. A write on that connection that meets the lock then:
// - held: waits for the word, at most the connection's wait, and is
//   refused with `heldReason` should that run out;
// - open: goes on (the holder let the lock go before it said so), waiting
//   for any other writer as the connection always does;
// - refused: is refused at once, with the reason given.
// Reads never meet the lock, so they never wait for the word.
class WriteGate {
public:
    enum class State { Held, Open, Refused };

    explicit WriteGate(QString heldReason) : m_heldReason(std::move(heldReason)) {}
    WriteGate(const WriteGate&) = delete;
    WriteGate& operator=(const WriteGate&) = delete;

    State state() const;
    // What a refused write says: the held reason while held, the refusal's
    // once refused; empty once open.
    QString reason() const;
    // The word; only the first one counts.
    void open();
    void refuse(const QString& reason);

    // Waits while held, at most `ms`; the state then.
    State waitWhileHeld(int ms) const;
    // Writes waiting for the word now.
    int waiting() const;

private:
    void say(State s, const QString& reason);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    State m_state = State::Held;
    QString m_heldReason;
    QString m_refusal;
    mutable int m_waiting = 0;
};

}  // namespace db
