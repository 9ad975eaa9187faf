#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/notifiers/notification_config_model.h"
#include "app/core/data/services/notifiers/notification_configuration_observer.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class LocalStorage;

// One channel's settings: an enabled flag and, for most channels, the
// selected event names. Always holds the in-app entry first (every type but
// inputVoltage and frequency). Reads its keys after the constructor has
// returned, then follows them as a storage observer.
class NotificationConfiguration : public QObject, public IStorageObserver
{
    Q_OBJECT

public:
    ~NotificationConfiguration() override;

    const NotificationConfigs &configs() const { return m_configs; }
    void addObserver(NotificationConfigurationObserver *observer) { m_observers.append(observer); }
    void addConfigs(const NotificationConfigs &map);
    void notifyObservers();
    // The entries of `configs` whose channel is enabled, in map order.
    NotificationConfigs enabledConfigs() const;

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    // Event types from stored names; unknown names are skipped.
    static QList<EventType> eventTypesFrom(const QStringList &names);

protected:
    // Without a selection key the channel takes every event type.
    NotificationConfiguration(LocalStorage &storage, NotificationType type, QString enabledKey,
                              std::optional<QString> selectionKey);

private:
    QCoro::Task<void> initialize();
    std::optional<bool> flagFrom(const QVariant &value) const;

    LocalStorage &m_storage;
    NotificationType m_type;
    QString m_enabledKey;
    std::optional<QString> m_selectionKey;
    NotificationConfigs m_own;
    NotificationConfigs m_configs;
    QList<NotificationConfigurationObserver *> m_observers;
};
