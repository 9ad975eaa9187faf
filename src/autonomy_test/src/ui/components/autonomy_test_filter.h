#pragma once

#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/list_screen/filter_panel.h"
#include "autonomy_test/src/interactor/models/autonomy_test_filters.h"

#include <optional>

// "Teste": the 10-second test, every minutes test or the low-battery test.
class TestFilter : public SelectCore
{
    Q_OBJECT

public:
    TestFilter(const std::optional<QString> &current, std::function<void(const QString &)> onChosen,
               QWidget *parent = nullptr);

    static std::vector<SelectListModel> options();
};

// The autonomy-test list's filter panel: the range, then "Teste".
class AutonomyTestFilter : public FilterPanel<AutonomyTestFilters>
{
public:
    AutonomyTestFilter(AutonomyTestFilterMap initial, Apply apply);

    // The dialog to show.
    FilterCore *build();

    TestFilter *testFilter() const { return m_testFilter; }

    static FilterType testFilterType(const QString &value);

private:
    void chooseTest(const QString &value);

    QPointer<TestFilter> m_testFilter;
};
