#pragma once

#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"

class AddEventsAndFailuresToDatabaseService;

// Writes each outcome record through the events_and_failures inserter.
class EventsAndFailuresSavingHandlerServiceImpl : public EventsAndFailuresSavingHandlerService
{
public:
    explicit EventsAndFailuresSavingHandlerServiceImpl(AddEventsAndFailuresToDatabaseService &insert)
        : m_insert(insert)
    {
    }

    QCoro::Task<void> save(QString eventDescription, QString alertDescription, bool isFailure) override;

private:
    AddEventsAndFailuresToDatabaseService &m_insert;
};
