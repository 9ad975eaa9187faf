#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"
#include "app/core/models/scheduled_task_list_model.h"

#include <QCoroTask>

#include <optional>

// Lists task rows. A filter with `like` selects the minutes tests, whatever
// its value; an events filter equal to a label that stands for several stored
// texts ("Bipe") selects all of them; other filters are plain conditions.
// Without `limit` every row comes back on one page.
class LoadScheduledTasksService
{
public:
    explicit LoadScheduledTasksService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    struct Options {
        QList<FilterQuery> filters;
        bool isAsc = false;
        std::optional<int> limit;
        QString orderBy = QStringLiteral("date_time");
        int page = 1;
        // See TablePageRequest: the filters' count from an earlier load, and
        // the shown page's keys.
        std::optional<int> knownTotal;
        std::optional<TablePageKeys> from;
    };

    QCoro::Task<ListResponseModel<ScheduledTaskListModel>> call(Options options);
    QCoro::Task<ListResponseModel<ScheduledTaskListModel>> call();

    static SqlCondition buildQuery(const QList<FilterQuery> &filters);

    SQLiteService &sqlite() const { return m_sqlite; }

private:
    SQLiteService &m_sqlite;
};
