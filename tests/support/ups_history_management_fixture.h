#pragma once

// Fixtures of the history-management tests: the real preferences file and a
// real database file in a temporary folder, the real export services, and a
// free-space check that answers what the test says. Header-only; GUI test
// folders only.

#include "app/core/data/services/disk_space/free_disk_space_service.h"
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"
#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "support/temporary_database.h"
#include "support/wait_for_task.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <functional>

// The free space as the test sets it; none stands for a failed read.
class ScriptedFreeSpace : public FreeDiskSpaceService
{
public:
    std::optional<qint64> bytes = qint64(1) << 40;
    QStringList asked;
    QCoro::Task<std::optional<qint64>> availableBytes(QString path) override
    {
        asked.append(path);
        co_return bytes;
    }
};

// The real preferences store, whose answers the test can hold back (all of
// them, or only the reads of some keys) until it releases them.
class GatedStorage : public LocalStorage
{
public:
    explicit GatedStorage(std::shared_ptr<LocalStorage> inner) : m_inner(std::move(inner))
    {
        m_gate.setSingleShot(true);
    }
    bool holdAll = false;
    QStringList heldReads;
    void release() { m_gate.start(0); }

    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        if (holdAll || heldReads.contains(key))
            co_await qCoro(&m_gate, &QTimer::timeout);
        auto inner = m_inner;
        auto reading = inner->getValue(key, type);
        co_return co_await reading;
    }
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        if (holdAll)
            co_await qCoro(&m_gate, &QTimer::timeout);
        auto inner = m_inner;
        auto writing = inner->set(key, value, notify);
        co_await writing;
    }
    QCoro::Task<std::optional<QStringList>> getList(QString key) override
    {
        auto inner = m_inner;
        auto reading = inner->getList(key);
        co_return co_await reading;
    }
    QCoro::Task<void> setList(QString key, QStringList value) override
    {
        auto inner = m_inner;
        auto writing = inner->setList(key, value);
        co_await writing;
    }
    QCoro::Task<void> remove(QString key) override
    {
        auto inner = m_inner;
        auto removing = inner->remove(key);
        co_await removing;
    }
    void addObserver(IStorageObserver *observer) override { m_inner->addObserver(observer); }
    void removeObserver(IStorageObserver *observer) override { m_inner->removeObserver(observer); }

private:
    std::shared_ptr<LocalStorage> m_inner;
    QTimer m_gate;
};

// Every notifying write of the four history-management keys, in order, with
// what `probe` said at that moment.
struct HistoryKeyWrites : IStorageObserver {
    struct Write {
        QString key;
        QVariant value;
        bool probe;
    };
    QList<Write> writes;
    std::function<bool()> probe = [] { return false; };
    QStringList listeningTo() const override
    {
        return {StorageKeys::isDataRecordingEnabled, StorageKeys::statusRecording,
                StorageKeys::isAutomaticExportEnabled, StorageKeys::statusExporting};
    }
    void onUpdate(const QString &key, const QVariant &value) override { writes.append({key, value, probe()}); }
    QStringList keys() const
    {
        QStringList list;
        for (const Write &w : writes)
            list.append(w.key);
        return list;
    }
};

class NoSaveDialog : public SaveFileDialog
{
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override { co_return std::nullopt; }
};

// `count` readings one second apart ending a minute ago.
inline void insertReadings(TemporaryDatabase &db, int count)
{
    const QDateTime last = QDateTime::currentDateTime().addSecs(-60);
    for (int i = 0; i < count; ++i) {
        db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                 "battery_charge, battery_voltage, temperature, status, created_at) "
                                 "VALUES (220, 220, 30, 60, 100, 13.5, 30, 1, ?)"),
                  {last.addSecs(-i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
}

inline qint64 storedReadings(TemporaryDatabase &db)
{
    return db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).first().value("n").toLongLong();
}

// What a fresh run of the program finds in the preferences file.
inline std::optional<QVariant> storedInFile(const QString &file, const QString &key, QMetaType type)
{
    SharedPreferencesStorage fresh(file);
    return waitForTask(fresh.getValue(key, type));
}
