#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/autonomy_test_model.h"
#include "app/core/models/filter_query.h"
#include "app/utils/data_table_control.h"
#include "autonomy_test/src/interactor/models/autonomy_test_filters.h"

#include <QList>

#include <optional>

class AutonomyTestEvent
{
public:
    virtual ~AutonomyTestEvent() = default;
};

// Load the page the control asks for; `filters` is the map to show with it.
class LoadAutonomyTestEvent : public AutonomyTestEvent
{
public:
    LoadAutonomyTestEvent(DataTableControl control, std::optional<AutonomyTestFilterMap> filters = std::nullopt)
        : control(std::move(control)), filters(std::move(filters))
    {
    }
    DataTableControl control;
    std::optional<AutonomyTestFilterMap> filters;
};

class ExportAutonomyTestEvent : public AutonomyTestEvent
{
public:
    ExportAutonomyTestEvent(ExportType type, QList<FilterQuery> filters) : type(type), filters(std::move(filters)) {}
    ExportType type;
    QList<FilterQuery> filters;
};

// "Apagar testes": ask before deleting.
class PresentPreventivePopupEvent : public AutonomyTestEvent
{
};

// "Apagar" in that dialog: every stored test goes.
class DeleteTestsEvent : public AutonomyTestEvent
{
};

// A test result the core has just stored.
class UpdateAutonomyTestsEvent : public AutonomyTestEvent
{
public:
    explicit UpdateAutonomyTestsEvent(AutonomyTestModel test) : test(std::move(test)) {}
    AutonomyTestModel test;
};
