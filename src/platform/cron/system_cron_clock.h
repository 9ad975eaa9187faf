#pragma once

#include "platform/cron/cron_clock.h"

#include <QTimer>

#include <optional>

// The machine's clocks, with a precise single-shot timer for the wake-up.
// Local time comes from the zone the C library holds, looked at again once
// a minute: a change of the machine's zone shows within a minute, and a
// tick costs no look at the zone file.
class SystemCronClock : public CronClock
{
public:
    SystemCronClock();

    QDateTime now() const override;
    std::chrono::milliseconds elapsed() const override;
    qint64 epochMs() const override;
    int offsetFromUtc(qint64 epochMs) const override;
    WallDeadline deadlineAt(qint64 epochMs) const override;
    void wakeAt(const QDateTime &at, std::function<void()> callback) override;
    void cancelWake() override;

private:
    QTimer m_timer;
    std::function<void()> m_callback;
    mutable std::optional<std::chrono::milliseconds> m_zoneReadAt;
};
