#pragma once

#include "app/core/data/services/run_event/base_event.h"
#include "app/utils/event_type.h"
#include "app/utils/schedule_event.h"

class UpsSerialService;

// A battery test run by the UPS itself; cancelled with "CT".
class TestEvent : public BaseEvent
{
public:
    explicit TestEvent(UpsSerialService &ups) : m_ups(ups) {}

    QCoro::Task<void> cancel() override;

    virtual EventType success() const = 0;
    virtual EventType failed() const = 0;
    virtual ScheduleEvent scheduleEvent() const = 0;

protected:
    UpsSerialService &m_ups;
};
