#pragma once

#include "app/core/models/status_model.h"
#include "app/utils/power_source.h"
#include "app/utils/with_severity.h"
#include "block_monitoring/src/interactor/models/block_monitoring_status_list_model.h"

#include <vector>

// The graded values of one reading, as the block diagram shows them.
struct BlockMonitoringModel
{
    WithSeverity<int> inputVoltage;
    WithSeverity<int> outputVoltage;
    WithSeverity<int> power;
    WithSeverity<int> frequency;
    WithSeverity<int> battery;
    WithSeverity<int> temperature;
    WithSeverity<PowerSource> powerSource;

    // Grades every slot of `status`. Readings carry no charge, so the battery
    // slot holds the reading's own (0 without one) until the state holder
    // puts the estimate in.
    static BlockMonitoringModel fromStatusModel(const StatusModel &status);

    BlockMonitoringModel copyWith(const WithSeverity<int> &battery) const;

    bool onBattery() const { return powerSource.value == PowerSource::battery; }

    // The six panel rows: input voltage, input frequency, output voltage,
    // output power, temperature, battery charge.
    std::vector<BlockMonitoringStatusListModel> toStatusList() const;

    bool operator==(const BlockMonitoringModel &) const = default;
};
