/*
 * Describes the fixed-length battery test: the base class holds the UPS link and the cancel, while
 * this type adds the start command, the label and the outcome events.
 */
#pragma once

#include "app/core/data/services/run_event/test_event.h"

// The 10-second battery test ("T").
class QuickTestEvent : public TestEvent
{
public:
    using TestEvent::TestEvent;

    QCoro::Task<void> call() override;
    QString description() const override { return QStringLiteral("Teste bateria (10s)"); }
    EventType success() const override { return EventType::quickTestSuccess; }
    EventType failed() const override { return EventType::quickTestFailed; }
    ScheduleEvent scheduleEvent() const override { return ScheduleEvent::quickTest; }
};
