#pragma once

#include <QString>

// The alerts shown before, or instead of, an immediate action.
enum class ScheduleTaskAlerts {
    notFullyRechargedAlert,
    lowBatteryTestAlert,
    shutdownAlert,
};

struct ScheduleTaskAlert {
    QString title;
    QString message;
    // The alert refuses the action instead of asking to confirm it.
    bool refuses;

    static ScheduleTaskAlert of(ScheduleTaskAlerts alert);
};
