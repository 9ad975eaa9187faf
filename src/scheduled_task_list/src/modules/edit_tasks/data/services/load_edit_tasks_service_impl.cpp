/*
 * Reads one scheduled task by id and turns its row into a state for the edit screen: success with
 * the task, or an error whose text gives the reason. A failed read, a missing row and an
 * unreadable value each have their own reason, so callers get a state where the database throws.
 */
#include "scheduled_task_list/src/modules/edit_tasks/data/services/load_edit_tasks_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/utils/local_date_time_text.h"

using namespace EditTasks;

QCoro::Task<std::shared_ptr<const EditTasksState>> LoadEditTasksServiceImpl::load(int id)
{
    auto failed = [](const QString &reason) -> std::shared_ptr<const EditTasksState> {
        return std::make_shared<ErrorLoadEditTasksState>(errorPrefix + reason);
    };
    QList<SqlRow> rows;
    try {
        const SqlStatement find = ScheduledTaskListSqlUtils::findById(id);
        auto database = co_await m_sqlite.openDatabase();
        auto reading = database->query(find.sql, find.args);
        rows = co_await reading;
    } catch (const std::exception &) {
        co_return failed(QStringLiteral("falha na leitura do banco de dados"));
    }
    if (rows.isEmpty())
        co_return failed(QStringLiteral("tarefa não encontrada"));
    const SqlRow &row = rows.first();
    // "Bipe (desativar)" reads back as disabling; plain "Bipe" as enabling.
    const std::optional<ScheduleEvent::Stored> stored =
        ScheduleEvent::fromStoredText(row.value(QStringLiteral("events")).toString());
    const std::optional<ScheduleFrequency> frequency =
        ScheduleFrequency::fromLabel(row.value(QStringLiteral("frequency")).toString());
    std::optional<QDateTime> date = LocalDateTimeText::parse(row.value(QStringLiteral("date_time")).toString());
    // The date used is the one read makes from date_time and month_day together, not date_time
    // alone.
    if (date)
        date = ScheduledTaskDate::read(*date, row.value(QStringLiteral("month_day")));
    // The order of these checks decides which reason is shown: a row with both an unknown event
    // and a bad date reports the event.
    if (!stored)
        co_return failed(QStringLiteral("evento desconhecido"));
    // An immediate task is refused here because EditTasksBloc would not accept it when saving
    // either.
    if (!frequency || *frequency == ScheduleFrequency::immediately)
        co_return failed(QStringLiteral("frequência desconhecida"));
    if (!date)
        co_return failed(QStringLiteral("data inválida"));
    co_return std::make_shared<SuccessLoadEditTasksState>(
        TaskModel{int(row.value(QStringLiteral("id")).toLongLong()), stored->event, *frequency, *date, stored->minutes});
}
