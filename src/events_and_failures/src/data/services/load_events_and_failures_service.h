#pragma once

#include "app/core/models/events_and_failures_model.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// One page of the events and failures log.
class LoadEventsAndFailuresService
{
public:
    virtual ~LoadEventsAndFailuresService() = default;

    // Rows by `orderBy` (then id) in the direction asked; `knownCount`, when
    // given, is the filters' total from an earlier count. Database failures
    // are thrown.
    virtual QCoro::Task<ListResponseModel<EventsAndFailuresModel>>
    load(QList<FilterQuery> filters, int rowsPerPage, int page, bool isAsc = false,
         QString orderBy = QStringLiteral("created_at"), std::optional<int> knownCount = std::nullopt) = 0;
};
