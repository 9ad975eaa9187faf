#pragma once

#include "app/core/data/services/alerts/alert_storage_keys.h"
#include "app/utils/alerts/alert_columns.h"

#include <QCoroTask>

#include <memory>

class LocalStorage;

// Builds a channel's two columns from its stored keys. Nothing stored gives
// the defaults (all nine not selected, every sub-alert off); flag texts
// without selected keys give the nine alerts on the left with their stored
// flags. Damaged flag texts (not nine, not boolean arrays, too short) throw
// std::runtime_error; store failures propagate.
class AlertColumnsLoader
{
public:
    AlertColumnsLoader(std::shared_ptr<LocalStorage> storage, AlertStorageKeys keys, AlertsBuilder builder = {});

    QCoro::Task<AlertColumns> call();

    // The columns from the two stored lists (either absent).
    static AlertColumns build(const AlertsBuilder &builder, const std::optional<QStringList> &selectedKeys,
                              const std::optional<QStringList> &flagTexts);
    // "[true, false]" into its flags; throws std::runtime_error on anything else.
    static QList<bool> decodeFlags(const QString &text);

private:
    std::shared_ptr<LocalStorage> m_storage;
    AlertStorageKeys m_keys;
    AlertsBuilder m_builder;
};
