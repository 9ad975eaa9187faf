#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"
#include "app/core/models/status_model.h"
#include "app/core/models/table_page_request.h"

#include <QCoroTask>

#include <optional>

// One page of the status history, newest first by default.
class LoadStatusHistoryService
{
public:
    explicit LoadStatusHistoryService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<ListResponseModel<StatusModel>> call(QList<FilterQuery> filters, int rowsPerPage, int page,
                                                     bool isAsc = false,
                                                     std::optional<QString> orderBy = std::nullopt);
    // The same with a known count and the shown page's keys (see
    // TablePageRequest): page moves and sorts of one filter count once.
    QCoro::Task<ListResponseModel<StatusModel>> call(QList<FilterQuery> filters, TablePageRequest request);

private:
    SQLiteService &m_sqlite;
};
