#pragma once

#include "app/utils/severity.h"

#include <QString>

// One row of the diagram's status panel: an icon, a label and a graded value
// with its unit.
struct BlockMonitoringStatusListModel
{
    int value = 0;
    QString label;
    Severity severity = Severity::none;
    QString iconPath;
    QString unit;

    // The value as the row shows it: "220 V", "45%".
    QString valueText() const { return QString::number(value) + unit; }

    bool operator==(const BlockMonitoringStatusListModel &) const = default;
};
