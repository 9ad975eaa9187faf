#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/task_model.h"
#include "app/utils/data_table_control.h"
#include "scheduled_task_list/src/interactor/models/scheduled_tasks_filters.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class ScheduledTaskListEvent
{
public:
    virtual ~ScheduledTaskListEvent() = default;
};

// Load the page the control asks for; `filters` is the map to show with it.
class LoadScheduledTaskListEvent : public ScheduledTaskListEvent
{
public:
    explicit LoadScheduledTaskListEvent(DataTableControl control,
                                        std::optional<ScheduledTasksFilterMap> filters = std::nullopt)
        : control(std::move(control)), filters(std::move(filters))
    {
    }
    DataTableControl control;
    std::optional<ScheduledTasksFilterMap> filters;
};

class ExportScheduledTaskListEvent : public ScheduledTaskListEvent
{
public:
    ExportScheduledTaskListEvent(ExportType type, QList<FilterQuery> filters) : type(type), filters(std::move(filters))
    {
    }
    ExportType type;
    QList<FilterQuery> filters;
};

// Delete the selected rows (the table's row maps: "id", "date_time",
// "events", "frequency" as shown).
class DeleteScheduledTaskListEvent : public ScheduledTaskListEvent
{
public:
    explicit DeleteScheduledTaskListEvent(QList<QVariantMap> rows) : rows(std::move(rows)) {}
    QList<QVariantMap> rows;
};

// Store the tasks of the last deletion again.
class UndoDeleteScheduledTaskListEvent : public ScheduledTaskListEvent
{
public:
    explicit UndoDeleteScheduledTaskListEvent(QList<TaskModel> tasks) : tasks(std::move(tasks)) {}
    QList<TaskModel> tasks;
};
