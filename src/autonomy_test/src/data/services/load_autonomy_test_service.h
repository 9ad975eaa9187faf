#pragma once

#include "app/core/models/autonomy_test_model.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"
#include "app/core/models/table_page_request.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// One page of the autonomy tests.
class LoadAutonomyTestService
{
public:
    virtual ~LoadAutonomyTestService() = default;

    // Rows by `orderBy` (then id) in the direction asked. Database failures
    // are thrown.
    QCoro::Task<ListResponseModel<AutonomyTestModel>> load(QList<FilterQuery> filters, int rowsPerPage, int page,
                                                           bool isAsc = false,
                                                           QString orderBy = QStringLiteral("created_at"))
    {
        TablePageRequest request;
        request.rowsPerPage = rowsPerPage;
        request.page = page;
        request.isAsc = isAsc;
        request.orderBy = std::move(orderBy);
        return load(std::move(filters), std::move(request));
    }

    // The same with a known count and the shown page's keys (see
    // TablePageRequest): page moves and sorts of one filter count once.
    virtual QCoro::Task<ListResponseModel<AutonomyTestModel>> load(QList<FilterQuery> filters,
                                                                   TablePageRequest request) = 0;
};
