/*
 * Adds the test choice to the filter dialog and writes the selection into the panel's filter map.
 * A choice goes from the select to `chooseTest`, which replaces the map entry and then refreshes
 * the select's label.
 */
#include "autonomy_test/src/ui/components/autonomy_test_filter.h"

#include "app/core/ui/list_screen/filter_select_row.h"

TestFilter::TestFilter(const std::optional<QString> &current, std::function<void(const QString &)> onChosen,
                       QWidget *parent)
    : SelectCore({.items = options(),
                  .onChanged =
                      [onChosen](const QVariant &value) {
                          // Only a value found among the options is passed on, so an empty or
                          // unknown one leaves the filter as it was.
                          if (onChosen && SelectListModel::findByValue(options(), value))
                              onChosen(value.toString());
                      },
                  .label = QStringLiteral("Teste"),
                  .enabled = true,
                  .width = 344,
                  .selectedLabel = current ? SelectListModel::findByValue(options(), *current) : std::nullopt},
                 parent)
{
    setObjectName(QStringLiteral("testFilter"));
}

std::vector<SelectListModel> TestFilter::options()
{
    // Each entry is a label and its value. Two values are the stored test names; "minutes" must
    // stay equal to AutonomyTestQueryBuilder::minutesValue(), or the query would compare it as a
    // name.
    return {{QStringLiteral("Teste bateria (10s)"), QStringLiteral("Teste bateria (10s)")},
            {QStringLiteral("Teste bateria (minutos)"), QStringLiteral("minutes")},
            {QStringLiteral("Teste bateria (autonomia baixa)"), QStringLiteral("Teste bateria (autonomia baixa)")}};
}

AutonomyTestFilter::AutonomyTestFilter(AutonomyTestFilterMap initial, Apply apply)
    : FilterPanel(std::move(initial), autonomyTestRangeSlots, std::move(apply))
{
}

FilterCore *AutonomyTestFilter::build()
{
    auto *row = new FilterSelectRow;
    row->setObjectName(QStringLiteral("autonomyTestFilterRow"));
    std::optional<QString> current;
    // The map holds the option's value, not its label, so the select looks the label up again.
    if (m_map.contains(AutonomyTestFilters::test))
        current = m_map.value(AutonomyTestFilters::test).value.toString();
    m_testFilter = new TestFilter(current, [this](const QString &value) { chooseTest(value); }, row);
    row->add(m_testFilter);
    return dialog(row);
}

void AutonomyTestFilter::chooseTest(const QString &value)
{
    m_map.insert(AutonomyTestFilters::test, testFilterType(value));
    // The select is missing before `build` has run and after its dialog is destroyed; the map is
    // updated in either case.
    if (m_testFilter) {
        SelectCore::Props p = m_testFilter->props();
        p.selectedLabel = SelectListModel::findByValue(TestFilter::options(), value);
        m_testFilter->setProps(std::move(p));
    }
}

FilterType AutonomyTestFilter::testFilterType(const QString &value)
{
    // For "minutes" the equality given here has no effect, because the query builder puts its own
    // condition in its place.
    return FilterType(QStringLiteral("Teste"), QStringLiteral("test_performed"), SqlOperator::equal, value);
}
