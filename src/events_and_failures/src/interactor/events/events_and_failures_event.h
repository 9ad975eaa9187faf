/*
 * Defines the messages that drive the log's bloc: load a page, export, or show a newly stored row.
 * Each event owns its data by value, so it does not depend on the sender's objects while it is
 * handled; the bloc picks the handler by event type.
 */
#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/events_and_failures_model.h"
#include "app/core/models/filter_query.h"
#include "app/utils/data_table_control.h"
#include "events_and_failures/src/interactor/models/events_and_failures_filters.h"

#include <QList>

#include <optional>

class EventsAndFailuresEvent
{
public:
    virtual ~EventsAndFailuresEvent() = default;
};

// Load the page the control asks for; `filters` is the map to show with it.
class LoadEventsAndFailuresEvent : public EventsAndFailuresEvent
{
public:
    LoadEventsAndFailuresEvent(DataTableControl control, std::optional<EventsAndFailuresFilterMap> filters = std::nullopt)
        : control(std::move(control)), filters(std::move(filters))
    {
    }
    DataTableControl control;
    // Empty when the sender passes no map, which is different from passing a map without filters.
    std::optional<EventsAndFailuresFilterMap> filters;
};

class ExportEventsAndFailuresEvent : public EventsAndFailuresEvent
{
public:
    // The inner names are the parameters, so the argument is moved into the member of the same
    // name.
    ExportEventsAndFailuresEvent(ExportType type, QList<FilterQuery> filters) : type(type), filters(std::move(filters)) {}
    ExportType type;
    QList<FilterQuery> filters;
};

// A row the core has just stored.
class UpdateEventsAndFailuresEvent : public EventsAndFailuresEvent
{
public:
    explicit UpdateEventsAndFailuresEvent(EventsAndFailuresModel row) : row(std::move(row)) {}
    EventsAndFailuresModel row;
};
