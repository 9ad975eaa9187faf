#pragma once

#include "app/core/models/autonomy_test_model.h"
#include "app/core/models/list_response_model.h"
#include "autonomy_test/src/interactor/models/autonomy_test_filters.h"

#include <QString>

class AutonomyTestState
{
public:
    virtual ~AutonomyTestState() = default;
};

class LoadingAutonomyTestState : public AutonomyTestState
{
};

class SuccessAutonomyTestState : public AutonomyTestState
{
public:
    SuccessAutonomyTestState(ListResponseModel<AutonomyTestModel> page, AutonomyTestFilterMap filters)
        : page(std::move(page)), filters(std::move(filters))
    {
    }
    ListResponseModel<AutonomyTestModel> page;
    AutonomyTestFilterMap filters;
};

// A failed load (shown in place of the table and as a toast) or a failed or
// empty deletion (a toast over the table).
class ErrorAutonomyTestState : public AutonomyTestState
{
public:
    explicit ErrorAutonomyTestState(QString message) : message(std::move(message)) {}
    QString message;
};

// The confirmation before every test is deleted.
class PreventivePopupState : public AutonomyTestState
{
};
