/*
 * Turns the two columns of a channel into three string lists and stores them under the channel's
 * keys. All lists are computed before the first write, so a missing category stops the save with
 * the store untouched. The writes then run together or in sequence, and the save completes only
 * after the store reports them written.
 */
#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/utils/alerts/alert_decorators.h"

#include <stdexcept>

SaveAlertsServiceImpl::SaveAlertsServiceImpl(std::shared_ptr<LocalStorage> storage, AlertStorageKeys keys,
                                             WriteOrder order)
    : m_storage(std::move(storage)), m_keys(std::move(keys)), m_order(order)
{
}

// The result is valid JSON, which AlertColumnsLoader::decodeFlags reads back: {true, false}
// becomes "[true, false]".
QString SaveAlertsServiceImpl::flagText(const QList<bool> &flags)
{
    QStringList words;
    for (bool flag : flags)
        words.append(flag ? QStringLiteral("true") : QStringLiteral("false"));
    return QLatin1Char('[') + words.join(QStringLiteral(", ")) + QLatin1Char(']');
}

SaveAlertsServiceImpl::Lists SaveAlertsServiceImpl::listsFor(const AlertColumn &nonSelectedAlerts,
                                                             const AlertColumn &selectedAlerts)
{
    // Flags are kept for unselected alerts too, so both columns are searched. The first match
    // counts, so a category present in both would take its flags from the not selected one.
    const AlertColumn joined = nonSelectedAlerts + selectedAlerts;
    Lists lists;
    // Following the category order, not the column order, gives each flag text the place where the
    // loader looks it up.
    for (AlertCategory category : AlertCategories::values()) {
        const QString name = AlertCategories::name(category);
        const auto found = std::find_if(joined.begin(), joined.end(),
                                        [&name](const AlertPtr &alert) { return alert && alert->key() == name; });
        if (found == joined.end())
            throw std::runtime_error("no such element: alert " + name.toStdString());
        lists.flagTexts.append(flagText((*found)->flags()));
    }
    for (const AlertPtr &alert : selectedAlerts) {
        lists.keys.append(alert->key());
        // These three types add one fixed field name when selected, whatever their flags say.
        // Other alerts add the event name of each enabled sub-alert, so one with two of three
        // enabled adds two fields, and one with none enabled adds a key but no field.
        if (dynamic_cast<const ChangeBatteryWarningAlert *>(alert.get()))
            lists.fields.append(QStringLiteral("changeBatteryWarning"));
        else if (dynamic_cast<const TemperatureAlert *>(alert.get()))
            lists.fields.append(QStringLiteral("temperature"));
        else if (dynamic_cast<const BlockedEventAlert *>(alert.get()))
            lists.fields.append(QStringLiteral("blockedEvent"));
        else {
            for (const SubAlertModel &subAlert : alert->subAlerts()) {
                if (subAlert.enabled)
                    lists.fields.append(subAlert.eventType.name());
            }
        }
    }
    return lists;
}

QCoro::Task<void> SaveAlertsServiceImpl::call(AlertColumn nonSelectedAlerts, AlertColumn selectedAlerts)
{
    const Lists lists = listsFor(nonSelectedAlerts, selectedAlerts);
    // Local copies keep the store and the keys available across the suspensions below without
    // going back to the members.
    auto storage = m_storage;
    const AlertStorageKeys keys = m_keys;
    // Here all three writes are started before the first is awaited, so a failure of one does not
    // keep the others from starting.
    if (m_order == WriteOrder::together) {
        QCoro::Task<void> flags = storage->setList(keys.selectedAlertMessages, lists.flagTexts);
        QCoro::Task<void> selected = storage->setList(keys.selectedAlerts, lists.keys);
        QCoro::Task<void> fields = storage->setList(keys.selectedFields, lists.fields);
        co_await flags;
        co_await selected;
        co_await fields;
    } else {
        // Here each write starts only after the one before it succeeded; if the flag texts fail,
        // the keys and fields are not touched.
        QCoro::Task<void> flags = storage->setList(keys.selectedAlertMessages, lists.flagTexts);
        co_await flags;
        QCoro::Task<void> selected = storage->setList(keys.selectedAlerts, lists.keys);
        co_await selected;
        QCoro::Task<void> fields = storage->setList(keys.selectedFields, lists.fields);
        co_await fields;
    }
    // Saved means on disk, not only in use.
    QCoro::Task<void> stored = storage->written();
    co_await stored;
}
