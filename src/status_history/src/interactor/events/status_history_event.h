/*
 * Defines the requests that can be made of the status history: load a page, export, or take in a
 * new reading. Each is a small value object that takes over its arguments and carries them under a
 * common base.
 */
#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/status_model.h"
#include "app/utils/data_table_control.h"
#include "status_history/src/interactor/models/status_history_filters.h"

#include <QList>

#include <optional>

class StatusHistoryEvent
{
public:
    // Lets an event be destroyed through a base pointer and told apart by its dynamic type.
    virtual ~StatusHistoryEvent() = default;
};

// Load the page the control asks for; `filters` is the map to show with it.
class LoadStatusHistoryEvent : public StatusHistoryEvent
{
public:
    LoadStatusHistoryEvent(DataTableControl control, std::optional<StatusHistoryFilterMap> filters = std::nullopt)
        : control(std::move(control)), filters(std::move(filters))
    {
    }
    DataTableControl control;
    std::optional<StatusHistoryFilterMap> filters;
};

// Carries filter queries and a format but no table control, so it names no page.
class ExportStatusHistoryEvent : public StatusHistoryEvent
{
public:
    ExportStatusHistoryEvent(ExportType type, QList<FilterQuery> filters) : type(type), filters(std::move(filters)) {}
    ExportType type;
    QList<FilterQuery> filters;
};

// A reading the recording has just stored.
class UpdateStatusListEvent : public StatusHistoryEvent
{
public:
    // The reading is optional, so a handler has to test for it before use.
    explicit UpdateStatusListEvent(std::optional<StatusModel> status) : status(std::move(status)) {}
    std::optional<StatusModel> status;
};
