#pragma once

#include "app/core/models/status_model.h"
#include "app/utils/power_source.h"
#include "app/utils/with_severity.h"
#include "ups_status_monitoring/src/interactor/models/card_status_model.h"

#include <memory>
#include <vector>

// The graded values of one reading, as the home screen shows them.
struct UpsStatusMonitoringModel
{
    WithSeverity<int> inputVoltage;
    WithSeverity<int> outputVoltage;
    WithSeverity<int> power;
    WithSeverity<int> frequency;
    WithSeverity<int> battery;
    WithSeverity<int> temperature;
    WithSeverity<bool> internetConnected;
    WithSeverity<PowerSource> powerSource;

    // Grades every slot of `status`. The battery slot takes the reading's own
    // charge (0 when it has none); the screen replaces it with the estimate.
    static UpsStatusMonitoringModel fromBlocCall(bool internetConnected, const StatusModel &status);

    UpsStatusMonitoringModel copyWith(const WithSeverity<int> &battery) const;

    using CardList = std::vector<std::shared_ptr<const CardStatusModel>>;
    // The eight cards in display order: input voltage, output voltage, power,
    // frequency, internet, temperature, battery, power source.
    CardList toStatusCardList() const;

    bool operator==(const UpsStatusMonitoringModel &) const = default;
};
