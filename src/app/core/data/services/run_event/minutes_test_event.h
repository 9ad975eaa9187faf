#pragma once

#include "app/core/data/services/run_event/test_event.h"

// The battery test of a given number of minutes ("T" and two digits).
class MinutesTestEvent : public TestEvent
{
public:
    using TestEvent::TestEvent;

    // Set by the caller right before the run; kept until set again.
    int minutes = 1;

    // Minutes outside 1..99 throw ArgumentError before anything is sent.
    QCoro::Task<void> call() override;
    QString description() const override { return describe(minutes); }
    EventType success() const override { return EventType::testSuccess; }
    EventType failed() const override { return EventType::testFailed; }
    ScheduleEvent scheduleEvent() const override { return ScheduleEvent::minutesTest; }

    static QString describe(int minutes) { return QStringLiteral("Teste bateria (%1m)").arg(minutes); }
};
