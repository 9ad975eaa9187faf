#include "platform/cron/system_cron_clock.h"

#include <time.h>

namespace {

qint64 millisecondsOf(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

SystemCronClock::SystemCronClock()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The callback usually re-arms, replacing itself: run a copy.
        const auto callback = m_callback;
        if (callback)
            callback();
    });
}

QDateTime SystemCronClock::now() const
{
    return QDateTime::currentDateTime();
}

std::chrono::milliseconds SystemCronClock::elapsed() const
{
    // CLOCK_BOOTTIME keeps counting while the machine is suspended.
    return std::chrono::milliseconds(millisecondsOf(CLOCK_BOOTTIME));
}

qint64 SystemCronClock::epochMs() const
{
    // The wall clock, as QDateTime reads it.
    return millisecondsOf(CLOCK_REALTIME);
}

WallDeadline SystemCronClock::deadlineAt(qint64 epochMs) const
{
    return WallDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(epochMs - this->epochMs()));
}

int SystemCronClock::offsetFromUtc(qint64 epochMs) const
{
    using namespace std::chrono_literals;
    // localtime_r keeps to the zone loaded last; tzset() reads it again from
    // TZ or the zone file.
    const auto at = elapsed();
    if (!m_zoneReadAt || at - *m_zoneReadAt >= 1min || at < *m_zoneReadAt) {
        tzset();
        m_zoneReadAt = at;
    }
    const time_t seconds = time_t(epochMs >= 0 ? epochMs / 1000 : (epochMs - 999) / 1000);
    tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return int(local.tm_gmtoff);
}

void SystemCronClock::wakeAt(const QDateTime &at, std::function<void()> callback)
{
    m_callback = std::move(callback);
    const qint64 delay = std::max<qint64>(0, at.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch());
    m_timer.start(std::chrono::milliseconds(delay));
}

void SystemCronClock::cancelWake()
{
    m_timer.stop();
    m_callback = nullptr;
}
