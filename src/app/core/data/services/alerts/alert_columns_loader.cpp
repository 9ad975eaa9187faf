/*
 * Reads a channel's selected keys and flag texts from the store and turns them into two columns of
 * alerts. Each category goes to the selected or the not selected side with its decoded flags, and
 * a placeholder then fills its slot on the other side, so that both columns line up row by row.
 * Reading is asynchronous; decoding and building are static and need only their arguments.
 */
#include "app/core/data/services/alerts/alert_columns_loader.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/utils/alerts/alert_decorators.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

AlertColumnsLoader::AlertColumnsLoader(std::shared_ptr<LocalStorage> storage, AlertStorageKeys keys,
                                       AlertsBuilder builder)
    : m_storage(std::move(storage)), m_keys(std::move(keys)), m_builder(builder)
{
}

QCoro::Task<AlertColumns> AlertColumnsLoader::call()
{
    // Both reads start together.
    auto storage = m_storage;
    // The store and the builder are copied before the first co_await, and no member is read after
    // it, so the loader itself is not needed while the reads are pending.
    const AlertsBuilder builder = m_builder;
    QCoro::Task<std::optional<QStringList>> keysRead = storage->getList(m_keys.selectedAlerts);
    QCoro::Task<std::optional<QStringList>> flagsRead = storage->getList(m_keys.selectedAlertMessages);
    const std::optional<QStringList> keys = co_await keysRead;
    const std::optional<QStringList> flags = co_await flagsRead;
    co_return build(builder, keys, flags);
}

QList<bool> AlertColumnsLoader::decodeFlags(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // An object such as {} parses without error but is no array, so both tests are needed. "[]" is
    // accepted and gives no flags.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw std::runtime_error("alert flags are not a JSON array");
    QList<bool> flags;
    for (const QJsonValue &value : document.array()) {
        if (!value.isBool())
            throw std::runtime_error("alert flags hold something else than booleans");
        flags.append(value.toBool());
    }
    return flags;
}

AlertColumns AlertColumnsLoader::build(const AlertsBuilder &builder, const std::optional<QStringList> &selectedKeys,
                                       const std::optional<QStringList> &flagTexts)
{
    // Absent and empty differ: an absent list gives the defaults, while an empty one fails the
    // size test below.
    if (!flagTexts)
        return AlertColumns::defaults(builder);
    if (flagTexts->size() < AlertCategories::count)
        throw std::runtime_error("fewer than nine alert flag texts");

    // Keys are only searched for known category names, so an unknown or repeated key changes
    // nothing.
    const QStringList keys = selectedKeys.value_or(QStringList());
    QList<AlertCategory> selected, notSelected;
    QList<QList<bool>> selectedFlags, notSelectedFlags;
    for (AlertCategory category : AlertCategories::values()) {
        // The flag text is found by the category's slot, not by its place in the selected keys.
        QList<bool> flags = decodeFlags(flagTexts->at(AlertCategories::slotOf(category)));
        if (keys.contains(AlertCategories::name(category))) {
            selected.append(category);
            selectedFlags.append(std::move(flags));
        } else {
            notSelected.append(category);
            notSelectedFlags.append(std::move(flags));
        }
    }
    AlertColumns columns;
    try {
        columns.selectedAlerts = builder.build(selected, selectedFlags);
        columns.nonSelectedAlerts = builder.build(notSelected, notSelectedFlags);
    } catch (const std::out_of_range &) {
        // Turned into a runtime_error so that damaged flag texts raise one type, whichever check
        // finds them.
        throw std::runtime_error("an alert flag text is shorter than its sub-alerts");
    }
    // Align: each category's slot gets a placeholder in the column without it.
    for (int i = 0; i < AlertCategories::count; ++i) {
        // Going up from slot 0 keeps every insertion at its final row. With slots 0 and 2
        // selected, the selected column [a0, a2] gets a placeholder at 1 and becomes [a0, P, a2],
        // while the other column gets its own at 0 and 2. This relies on both columns being in
        // slot order.
        if (keys.contains(AlertCategories::name(AlertCategories::at(i))))
            columns.nonSelectedAlerts.insert(i, std::make_shared<PlaceholderAlert>());
        else
            columns.selectedAlerts.insert(i, std::make_shared<PlaceholderAlert>());
    }
    return columns;
}
