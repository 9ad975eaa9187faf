#pragma once

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_observers.h"

#include <QString>

// Server settings, keys and tokens in the desktop keyring, as texts under the
// given service name. There is no fallback to a plain file: when no keyring
// answers, reads give none and writes throw StorageException. Values are never
// logged or put into messages.
class SecureStorage : public LocalStorage
{
public:
    static constexpr const char *defaultServiceName = "vantelo";

    explicit SecureStorage(QString serviceName = QString::fromLatin1(defaultServiceName));

    // A stored text converted by type: QString unchanged; int, qint64 and
    // double parsed (a text that does not parse throws); bool true exactly
    // when the text is "true" in any case; other types give none.
    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override;
    // Stores "true"/"false", decimal digits or the text itself; an invalid
    // QVariant removes the key.
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override;
    // The list is kept as one JSON array text.
    QCoro::Task<std::optional<QStringList>> getList(QString key) override;
    QCoro::Task<void> setList(QString key, QStringList value) override;
    QCoro::Task<void> remove(QString key) override;
    void addObserver(IStorageObserver *observer) override;
    void removeObserver(IStorageObserver *observer) override;

    QString serviceName() const { return m_serviceName; }

private:
    QCoro::Task<std::optional<QString>> readText(QString key);
    QCoro::Task<void> writeText(QString key, QString text);
    QCoro::Task<void> deleteText(QString key);

    QString m_serviceName;
    StorageObservers m_observers;
};
