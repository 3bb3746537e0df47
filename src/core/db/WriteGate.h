#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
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
//
// With a waiter set, a write that meets the lock outside a transaction of
// its own waits outside the engine instead (Statement::next): the waiter
// runs on the writing thread, where the program may show the wait and keep
// its windows drawn, and the write is tried again once the gate opened.
class WriteGate {
public:
    enum class State { Held, Open, Refused };
    // Calls `waitALittle` until it answers false; each call waits a little
    // for the word and answers whether to go on waiting. Returning earlier
    // gives the write up, refused with the held reason.
    using Waiter = std::function<void(const std::function<bool()>& waitALittle)>;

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

    // Set once, before the gate is on a connection.
    void setWaiter(Waiter w) { m_waiter = std::move(w); }
    const Waiter& waiter() const { return m_waiter; }

private:
    void say(State s, const QString& reason);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    State m_state = State::Held;
    QString m_heldReason;
    QString m_refusal;
    mutable int m_waiting = 0;
    Waiter m_waiter;
};

// For Statement::next, on the stepping thread: a step of a connection under
// a gate with a waiter, outside a transaction, may leave the engine when it
// meets the held gate's lock (GateStep marks such a step while it lives).
// After its busy answer, left() tells whether it did, and waitOutside()
// runs the gate's waiter: true when the step is to be tried again; it
// throws the refusal, or 3420 when the connection closed meanwhile.
class Connection;
class GateStep {
public:
    explicit GateStep(bool mayLeave);
    ~GateStep();
    GateStep(const GateStep&) = delete;
    GateStep& operator=(const GateStep&) = delete;

    static bool left();
    static bool waitOutside(const Connection& c);

private:
    bool m_before;
};

}  // namespace db
