/*
 * Turns the list screen's events into states. Loads and exports pass straight to a service, while
 * a deletion and its undo run in steps: rows change first, scheduled jobs follow, and the screen
 * is told last. A deletion rebuilds the tasks from the table's row maps before the rows go and
 * hands them out in its final state; the undo event carries tasks back to be stored under new ids.
 * Both finish their work on rows and jobs even when the list is closed meanwhile, and then emit
 * nothing more.
 */
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"

#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "scheduled_task_list/src/data/services/delete_scheduled_task_list_service.h"
#include "scheduled_task_list/src/data/services/export_scheduled_task_list_service.h"
#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service.h"

#include <QScopeGuard>

const QString ScheduledTaskListBloc::loadErrorMessage = QStringLiteral("Falha ao carregar dados.");
const QString ScheduledTaskListBloc::deleteErrorMessage = QStringLiteral("Erro ao deletar as tarefas selecionadas.");
const QString ScheduledTaskListBloc::undoErrorMessage = QStringLiteral("Erro ao recuperar os dados apagados.");
// taskOf reads this entry ahead of "date_time", whose shown text stops at the minute.
const QString ScheduledTaskListBloc::storedDateKey = QStringLiteral("stored_date_time");
// fetch compares the requested sort with these names, so a new sortable column has to be added
// here too.
const QStringList ScheduledTaskListBloc::sortColumns = {QStringLiteral("date_time"), QStringLiteral("events"),
                                                        QStringLiteral("frequency")};

ScheduledTaskListBloc::ScheduledTaskListBloc(Services services)
    : PagedListBloc(std::make_shared<const LoadingScheduledTaskListState>()), m_services(std::move(services))
{
    on<LoadScheduledTaskListEvent>(&ScheduledTaskListBloc::_loadScheduledTaskList);
    on<ExportScheduledTaskListEvent>(&ScheduledTaskListBloc::_exportScheduledTaskListEvent);
    on<DeleteScheduledTaskListEvent>(&ScheduledTaskListBloc::_deleteScheduledTaskList);
    on<UndoDeleteScheduledTaskListEvent>(&ScheduledTaskListBloc::_handleUndoDeleteScheduledTaskListEvent);
}

std::optional<TaskModel> ScheduledTaskListBloc::taskOf(const QVariantMap &row)
{
    // toInt gives 0 for unreadable text, so only the flag tells a real id 0 from a failure.
    bool isNumber = false;
    const int id = row.value(QStringLiteral("id")).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // The shown minute only when the row does not bring its stored date.
    QDateTime date = row.value(storedDateKey).toDateTime();
    // On this path a shown 14:30 comes back as 14:30:00.000, without the seconds the stored moment
    // may have had.
    if (!date.isValid())
        date = QDateTime::fromString(row.value(QStringLiteral("date_time")).toString(),
                                     QStringLiteral("dd/MM/yyyy HH:mm"));
    const std::optional<ScheduleEvent::Stored> stored =
        ScheduleEvent::fromStoredText(row.value(QStringLiteral("events")).toString());
    const std::optional<ScheduleFrequency> frequency =
        ScheduleFrequency::fromLabel(row.value(QStringLiteral("frequency")).toString());
    // One immediate or dateless task would make the restore service throw for the whole list, so
    // such a row is left out of the undo here.
    if (!date.isValid() || !stored || !frequency || *frequency == ScheduleFrequency::immediately)
        return std::nullopt;
    return TaskModel{id, stored->event, *frequency, date, stored->minutes};
}

QCoro::Task<ScheduledTaskListBloc::Page> ScheduledTaskListBloc::fetch(const DataTableControl &control,
                                                                      const TablePageRequest &request)
{
    // The local pointer keeps the service alive while this coroutine is suspended.
    const std::shared_ptr<LoadScheduledTasksService> load = m_services.load;
    LoadScheduledTasksService::Options options;
    options.filters = control.filters();
    options.isAsc = request.isAsc;
    options.limit = request.rowsPerPage;
    // Only a column of the table names the sort; anything else sorts as
    // when none was chosen.
    const std::optional<QString> &orderBy = control.orderBy();
    // A request for "frequency" is used as it is; one for "id", or none at all, sorts by
    // "date_time".
    options.orderBy = orderBy && sortColumns.contains(*orderBy) ? *orderBy : QStringLiteral("date_time");
    options.page = request.page;
    // No total or page keys of an earlier load: the table changes under
    // this holder (the task screens below this route add, replace and
    // delete rows; a run moves its task), so every load reads it as it is.
    QCoro::Task<Page> loading = load->call(std::move(options));
    co_return co_await loading;
}

ScheduledTaskListBloc::StatePtr ScheduledTaskListBloc::loadingState() const
{
    return std::make_shared<const LoadingScheduledTaskListState>();
}

ScheduledTaskListBloc::StatePtr ScheduledTaskListBloc::successState(const Page &page, const Filters &filters) const
{
    return std::make_shared<const SuccessScheduledTaskListState>(page, filters);
}

ScheduledTaskListBloc::StatePtr ScheduledTaskListBloc::errorState() const
{
    return std::make_shared<const ErrorScheduledTaskListState>(loadErrorMessage);
}

QCoro::Task<> ScheduledTaskListBloc::_loadScheduledTaskList(const LoadScheduledTaskListEvent &event)
{
    QCoro::Task<> loading = loadPage(event.control, event.filters);
    co_await loading;
}

QCoro::Task<> ScheduledTaskListBloc::_exportScheduledTaskListEvent(const ExportScheduledTaskListEvent &event)
{
    const std::shared_ptr<ExportScheduledTaskListService> exporter = m_services.exporter;
    QCoro::Task<void> exporting = exporter->call(event.type, event.filters);
    co_await exporting;
}

// Deletes the rows with a readable id, cancels their jobs and then emits one of three results. The
// tasks for the undo have to be gathered before the deletion, since they come from the event's
// rows and not from the database.
QCoro::Task<> ScheduledTaskListBloc::_deleteScheduledTaskList(const DeleteScheduledTaskListEvent &event)
{
    QList<int> ids;
    QList<TaskModel> deleted;
    for (const QVariantMap &row : event.rows) {
        bool isNumber = false;
        const int id = row.value(QStringLiteral("id")).toInt(&isNumber);
        if (!isNumber)
            continue;
        ids.append(id);
        // A row that names no task is still deleted; only the undo leaves it out.
        if (const std::optional<TaskModel> task = taskOf(row))
            deleted.append(*task);
    }
    // Leaving before the loading state is emitted matters: nothing would follow to replace it.
    if (ids.isEmpty() || m_deleting)
        co_return;
    // The handler holds the state holder alive until it ends, so the flag
    // is always cleared.
    m_deleting = true;
    // The guard also clears the flag on the early return after closing and when cancelTask throws.
    const auto endDeleting = qScopeGuard([this] { m_deleting = false; });
    emitState(loadingState());
    tableChanged();
    // This copy shares ownership of the services for all the awaits below.
    const Services services = m_services;
    // These two values tell the outcomes apart: not deleted, deleted but list not read, and
    // deleted with a fresh page.
    std::optional<Page> remaining;
    bool deletedRows = false;
    try {
        QCoro::Task<Page> deleting = services.remover->call(ids);
        remaining = co_await deleting;
        deletedRows = true;
    } catch (const TasksDeletedButNotReloaded &error) {
        deletedRows = true;
        qWarning("Tasks deleted, list not read: %s", error.what());
    } catch (const std::exception &error) {
        qWarning("Tasks not deleted: %s", error.what());
    } catch (...) {
        qWarning("Tasks not deleted");
    }
    if (deletedRows) {
        // Once more, in case a job was registered under an id meanwhile.
        for (const int id : std::as_const(ids)) {
            QCoro::Task<void> cancelling = services.tasks->cancelTask(id);
            co_await cancelling;
        }
    }
    // The check comes after the cancelling, so closing the list never leaves jobs behind for
    // deleted rows.
    if (isClosed())
        co_return;
    // The row count and the undo list can differ: of 3 rows with ids, one with an unreadable
    // frequency gives a count of 3 and 2 tasks to restore.
    if (!deletedRows)
        emitState(std::make_shared<const ErrorScheduledTaskListState>(deleteErrorMessage));
    else if (!remaining)
        emitState(std::make_shared<const ErrorScheduledTaskListState>(loadErrorMessage, deleted, ids.size()));
    else
        emitState(std::make_shared<const SuccessScheduledTaskListState>(*remaining, Filters{}, deleted, ids.size()));
}

// Stores the tasks, registers a job for each under its new id, then reads the list again. A failed
// restore ends early, as there are no rows for jobs to follow.
QCoro::Task<> ScheduledTaskListBloc::_handleUndoDeleteScheduledTaskListEvent(const UndoDeleteScheduledTaskListEvent &event)
{
    if (event.tasks.isEmpty())
        co_return;
    emitState(loadingState());
    tableChanged();
    const Services services = m_services;
    QList<TaskModel> restored;
    try {
        QCoro::Task<QList<TaskModel>> restoring = services.restorer->call(event.tasks);
        restored = co_await restoring;
    } catch (const std::exception &error) {
        qWarning("Deleted tasks not restored: %s", error.what());
        if (!isClosed())
            emitState(std::make_shared<const ErrorScheduledTaskListState>(undoErrorMessage));
        co_return;
    }
    // The rows are stored: their jobs follow, whether or not the list is
    // still shown.
    for (const TaskModel &task : std::as_const(restored)) {
        // Each task has its own try, so one that cannot be registered does not keep the rest from
        // getting their jobs.
        try {
            services.tasks->call(task, task.minutes);
        } catch (const std::exception &error) {
            qWarning("A restored task has no job: %s", error.what());
        }
    }
    std::optional<Page> all;
    try {
        // The list is read without the filters used before the undo, which is why the success
        // state below carries an empty filter map.
        QCoro::Task<Page> loading = services.load->call();
        all = co_await loading;
    } catch (const std::exception &error) {
        qWarning("List load failed: %s", error.what());
    }
    if (isClosed())
        co_return;
    // A failed read is reported as a load error, not as a failed undo, because the tasks are
    // already stored.
    if (all)
        emitState(std::make_shared<const SuccessScheduledTaskListState>(*all, Filters{}));
    else
        emitState(errorState());
}
