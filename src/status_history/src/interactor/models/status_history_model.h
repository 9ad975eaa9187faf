#pragma once

#include "app/core/models/status_model.h"
#include "app/utils/with_severity.h"

#include <QString>
#include <QVariantMap>

// One status-history row as the table shows it: every value as text with
// its grade ("215 VAC", "60 Hz", "25 °C", "45%").
struct StatusHistoryModel {
    WithSeverity<QString> id;
    WithSeverity<QString> createdAt;
    WithSeverity<QString> inputVoltage;
    WithSeverity<QString> outputVoltage;
    WithSeverity<QString> power;
    WithSeverity<QString> frequency;
    WithSeverity<QString> batteryCharge;
    WithSeverity<QString> temperature;

    // Grades by the reading's own severity rules. A reading without a charge
    // shows an empty, ungraded charge.
    static StatusHistoryModel fromStatusModel(const StatusModel &status);

    bool operator==(const StatusHistoryModel &) const = default;
};
