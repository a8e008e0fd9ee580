#pragma once

#include <chrono>
#include <memory>

class QSqlDatabase;

namespace sd::data {

// How a SQLite connection waits for a lock another program holds.
//
// SQLite's own busy handler backs off to sleeps of 100 ms. A writer that waits behind a
// busy peer then sleeps through the short moments in which the peer lets the lock go,
// and the peer takes it again each time: with two workstation windows (or the client and
// dbseed) writing, one post could wait seconds and a run of posts minutes. This wait looks
// again every fraction of a millisecond, with jitter so that two waiters do not keep
// meeting, and gives up after `bound`, when the statement fails with "database is locked".
class SqliteBusyWait final {
public:
    explicit SqliteBusyWait(std::chrono::milliseconds bound);

    // Replaces the connection's busy handler; this object must outlive the connection.
    // False when the driver gives no SQLite handle (the driver's own time-out stays).
    bool install(const QSqlDatabase &db);

    // SQLite's callback: `attempts` counts the tries of the current wait, from 0.
    // Non-zero to try again.
    int onBusy(int attempts);

private:
    std::chrono::milliseconds m_bound;
    std::chrono::steady_clock::time_point m_start;
    unsigned m_jitter = 0x9e3779b9u;
};

} // namespace sd::data
