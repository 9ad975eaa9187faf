#pragma once

#include "app/core/data/services/local_storage/implements/settings_file.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_observers.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>

class StorageFailureReporter;

// Ordinary settings in one JSON object file. The file is read once, in the
// background, when the store is created, and every operation waits for that.
// A write changes memory at once; the file follows in the background,
// coalesced, replaced only by a document whose every byte reached the disk,
// and copied as the last good one; a failed write is tried again every
// RetryMs. Pending writes are flushed at quit and on destruction.
//
// A file that does not parse is renamed aside (".damaged") and the last good
// copy is read instead, as it is when the file is missing or cannot be moved
// aside; the store starts empty only when that fails too, and then marks the
// recording settings as lost (StorageKeys::recordingSettingsLost), so that
// no history is removed by defaults nobody chose. A file that exists but
// cannot be opened is left where it is:
// the store runs on the defaults in memory and never writes over the file
// until it can be read again (each write looks again); then what was set
// meanwhile is laid over what the file holds. Each of these, and a failing
// write, is told to the reporter, if any.
class SharedPreferencesStorage : public QObject, public LocalStorage
{
    Q_OBJECT

public:
    static constexpr int RetryMs = 10000;

    explicit SharedPreferencesStorage(QString filePath, StorageFailureReporter *reporter = nullptr,
                                      QObject *parent = nullptr);
    ~SharedPreferencesStorage() override;

    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override;
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override;
    QCoro::Task<std::optional<QStringList>> getList(QString key) override;
    QCoro::Task<void> setList(QString key, QStringList value) override;
    QCoro::Task<void> remove(QString key) override;
    // A write that keeps failing is tried again at once for it.
    QCoro::Task<void> written() override;
    void addObserver(IStorageObserver *observer) override;
    void removeObserver(IStorageObserver *observer) override;

    // Writes what is still pending to disk before returning.
    void flush();
    void setRetryInterval(int ms) { m_retryTimer.setInterval(ms); }
    // Where failures are told from now on; a load failure found before is
    // told at once.
    void setFailureReporter(std::shared_ptr<StorageFailureReporter> reporter);

    QString filePath() const { return m_filePath; }

    // The file is held back from writes (it exists and could not be read).
    bool isHeldBack() const { return m_heldBack; }

    using LoadResult = SettingsFile::LoadResult;
    struct SaveResult {
        bool written = false;
        std::optional<QJsonObject> readable; // a held-back file that can be read now
        QString detail;
    };

signals:
    // A save of every change up to `generation` ended.
    void saveEnded(quint64 generation, bool written);

private:
    QCoro::Task<void> ensureLoaded();
    void takeLoadResult(const LoadResult &result);
    void scheduleSave();
    void startSave();
    void takeSaveResult(const SaveResult &result);
    void followSaveResult(const SaveResult &result);
    void touch(const QString &key);
    void laySetValuesOver(const QJsonObject &fileValues);
    void tellLoadProblem();
    // Takes out the values whose type their key does not have, to be told.
    void resetMisfits();

    QString m_filePath;
    // The file's reads and writes (a sync may take long on a slow disk) run
    // in a worker of their own, one at a time, never in the shared pool.
    QThreadPool m_files;
    QFuture<LoadResult> m_load;
    bool m_loaded = false;
    QJsonObject m_values;
    bool m_dirty = false;
    QTimer m_saveTimer;
    QFutureWatcher<SaveResult> m_saveWatcher;
    QFutureWatcher<LoadResult> m_loadWatcher;
    QTimer m_retryTimer;
    StorageObservers m_observers;
    StorageFailureReporter *m_reporter;
    std::shared_ptr<StorageFailureReporter> m_heldReporter;
    std::optional<LoadResult> m_loadProblem; // told once a reporter is there
    QStringList m_resetLabels;               // likewise
    QString m_resetDetail;
    bool m_heldBack = false;
    bool m_writeFailing = false;
    QSet<QString> m_touched; // keys set while the file is held back
    quint64 m_changes = 0;     // counts the changes to be saved
    quint64 m_saving = 0;      // the count the running save holds
    quint64 m_saved = 0;       // the count the file holds
};
