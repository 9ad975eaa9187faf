#pragma once

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_observers.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

// Ordinary settings in one JSON object file. The file is read once, in the
// background, when the store is created, and every operation waits for that.
// A write changes memory at once; the file follows in the background,
// coalesced, replaced atomically. Pending writes are flushed at quit and on
// destruction. A damaged file is renamed aside and the store starts empty.
class SharedPreferencesStorage : public QObject, public LocalStorage
{
    Q_OBJECT

public:
    explicit SharedPreferencesStorage(QString filePath, QObject *parent = nullptr);
    ~SharedPreferencesStorage() override;

    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override;
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override;
    QCoro::Task<std::optional<QStringList>> getList(QString key) override;
    QCoro::Task<void> setList(QString key, QStringList value) override;
    QCoro::Task<void> remove(QString key) override;
    void addObserver(IStorageObserver *observer) override;
    void removeObserver(IStorageObserver *observer) override;

    // Writes what is still pending to disk before returning.
    void flush();

    QString filePath() const { return m_filePath; }

    struct LoadResult {
        QJsonObject values;
        bool damaged = false;
    };

private:
    QCoro::Task<void> ensureLoaded();
    void takeLoadResult(const LoadResult &result);
    void scheduleSave();
    void startSave();

    QString m_filePath;
    QFuture<LoadResult> m_load;
    bool m_loaded = false;
    QJsonObject m_values;
    bool m_dirty = false;
    QTimer m_saveTimer;
    QFutureWatcher<bool> m_saveWatcher;
    StorageObservers m_observers;
};
