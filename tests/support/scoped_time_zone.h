#pragma once

#include <QByteArray>

#include <time.h>

// Local time follows the zone `zone` (a TZ value) for one scope, and the zone
// before it afterwards.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone) : m_previous(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet;
};
