#pragma once
// Runs a test's body in a named time zone (TZ), restoring the one it found: a test that reads
// local time says which zone it assumes.

#include <QtCore/QByteArray>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace kelvra::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone)
    {
        if (const char *was = std::getenv("TZ"))
            m_was = QByteArray(was);
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_was)
            qputenv("TZ", *m_was);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    std::optional<QByteArray> m_was;
};

} // namespace kelvra::test
