#pragma once

#include "app/core/data/services/run_event/test_event.h"

// The battery test that runs until the battery is low ("TL").
class LowBatteryTestEvent : public TestEvent
{
public:
    using TestEvent::TestEvent;

    QCoro::Task<void> call() override;
    QString description() const override { return QStringLiteral("Teste bateria (autonomia baixa)"); }
    EventType success() const override { return EventType::lowBatteryTestSuccess; }
    EventType failed() const override { return EventType::lowBatteryTestFailed; }
    ScheduleEvent scheduleEvent() const override { return ScheduleEvent::lowBatteryTest; }
};
