/*
 * The states the page can be given: loading, a loaded page, or an error. The page tells them apart
 * by dynamic_cast, which works because the base has a virtual destructor.
 */
#pragma once

#include "app/core/models/list_response_model.h"
#include "app/core/models/status_model.h"
#include "status_history/src/interactor/models/status_history_filters.h"

class StatusHistoryState
{
public:
    virtual ~StatusHistoryState() = default;
};

class LoadingStatusHistoryState : public StatusHistoryState
{
};

class SuccessStatusHistoryState : public StatusHistoryState
{
public:
    /* The filters travel with the page they were loaded for, so the chips are built from the same
       state as the rows. */
    SuccessStatusHistoryState(ListResponseModel<StatusModel> page, StatusHistoryFilterMap filters)
        : page(std::move(page)), filters(std::move(filters))
    {
    }
    ListResponseModel<StatusModel> page;
    StatusHistoryFilterMap filters;
};

class ErrorStatusHistoryState : public StatusHistoryState
{
};
