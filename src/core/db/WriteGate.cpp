/*
 * Makes a connection's writes wait on a gate's word when they meet a locked file. SQLite calls
 * gateBusy at each failed try at the lock, and the gate's state decides between sleeping, retrying
 * and giving up. When the gate has a waiter, gateBusy instead leaves a note in a thread-local and
 * gives up; the stepping code then finds it with GateStep::left() and waits in waitOutside() on
 * the same thread.
 */
#include "core/db/WriteGate.h"

#include "core/db/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace db {

WriteGate::State WriteGate::state() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_state;
}

QString WriteGate::reason() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    switch (m_state) {
    case State::Held:
        return m_heldReason;
    case State::Refused:
        return m_refusal;
    case State::Open:
        break;
    }
    return {};
}

void WriteGate::say(State s, const QString& reason)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // The state leaves Held once and never returns, so a refusal after an opening, or the
        // reverse, changes nothing.
        if (m_state != State::Held)
            return;
        m_state = s;
        m_refusal = reason;
    }
    m_changed.notify_all();
}

void WriteGate::open()
{
    say(State::Open, {});
}

void WriteGate::refuse(const QString& reason)
{
    say(State::Refused, reason);
}

WriteGate::State WriteGate::waitWhileHeld(int ms) const
{
    std::unique_lock<std::mutex> l(m_mutex);
    ++m_waiting;
    // The wait lets go of the mutex, so say() and waiting() can get in. The condition is also
    // tested first, so a word given earlier returns at once; an answer of Held means the time ran
    // out.
    m_changed.wait_for(l, std::chrono::milliseconds(ms), [this] { return m_state != State::Held; });
    --m_waiting;
    return m_state;
}

int WriteGate::waiting() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_waiting;
}

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Between two tries at a lock another writer holds.
constexpr int kRetryMs = 5;

// The step running on this thread may leave the engine for the gate's
// waiter; and the gate it left for, with the end of its wait.
thread_local bool t_mayLeave = false;
// Shares ownership so the gate outlives its removal from the connection during the wait; until is
// on nowMs()'s clock.
struct Left {
    std::shared_ptr<WriteGate> gate;
    qint64 until = 0;
};
thread_local Left t_left;

}  // namespace

void Connection::setWriteGate(std::shared_ptr<WriteGate> gate, int waitMs)
{
    sqlite3* h = handle();
    engineCall();
    m_gate = std::move(gate);
    m_gateWaitMs = waitMs;
    // A connection has one busy handler, so each of these calls replaces what the other installed.
    if (m_gate)
        sqlite3_busy_handler(h, &Connection::gateBusy, this);
    else
        sqlite3_busy_timeout(h, m_options.busyTimeoutMs);
}

int Connection::gateBusy(void* self, int count)
{
    auto* c = static_cast<Connection*>(self);
    const qint64 now = nowMs();
    // A count of zero marks the first try of a new wait, from which all limits below are measured.
    if (count == 0)
        c->m_busySinceMs = now;
    const qint64 waited = now - c->m_busySinceMs;
    const auto retry = [&](qint64 limit) {
        if (waited >= limit)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        return 1;
    };
    const std::shared_ptr<WriteGate> gate = c->m_gate;
    if (!gate)
        return retry(c->m_options.busyTimeoutMs);
    switch (gate->state()) {
    case WriteGate::State::Held: {
        const qint64 left = c->m_gateWaitMs - waited;
        // The waiter waits outside the engine, which is left here.
        if (t_mayLeave && gate->waiter() && left > 0) {
            // The end is counted from the first try, so time already spent is not granted twice.
            // Returning 0 makes the step answer busy.
            t_left = {gate, c->m_busySinceMs + c->m_gateWaitMs};
            return 0;
        }
        // Woken by the word: open tries the lock again, which is free by then.
        return left > 0 && gate->waitWhileHeld(int(left)) == WriteGate::State::Open ? 1 : 0;
    }
    case WriteGate::State::Open:
        // Time spent held counts too: with waits of 2000 and 500 ms, a gate opened at 1900 leaves
        // 600 ms of retries.
        return retry(c->m_gateWaitMs + c->m_options.busyTimeoutMs);
    case WriteGate::State::Refused:
        break;
    }
    return 0;
}

// Keeps the earlier mark for the destructor to restore, so nested steps do not disturb each other.
GateStep::GateStep(bool mayLeave) : m_before(std::exchange(t_mayLeave, mayLeave)) {}

GateStep::~GateStep()
{
    t_mayLeave = m_before;
}

bool GateStep::left()
{
    return t_left.gate != nullptr;
}

bool GateStep::waitOutside(const Connection& c)
{
    // Emptied before the waiter runs, so a step made from inside it does not take this wait for
    // its own.
    const Left left = std::exchange(t_left, {});
    if (!left.gate)
        return false;
    constexpr qint64 kSliceMs = 100;
    left.gate->waiter()([&] {
        // Each call waits 100 ms at most, giving the waiter control in between; with 250 ms left
        // that is about three calls.
        const qint64 rest = left.until - nowMs();
        return rest > 0 && left.gate->waitWhileHeld(int(std::min(rest, kSliceMs))) == WriteGate::State::Held
               && nowMs() < left.until;
    });
    // The waiter may have let other code close the connection, so this comes before any retry.
    if (!c.isOpen())
        throw makeError(err::kInvalidObject);
    if (left.gate->state() == WriteGate::State::Open)
        return true;
    throw Error(err::kLocked, left.gate->reason(), SQLITE_BUSY);
}

}  // namespace db
