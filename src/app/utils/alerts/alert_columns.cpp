/*
 * Moves alert cards between the two columns of a selection while keeping each category at its own
 * slot. A toggle checks both sides before it writes, so a refused one leaves the columns as they
 * were. Copying the struct shares the alert objects through their shared pointers; clone()
 * separates them.
 */
#include "app/utils/alerts/alert_columns.h"

#include "app/utils/alerts/alert_decorators.h"

AlertColumns AlertColumns::defaults(const AlertsBuilder &builder)
{
    return AlertColumns{builder.skeleton(), builder.placeholder()};
}

bool AlertColumns::isAligned() const
{
    if (nonSelectedAlerts.size() != AlertCategories::count || selectedAlerts.size() != AlertCategories::count)
        return false;
    for (int i = 0; i < AlertCategories::count; ++i) {
        const AlertPtr &left = nonSelectedAlerts.at(i);
        const AlertPtr &right = selectedAlerts.at(i);
        // Equal answers mean the slot is filled in both columns or in neither; exactly one side
        // may be a placeholder.
        if (!left || !right || left->isPlaceholder() == right->isPlaceholder())
            return false;
        const AlertPtr &alert = left->isPlaceholder() ? right : left;
        if (alert->category() != AlertCategories::at(i))
            return false;
    }
    return true;
}

bool AlertColumns::hasSelection() const
{
    for (const AlertPtr &alert : selectedAlerts) {
        if (alert && !alert->isPlaceholder())
            return true;
    }
    return false;
}

AlertColumns AlertColumns::clone() const
{
    AlertColumns copy;
    for (const AlertPtr &alert : nonSelectedAlerts)
        copy.nonSelectedAlerts.append(alert ? alert->clone() : AlertPtr());
    for (const AlertPtr &alert : selectedAlerts)
        copy.selectedAlerts.append(alert ? alert->clone() : AlertPtr());
    return copy;
}

bool AlertColumns::toggleAlert(int index, bool select)
{
    AlertColumn &source = select ? nonSelectedAlerts : selectedAlerts;
    AlertColumn &target = select ? selectedAlerts : nonSelectedAlerts;
    if (index < 0 || index >= source.size() || !source.at(index) || source.at(index)->isPlaceholder())
        return false;
    const AlertPtr alert = source.at(index);
    // The alert goes to its category's slot, not to index: a battery alert goes to slot 2 wherever
    // it stood. The placeholder check above makes the dereference valid.
    const int slot = AlertCategories::slotOf(*alert->category());
    // Only an empty slot takes it: two alerts of one category never stand at once.
    if (slot >= target.size() || (target.at(slot) && !target.at(slot)->isPlaceholder()))
        return false;
    source[index] = std::make_shared<PlaceholderAlert>();
    if (select) {
        // The flags are switched on in the existing object before copying, so another holder of
        // that pointer sees them change too; the column gets the new object.
        alert->setAllEnabled(true);
        target[slot] = alert->copyWith(alert->subAlerts());
    } else {
        target[slot] = alert;
    }
    return true;
}

bool AlertColumns::toggleSubAlert(bool inSelected, int alertIndex, int subAlertIndex)
{
    AlertColumn &column = inSelected ? selectedAlerts : nonSelectedAlerts;
    if (alertIndex < 0 || alertIndex >= column.size() || !column.at(alertIndex) ||
        column.at(alertIndex)->isPlaceholder())
        return false;
    // Switching the last sub-alert off does not move the alert: it stays in its column.
    return column[alertIndex]->enable(subAlertIndex);
}

void AlertColumns::selectAll(const AlertsBuilder &builder)
{
    // Fresh alerts replace both columns, so earlier sub-alert choices are lost.
    selectedAlerts = builder.skeleton(true);
    nonSelectedAlerts = builder.placeholder();
}

void AlertColumns::clearSelection(const AlertsBuilder &builder)
{
    nonSelectedAlerts = builder.skeleton(false);
    selectedAlerts = builder.placeholder();
}

AlertColumn AlertColumns::withoutPlaceholders(const AlertColumn &column)
{
    // Positions here no longer mean slots: alerts at slots 2 and 7 come out at 0 and 1, still the
    // same objects.
    AlertColumn list;
    for (const AlertPtr &alert : column) {
        if (alert && !alert->isPlaceholder())
            list.append(alert);
    }
    return list;
}
