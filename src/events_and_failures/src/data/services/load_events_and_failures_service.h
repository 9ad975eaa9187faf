#pragma once

#include "app/core/models/events_and_failures_model.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"
#include "app/core/models/table_page_request.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// One page of the events and failures log.
class LoadEventsAndFailuresService
{
public:
    virtual ~LoadEventsAndFailuresService() = default;

    // Rows by `orderBy` (then id) in the direction asked. Database failures
    // are thrown.
    QCoro::Task<ListResponseModel<EventsAndFailuresModel>> load(QList<FilterQuery> filters, int rowsPerPage, int page,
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
    virtual QCoro::Task<ListResponseModel<EventsAndFailuresModel>> load(QList<FilterQuery> filters,
                                                                        TablePageRequest request) = 0;
};
