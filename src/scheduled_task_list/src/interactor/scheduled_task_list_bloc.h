#pragma once

#include "app/utils/list_screen/paged_list_bloc.h"
#include "scheduled_task_list/src/interactor/events/scheduled_task_list_event.h"
#include "scheduled_task_list/src/interactor/states/scheduled_task_list_state.h"

#include <QStringList>

#include <memory>

class DeleteScheduledTaskListService;
class ExportScheduledTaskListService;
class LoadScheduledTasksService;
class RestoreScheduledTasksService;
class ScheduleTasksService;

// The task list's state holder: pages, filters and exports of
// scheduled_tasks, the deletion of selected tasks with their jobs, and the
// undo that stores them again and registers their jobs.
class ScheduledTaskListBloc
    : public PagedListBloc<ScheduledTaskListEvent, ScheduledTaskListState, ScheduledTaskListModel,
                           ScheduledTasksFilters>
{
public:
    static const QString loadErrorMessage;
    static const QString deleteErrorMessage;
    static const QString undoErrorMessage;
    // The columns a page may be sorted on (the table's own).
    static const QStringList sortColumns;
    // The row entry that holds the stored date-time, to the millisecond.
    static const QString storedDateKey;

    struct Services {
        std::shared_ptr<LoadScheduledTasksService> load;
        std::shared_ptr<ExportScheduledTaskListService> exporter;
        std::shared_ptr<DeleteScheduledTaskListService> remover;
        std::shared_ptr<RestoreScheduledTasksService> restorer;
        std::shared_ptr<ScheduleTasksService> tasks;
    };

    explicit ScheduledTaskListBloc(Services services);

    // The task a selected row stands for, as the undo stores it again; none
    // when its id, date, action or frequency cannot be read.
    static std::optional<TaskModel> taskOf(const QVariantMap &row);

protected:
    QCoro::Task<Page> fetch(const DataTableControl &control, const TablePageRequest &request) override;
    StatePtr loadingState() const override;
    StatePtr successState(const Page &page, const Filters &filters) const override;
    StatePtr errorState() const override;

private:
    QCoro::Task<> _loadScheduledTaskList(const LoadScheduledTaskListEvent &event);
    QCoro::Task<> _exportScheduledTaskListEvent(const ExportScheduledTaskListEvent &event);
    QCoro::Task<> _deleteScheduledTaskList(const DeleteScheduledTaskListEvent &event);
    QCoro::Task<> _handleUndoDeleteScheduledTaskListEvent(const UndoDeleteScheduledTaskListEvent &event);

    Services m_services;
    // A delete is running: a second press would delete nothing and
    // announce the deletion once more.
    bool m_deleting = false;
};
