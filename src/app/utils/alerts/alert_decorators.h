/*
 * Gives each category a concrete class by way of one template, which fixes key, title and category
 * from the argument C and leaves the caller to supply the sub-alerts. copyWith() and clone() in
 * BaseAlert call make(), which builds the derived class again, so a copy keeps its kind. The
 * placeholder answers no category, and isPlaceholder() rests on that.
 */
#pragma once

#include "app/utils/alerts/base_alert.h"

// The alert classes: one per category, and the placeholder of an empty slot.
// They add nothing but their kind, which the save tells apart.

template <typename Self, AlertCategory C>
class CategoryAlert : public BaseAlert
{
public:
    explicit CategoryAlert(QList<SubAlertModel> subAlerts = {})
        : BaseAlert(AlertCategories::name(C), AlertCategories::title(C), std::move(subAlerts))
    {
    }
    std::optional<AlertCategory> category() const override { return C; }

protected:
    std::shared_ptr<BaseAlert> make(QList<SubAlertModel> subAlerts) const override
    {
        // Self must be the class that derives from this template: naming another alert class there
        // would compile and turn a clone into that other class. make_shared calls the public
        // constructor Self inherits.
        return std::make_shared<Self>(std::move(subAlerts));
    }
};

class PowerGridAlerts final : public CategoryAlert<PowerGridAlerts, AlertCategory::powerGrid>
{
public:
    using CategoryAlert::CategoryAlert;
};

class ShutdownAlerts final : public CategoryAlert<ShutdownAlerts, AlertCategory::shutdown>
{
public:
    using CategoryAlert::CategoryAlert;
};

class BatteryAlerts final : public CategoryAlert<BatteryAlerts, AlertCategory::battery>
{
public:
    using CategoryAlert::CategoryAlert;
};

class QuickTestAlerts final : public CategoryAlert<QuickTestAlerts, AlertCategory::quickTest>
{
public:
    using CategoryAlert::CategoryAlert;
};

class TestAlerts final : public CategoryAlert<TestAlerts, AlertCategory::test>
{
public:
    using CategoryAlert::CategoryAlert;
};

class LowBatteryTestAlerts final : public CategoryAlert<LowBatteryTestAlerts, AlertCategory::lowBatteryTest>
{
public:
    using CategoryAlert::CategoryAlert;
};

// AlertsBuilder passes an empty list here, since the category has no sub-alert titles.
class ChangeBatteryWarningAlert final
    : public CategoryAlert<ChangeBatteryWarningAlert, AlertCategory::changeBatteryWarning>
{
public:
    using CategoryAlert::CategoryAlert;
};

class TemperatureAlert final : public CategoryAlert<TemperatureAlert, AlertCategory::temperature>
{
public:
    using CategoryAlert::CategoryAlert;
};

class BlockedEventAlert final : public CategoryAlert<BlockedEventAlert, AlertCategory::blockedEvent>
{
public:
    using CategoryAlert::CategoryAlert;
};

class PlaceholderAlert final : public BaseAlert
{
public:
    PlaceholderAlert() : BaseAlert(QString(), QString(), {}) {}
    std::optional<AlertCategory> category() const override { return std::nullopt; }

protected:
    // The list is dropped, so a copy of a placeholder is empty whatever copyWith() was given.
    std::shared_ptr<BaseAlert> make(QList<SubAlertModel>) const override { return std::make_shared<PlaceholderAlert>(); }
};
