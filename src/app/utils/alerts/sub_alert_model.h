#pragma once

#include "app/utils/event_type.h"

#include <QString>

// One switchable line of an alert card: the event it stands for and whether
// it is on.
struct SubAlertModel {
    QString title;
    EventType eventType;
    bool enabled = false;

    bool operator==(const SubAlertModel &other) const = default;
};
