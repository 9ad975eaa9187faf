#pragma once

#include <QCoroTask>

class OberixMediator;

// A periodic job of the Oberix link. A reply code other than 1000 stops the
// link through the mediator.
class OberixScheduler
{
public:
    virtual ~OberixScheduler() = default;

    // Not owned; none while no mediator exists.
    virtual void setMediator(OberixMediator *mediator) = 0;
    // Re-arms the job when it is running.
    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
};
