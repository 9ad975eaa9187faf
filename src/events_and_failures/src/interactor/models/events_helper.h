#pragma once

#include "app/core/ui/controls/select_list_model.h"
#include "app/utils/event_platform.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The event kinds of the log's event select: each with its name (the value
// the filter map keeps), its text (what event_description holds and the
// select shows), its alert options and where it is offered.
class EventsHelper
{
public:
    enum Value {
        realTime,
        quickTest,
        minutesTest,
        lowBatteryTest,
        shutdownPC,
        shutdownPCAndUPS,
        shutdownPCAndRestartUPS,
        shutdownUPS,
        restartUPS,
        shutdown,
        beep,
    };

    EventsHelper(Value value) : m_value(value) {}

    Value value() const { return m_value; }
    QString name() const;
    QString text() const;
    EventPlatform platform() const;
    // Label and value alike: the alert text.
    std::vector<SelectListModel> alerts() const;

    // Every value, in declared order.
    static const QList<EventsHelper> &values();
    // The values this system offers (all and noMacOS), in order: the
    // select's items, label the text and value the name.
    static std::vector<SelectListModel> options();
    static std::optional<EventsHelper> byName(const QString &name);

    bool operator==(const EventsHelper &other) const { return m_value == other.m_value; }

private:
    Value m_value;
};
