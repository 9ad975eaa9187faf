#include "platform/cron/system_cron_clock.h"

#include <time.h>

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
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::milliseconds(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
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
