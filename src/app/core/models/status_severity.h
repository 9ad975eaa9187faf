#pragma once

#include "app/core/models/status_model.h"
#include "app/utils/event_type.h"
#include "app/utils/with_severity.h"

#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// Every graded value of one reading. The two battery slots need a charge
// estimate and stay absent while the reading has none.
struct StatusSeverity {
    WithSeverity<int> inputVoltage;
    WithSeverity<int> outputVoltage;
    WithSeverity<int> power;
    WithSeverity<int> frequency;
    std::optional<WithSeverity<int>> battery;
    WithSeverity<int> temperature;
    WithSeverity<bool> gridFailure;
    WithSeverity<bool> overload;
    std::optional<WithSeverity<bool>> outOfBattery;
    WithSeverity<bool> criticalFailure;

    static StatusSeverity fromStatusModel(const StatusModel &status);

    // The graded values keyed by the event each one raises, in a fixed order;
    // the output voltage raises none. Without a charge estimate the
    // `lowBattery` and `outOfBattery` entries are left out.
    using Graded = std::vector<std::pair<EventType, WithSeverity<QVariant>>>;
    static Graded withSeverity(const StatusModel &status);
};
