/*
 * Turns filters into one SQL condition and loads the page of task rows that meets it. The
 * argumentless call() takes the default Options and goes the same way as any other load. The
 * condition is complete before the database is opened, and its values travel beside the SQL text
 * as bound arguments.
 */
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"

#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/utils/schedule_event.h"

namespace {

// "Teste bateria (" + one or more digits + "m)".
const char minutesTestCondition[] =
    "events GLOB 'Teste bateria (*m)' AND length(events) > 17 "
    "AND substr(events, 16, length(events) - 17) NOT GLOB '*[^0-9]*'";

} // namespace

SqlCondition LoadScheduledTasksService::buildQuery(const QList<FilterQuery> &filters)
{
    SqlCondition condition;
    for (const FilterQuery &filter : filters) {
        if (filter.op == SqlOperator::like) {
            // The text before the digits has 15 characters and "m)" has 2. "Teste bateria (10m)"
            // is 19 long, so substr takes 19 - 17 = 2 characters from the 16th, "10"; "Teste
            // bateria (m)" is 17 long and fails the length test.
            condition.add(QString::fromLatin1(minutesTestCondition));
            continue;
        }
        if (filter.column == QLatin1String("events") && filter.op == SqlOperator::equal
            && filter.value.typeId() == QMetaType::QString) {
            const QStringList texts = ScheduleEvent::storedTextsForLabel(filter.value.toString());
            // A label with one stored text or none falls through to the plain condition below.
            if (texts.size() > 1) {
                QStringList marks;
                QVariantList args;
                for (const QString &text : texts) {
                    marks.append(QStringLiteral("?"));
                    args.append(text);
                }
                // Three texts give "events IN (?, ?, ?)", with the arguments in the order of the
                // marks.
                condition.add(QStringLiteral("events IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'), args);
                continue;
            }
        }
        ScheduledTaskListSqlUtils::table().addPlainCondition(condition, filter);
    }
    return condition;
}

QCoro::Task<ListResponseModel<ScheduledTaskListModel>> LoadScheduledTasksService::call(Options options)
{
    const SqlCondition condition = buildQuery(options.filters);
    auto database = co_await m_sqlite.openDatabase();
    TablePageRequest request;
    request.rowsPerPage = options.limit;
    request.page = options.page;
    request.isAsc = options.isAsc;
    request.orderBy = options.orderBy;
    request.knownTotal = options.knownTotal;
    request.from = options.from;
    auto loading = ScheduledTaskListSqlUtils::table().load<ScheduledTaskListModel>(
        *database, condition, std::move(request), [](const SqlRow &row) { return ScheduledTaskListModel::fromSQLite(row); });
    co_return co_await loading;
}

QCoro::Task<ListResponseModel<ScheduledTaskListModel>> LoadScheduledTasksService::call()
{
    return call(Options{});
}
