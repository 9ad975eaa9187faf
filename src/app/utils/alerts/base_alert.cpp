/*
 * Switches the flags of an alert's sub-alerts and reads them out.
 */
#include "app/utils/alerts/base_alert.h"

bool BaseAlert::enable(int index)
{
    if (index < 0 || index >= m_subAlerts.size())
        return false;
    m_subAlerts[index].enabled = !m_subAlerts[index].enabled;
    return true;
}

void BaseAlert::setAllEnabled(bool enabled)
{
    for (SubAlertModel &subAlert : m_subAlerts)
        subAlert.enabled = enabled;
}

QList<bool> BaseAlert::flags() const
{
    // In sub-alert order, the form AlertsBuilder::build() takes back for the same category.
    QList<bool> list;
    for (const SubAlertModel &subAlert : m_subAlerts)
        list.append(subAlert.enabled);
    return list;
}
