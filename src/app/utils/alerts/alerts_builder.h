#pragma once

#include "app/utils/alerts/base_alert.h"

// Builds alerts of the catalogue; holds no state.
class AlertsBuilder
{
public:
    // The nine alerts in slot order, every sub-alert set to `enabled`.
    AlertColumn skeleton(bool enabled = false) const;
    // Nine placeholders.
    AlertColumn placeholder() const;
    // One alert per category, the i-th built with the i-th flag list.
    // Throws std::out_of_range when a list is shorter than its sub-alerts.
    AlertColumn build(const QList<AlertCategory> &categories, const QList<QList<bool>> &flags) const;

private:
    AlertPtr _buildAlert(AlertCategory category, const QList<bool> &flags) const;
    QList<SubAlertModel> _buildSubAlertList(AlertCategory category, const QList<bool> &flags) const;
};
