#pragma once

#include "app/core/data/services/alerts/alert_storage_keys.h"
#include "app/core/data/services/alerts/save_alerts_service.h"

#include <memory>

class LocalStorage;

// Writes the flag texts, the selected keys and the selected fields of one
// channel. The e-mail channel starts the three writes together, the
// Telegram channel one after the other. A category found in neither list,
// or a failed write, fails the save; what was written stays.
class SaveAlertsServiceImpl : public SaveAlertsService
{
public:
    enum class WriteOrder { together, oneAfterAnother };

    SaveAlertsServiceImpl(std::shared_ptr<LocalStorage> storage, AlertStorageKeys keys,
                          WriteOrder order = WriteOrder::together);

    QCoro::Task<void> call(AlertColumn nonSelectedAlerts, AlertColumn selectedAlerts) override;

    // What the three keys receive.
    struct Lists {
        QStringList flagTexts;
        QStringList keys;
        QStringList fields;
    };
    static Lists listsFor(const AlertColumn &nonSelectedAlerts, const AlertColumn &selectedAlerts);
    // "[true, false]", "[]".
    static QString flagText(const QList<bool> &flags);

private:
    std::shared_ptr<LocalStorage> m_storage;
    AlertStorageKeys m_keys;
    WriteOrder m_order;
};
