/*
 * Tells the outcome of a load as one of three sibling types, which the page tells apart with
 * dynamic_cast; the base carries no data of its own.
 */
#pragma once

#include "app/core/models/events_and_failures_model.h"
#include "app/core/models/list_response_model.h"
#include "events_and_failures/src/interactor/models/events_and_failures_filters.h"

#include <QString>

class EventsAndFailuresState
{
public:
    /* Makes the type polymorphic, which dynamic_cast from a base pointer needs. */
    virtual ~EventsAndFailuresState() = default;
};

class LoadingEventsAndFailuresState : public EventsAndFailuresState
{
};

class SuccessEventsAndFailuresState : public EventsAndFailuresState
{
public:
    /* The filters travel with the page they produced, so the chips drawn from them match the rows. */
    SuccessEventsAndFailuresState(ListResponseModel<EventsAndFailuresModel> page, EventsAndFailuresFilterMap filters)
        : page(std::move(page)), filters(std::move(filters))
    {
    }
    ListResponseModel<EventsAndFailuresModel> page;
    EventsAndFailuresFilterMap filters;
};

class ErrorEventsAndFailuresState : public EventsAndFailuresState
{
public:
    explicit ErrorEventsAndFailuresState(QString message) : message(std::move(message)) {}
    QString message;
};
