#pragma once

#include "app/utils/alerts/alerts_builder.h"

// A channel's selection: the alerts not selected (left) and the selected
// ones (right), nine slots each; every category stands at its own slot in
// exactly one of them, a placeholder in the other. The operations keep
// that: an event for an empty slot or a slot that does not exist changes
// nothing and says so.
struct AlertColumns {
    AlertColumn nonSelectedAlerts;
    AlertColumn selectedAlerts;

    // All nine not selected, every sub-alert off.
    static AlertColumns defaults(const AlertsBuilder &builder = {});

    // Nine slots each, each category at its slot in exactly one column.
    bool isAligned() const;
    bool hasSelection() const;
    // A copy whose alerts can change without touching these.
    AlertColumns clone() const;

    // Moves the alert at `index` across: right when `select` (all its
    // sub-alerts on), left otherwise (its sub-alerts as they are).
    bool toggleAlert(int index, bool select);
    // Flips one sub-alert of the alert at `alertIndex` of the right column
    // (`inSelected`) or the left one.
    bool toggleSubAlert(bool inSelected, int alertIndex, int subAlertIndex);
    void selectAll(const AlertsBuilder &builder = {});
    void clearSelection(const AlertsBuilder &builder = {});

    static AlertColumn withoutPlaceholders(const AlertColumn &column);
};
