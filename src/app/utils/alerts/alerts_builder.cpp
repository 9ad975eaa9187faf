/*
 * Turns catalogue rows and flag lists into alert objects. skeleton() and build() go category by
 * category through _buildAlert(), which first makes the sub-alert list and then picks the class
 * for the category. A flag list that is too short throws before the column is returned, so a
 * caller never gets a partly built one.
 */
#include "app/utils/alerts/alerts_builder.h"

#include "app/utils/alerts/alert_decorators.h"

#include <stdexcept>

AlertColumn AlertsBuilder::skeleton(bool enabled) const
{
    AlertColumn column;
    // One flag per sub-alert title: six for powerGrid, none for temperature.
    for (AlertCategory category : AlertCategories::values())
        column.append(_buildAlert(category, QList<bool>(AlertCategories::subAlertTitles(category).size(), enabled)));
    return column;
}

AlertColumn AlertsBuilder::placeholder() const
{
    AlertColumn column;
    // A separate object for each slot, not one shared nine times.
    for (int i = 0; i < AlertCategories::count; ++i)
        column.append(std::make_shared<PlaceholderAlert>());
    return column;
}

AlertColumn AlertsBuilder::build(const QList<AlertCategory> &categories, const QList<QList<bool>> &flags) const
{
    // Surplus flag lists are ignored. The result follows the order and number of categories, so it
    // has the nine slots of a column only if the caller passes all nine in slot order.
    if (flags.size() < categories.size())
        throw std::out_of_range("fewer flag lists than categories");
    AlertColumn column;
    for (qsizetype i = 0; i < categories.size(); ++i)
        column.append(_buildAlert(categories.at(i), flags.at(i)));
    return column;
}

AlertPtr AlertsBuilder::_buildAlert(AlertCategory category, const QList<bool> &flags) const
{
    QList<SubAlertModel> subAlerts = _buildSubAlertList(category, flags);
    switch (category) {
    case AlertCategory::powerGrid:
        return std::make_shared<PowerGridAlerts>(std::move(subAlerts));
    case AlertCategory::shutdown:
        return std::make_shared<ShutdownAlerts>(std::move(subAlerts));
    case AlertCategory::battery:
        return std::make_shared<BatteryAlerts>(std::move(subAlerts));
    case AlertCategory::quickTest:
        return std::make_shared<QuickTestAlerts>(std::move(subAlerts));
    case AlertCategory::test:
        return std::make_shared<TestAlerts>(std::move(subAlerts));
    case AlertCategory::lowBatteryTest:
        return std::make_shared<LowBatteryTestAlerts>(std::move(subAlerts));
    case AlertCategory::changeBatteryWarning:
        return std::make_shared<ChangeBatteryWarningAlert>(std::move(subAlerts));
    case AlertCategory::temperature:
        return std::make_shared<TemperatureAlert>(std::move(subAlerts));
    case AlertCategory::blockedEvent:
        return std::make_shared<BlockedEventAlert>(std::move(subAlerts));
    }
    // Reached only by a value that is no enumerator; a new category needs its own case above.
    throw std::out_of_range("unknown alert category");
}

QList<SubAlertModel> AlertsBuilder::_buildSubAlertList(AlertCategory category, const QList<bool> &flags) const
{
    const QStringList titles = AlertCategories::subAlertTitles(category);
    const QList<EventType> types = AlertCategories::eventTypes(category);
    // For shutdown, which has two titles, {true} throws and {true, false, true} uses the first
    // two.
    if (flags.size() < titles.size())
        throw std::out_of_range("fewer flags than sub-alerts");
    QList<SubAlertModel> list;
    // Flags beyond the sub-alerts are ignored.
    for (qsizetype j = 0; j < titles.size(); ++j)
        list.append(SubAlertModel{titles.at(j), types.at(j), flags.at(j)});
    return list;
}
