#include "studiodesk/data/sqlitebusy.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <thread>

#ifdef SD_HAVE_SQLITE3
#include <sqlite3.h>
#endif

namespace sd::data {

namespace {

#ifdef SD_HAVE_SQLITE3
int busyCallback(void *wait, int attempts)
{
    return static_cast<SqliteBusyWait *>(wait)->onBusy(attempts);
}
#endif

} // namespace

SqliteBusyWait::SqliteBusyWait(std::chrono::milliseconds bound) : m_bound(bound) {}

bool SqliteBusyWait::install(const QSqlDatabase &db)
{
#ifdef SD_HAVE_SQLITE3
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    return handle && sqlite3_busy_handler(handle, &busyCallback, this) == SQLITE_OK;
#else
    Q_UNUSED(db)
    return false;
#endif
}

int SqliteBusyWait::onBusy(int attempts)
{
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0)
        m_start = now;
    if (now - m_start >= m_bound)
        return 0;
    // 200 … 1,000 µs: short enough to catch the gap between two of the peer's writes.
    m_jitter = m_jitter * 1664525u + 1013904223u;
    std::this_thread::sleep_for(std::chrono::microseconds(200 + (m_jitter >> 16) % 800));
    return 1;
}

} // namespace sd::data
