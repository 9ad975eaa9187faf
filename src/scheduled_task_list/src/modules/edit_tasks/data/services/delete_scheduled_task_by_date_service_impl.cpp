/*
 * Saves an edited task in place of other tasks stored at its date. One transaction confirms that
 * the edited row exists, deletes the others and updates the row. The deleted ids are returned so
 * that the caller can cancel their jobs; an empty list means no other row held the date, and no
 * value means nothing was changed.
 */
#include "scheduled_task_list/src/modules/edit_tasks/data/services/delete_scheduled_task_by_date_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/data/utils/sql_connection.h"

#include <stdexcept>

QCoro::Task<std::optional<QList<int>>> DeleteScheduledTaskByDateServiceImpl::call(TaskModel task,
                                                                                  std::optional<int> minutes)
{
    if (!task.id || !task.date)
        co_return std::nullopt;
    const int id = *task.id;
    // Minutes passed by the caller win over the task's own.
    const QString events = task.event.storedText(minutes ? minutes : task.minutes);
    const QDateTime taskDate = *task.date;
    const ScheduleFrequency frequency = task.frequency;
    auto database = co_await m_sqlite.openDatabase();
    auto replacing = database->transaction(
        [id, taskDate, events, frequency](SqlExecutor &sql) -> std::optional<QList<int>> {
        // Nothing changes when the edited row is gone.
        if (sql.query(QStringLiteral("SELECT id FROM scheduled_tasks WHERE id = ?"), {id}).isEmpty())
            return std::nullopt;
        const ScheduledTaskDate stored = ScheduledTaskDate::of(taskDate, frequency, sql.schemaVersion());
        // The lookup compares text, so the date needs the column's own format.
        const QString date = SQLConnection::convertToSQLiteDateFormat(stored.dateText);
        QList<int> others;
        // If rows 4 and 9 share the date and 4 is being edited, only 9 is collected.
        for (const SqlRow &row : sql.query(
                 QStringLiteral("SELECT id FROM scheduled_tasks WHERE date_time = ? AND id <> ?"), {date, id}))
            others.append(int(row.value(QStringLiteral("id")).toLongLong()));
        // The others go before the update, so the date is free when the edited row takes it.
        if (!others.isEmpty()) {
            const SqlStatement remove = ScheduledTaskListSqlUtils::remove(others);
            sql.update(remove.sql, remove.args);
        }
        const SqlStatement update = ScheduledTaskListSqlUtils::update(id, stored, events, frequency.label());
        // Anything but exactly the edited row rolls the deletion back.
        if (sql.update(update.sql, update.args) != 1)
            throw std::runtime_error("the edited task's row did not change");
        return others;
    });
    co_return co_await replacing;
}
