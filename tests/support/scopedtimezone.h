#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace sd::test {

// The process runs in `zone` (an Olson name the system's tzdata knows) while this lives;
// the TZ it found, or none, is put back afterwards. Qt and SQLite read the zone through
// the C library, which takes the change at tzset().
class ScopedTimeZone final {
public:
    explicit ScopedTimeZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", QByteArray(zone));
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

} // namespace sd::test
