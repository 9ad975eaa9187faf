#pragma once

#include "app/utils/event_type.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The nine kinds of alert a user can choose for a notification channel. The
// order is the order of the column slots and of everything stored.
enum class AlertCategory : int {
    powerGrid,
    shutdown,
    battery,
    quickTest,
    test,
    lowBatteryTest,
    changeBatteryWarning,
    temperature,
    blockedEvent,
};

namespace AlertCategories {
inline constexpr int count = 9;

// Every category, in slot order.
const QList<AlertCategory> &values();
AlertCategory at(int slot);
int slotOf(AlertCategory category);
// The value name, which is also the alert's key ("powerGrid").
QString name(AlertCategory category);
std::optional<AlertCategory> fromName(const QString &name);
// The card title ("Rede elétrica").
QString title(AlertCategory category);
// The event types the category stands for, in sub-alert order (one for the
// three categories without sub-alerts).
QList<EventType> eventTypes(AlertCategory category);
// The sub-alert texts; empty for the three categories that are one event.
QStringList subAlertTitles(AlertCategory category);
} // namespace AlertCategories
