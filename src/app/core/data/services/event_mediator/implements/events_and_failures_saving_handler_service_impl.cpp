#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"

#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"

QCoro::Task<void> EventsAndFailuresSavingHandlerServiceImpl::save(QString eventDescription, QString alertDescription,
                                                                  bool isFailure)
{
    EventsAndFailuresModel row;
    row.eventDescription = std::move(eventDescription);
    row.alertDescription = std::move(alertDescription);
    row.isFailure = isFailure;
    auto inserting = m_insert.call(std::move(row));
    co_await inserting;
}
