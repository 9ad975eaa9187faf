#pragma once

#include "platform/cron/cron_clock.h"

#include <QTimer>

// The machine's clocks, with a precise single-shot timer for the wake-up.
class SystemCronClock : public CronClock
{
public:
    SystemCronClock();

    QDateTime now() const override;
    std::chrono::milliseconds elapsed() const override;
    void wakeAt(const QDateTime &at, std::function<void()> callback) override;
    void cancelWake() override;

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};
