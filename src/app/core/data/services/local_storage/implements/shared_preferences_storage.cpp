/*
 * Holds the settings as one JSON object in memory and mirrors it to a file. Once the load has been
 * taken, reads and changes work on memory alone; a change raises a counter and starts a timer, and
 * the save that follows sends a snapshot to the worker thread. The counter value taken with the
 * snapshot lets `written` tell which save covers its changes. A file that cannot be read is held
 * back: saves then only look at it again, and once it is readable the keys changed meanwhile are
 * laid over its values. Failed saves are retried, and `flush` writes blocking at the end.
 */
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"

#include "app/core/data/services/local_storage/implements/settings_file.h"

#include "app/core/data/errors/storage_exception.h"
#include "app/core/data/services/local_storage/preference_catalogue.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using LoadResult = SharedPreferencesStorage::LoadResult;
using SaveResult = SharedPreferencesStorage::SaveResult;

// One background save. A held-back file is only looked at: when it can be
// read now, its values go back to the store, which writes again.
SaveResult saveFile(const QString &path, const QByteArray &contents, bool heldBack)
{
    SaveResult result;
    if (heldBack) {
        const LoadResult again = SettingsFile(path).read();
        // An absent file counts as readable with no values: there is nothing left to protect, so
        // the store may write again.
        if (again.outcome == LoadResult::read || again.outcome == LoadResult::absent)
            result.readable = again.values;
        else
            result.detail = again.detail;
        return result;
    }
    if (const std::optional<QString> failed = SettingsFile(path).write(contents))
        result.detail = *failed;
    else
        result.written = true;
    return result;
}

StorageException typeError(const QString &key, QMetaType type)
{
    return StorageException(QStringLiteral("Preference \"%1\" is not stored as %2")
                                .arg(key, QString::fromLatin1(type.name()))
                                .toStdString());
}

// Guards the casts from double, which are undefined for values out of range. 3.0 passes, 3.5 does
// not, and infinity and NaN fail the first test.
bool isIntegral(double number, double low, double high)
{
    return std::isfinite(number) && std::floor(number) == number && number >= low && number <= high;
}

} // namespace

SharedPreferencesStorage::SharedPreferencesStorage(QString filePath, StorageFailureReporter *reporter, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_reporter(reporter)
{
    // With a single thread the load and the saves run one after another, so two background tasks
    // never work on the file at once.
    m_files.setMaxThreadCount(1);
    m_load = QtConcurrent::run(&m_files, [path = m_filePath] { return SettingsFile(path).load(); });
    // The outcome is taken (and told) as soon as it is known, read or not.
    connect(&m_loadWatcher, &QFutureWatcher<LoadResult>::finished, this,
            [this] { takeLoadResult(m_load.result()); });
    // Set after the connection is made, so a load that finishes very quickly still reaches the
    // handler.
    m_loadWatcher.setFuture(m_load);
    m_saveTimer.setSingleShot(true);
    // A zero interval fires on the next turn of the event loop, so ten changes made in a row lead
    // to one save, not ten.
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &SharedPreferencesStorage::startSave);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(RetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &SharedPreferencesStorage::startSave);
    connect(&m_saveWatcher, &QFutureWatcher<SaveResult>::finished, this,
            [this] { takeSaveResult(m_saveWatcher.result()); });
    // Writes what is pending when the application quits. The destructor flushes again for changes
    // made after that, and for a store used without an application object.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SharedPreferencesStorage::flush);
}

SharedPreferencesStorage::~SharedPreferencesStorage()
{
    flush();
}

void SharedPreferencesStorage::takeLoadResult(const LoadResult &result)
{
    // The same result can arrive twice, from the watcher and from `ensureLoaded`. Taking it again
    // would replace values set in between with the file's old ones.
    if (m_loaded)
        return;
    m_values = result.values;
    m_loaded = true;
    if (m_filePath.isEmpty())
        return;
    resetMisfits();
    if (result.outcome == LoadResult::unreadable)
        m_heldBack = true;
    // Remembered rather than reported directly, because the reporter may only be set later;
    // `tellLoadProblem` passes it on when there is one.
    if (result.outcome != LoadResult::read && result.outcome != LoadResult::absent)
        m_loadProblem = result;
    if (result.outcome == LoadResult::damaged || result.outcome == LoadResult::unreadable) {
        // The defaults now in use were chosen by nobody: status recording
        // removes no row until recording settings are saved again. Kept in
        // the file across restarts, but not laid over a held-back file that
        // can be read again (its own settings come back then).
        m_values.insert(StorageKeys::recordingSettingsLost, true);
        // An unreadable file must not be written, so only the damaged case saves. The flag above
        // is put in without `touch`, which is why a later merge with the held-back file drops it.
        if (result.outcome == LoadResult::damaged)
            scheduleSave();
    }
    // The restored settings go back into the file, whole.
    if (result.outcome == LoadResult::restored)
        scheduleSave();
    tellLoadProblem();
}

void SharedPreferencesStorage::setFailureReporter(std::shared_ptr<StorageFailureReporter> reporter)
{
    // This shared pointer keeps the reporter alive for the store, while the one given to the
    // constructor is only borrowed. Problems found before now are told at once.
    m_heldReporter = std::move(reporter);
    m_reporter = m_heldReporter.get();
    tellLoadProblem();
}

void SharedPreferencesStorage::resetMisfits()
{
    // Keys are collected first and removed in a second loop, since removing an entry while
    // iterating would invalidate the iterator.
    QStringList keys;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        if (!PreferenceCatalogue::fits(it.key(), it.value()))
            keys << it.key();
    if (keys.isEmpty())
        return;
    QStringList details;
    for (const QString &key : std::as_const(keys)) {
        const QString label = PreferenceCatalogue::find(key)->label;
        if (!m_resetLabels.contains(label))
            m_resetLabels << label;
        // The value is wrapped in an array because a JSON document takes only an array or an
        // object at its top: the text 7 under key k shows as k=["7"].
        details << key + QLatin1Char('=')
                + QString::fromUtf8(QJsonDocument(QJsonArray{m_values.value(key)}).toJson(QJsonDocument::Compact));
        // Read as absent from now on, as its reader's default, and no longer
        // kept in the file.
        m_values.remove(key);
        touch(key);
    }
    m_resetDetail = QStringLiteral("settings of the wrong type reset to their defaults: %1")
                        .arg(details.join(QStringLiteral(", ")));
    scheduleSave();
    tellLoadProblem();
}

void SharedPreferencesStorage::tellLoadProblem()
{
    if (m_reporter && !m_resetLabels.isEmpty()) {
        const QString labels = m_resetLabels.join(QStringLiteral(", "));
        // Cleared before the report, as is the load problem below, so each is told once however
        // often this method runs.
        m_resetLabels.clear();
        m_reporter->report(StorageFailureKind::settingsReset, labels, m_resetDetail);
    }
    if (!m_reporter || !m_loadProblem)
        return;
    const LoadResult result = *m_loadProblem;
    m_loadProblem.reset();
    if (result.outcome == LoadResult::restored) {
        m_reporter->report(StorageFailureKind::settingsRestored, result.keptCopy,
                           QStringLiteral("settings file %1 cannot be used (%2); restored from the last good copy")
                               .arg(m_filePath, result.detail));
    } else if (result.outcome == LoadResult::damaged) {
        m_reporter->report(StorageFailureKind::settingsDamaged, result.keptCopy,
                               QStringLiteral("settings file %1 is damaged (%2)").arg(m_filePath, result.detail));
    } else {
        m_reporter->report(StorageFailureKind::settingsUnreadable, m_filePath,
                               QStringLiteral("settings file cannot be read: %1").arg(result.detail));
    }
}

void SharedPreferencesStorage::touch(const QString &key)
{
    // Only needed while the file is held back. Otherwise memory already holds everything the file
    // should, and no merge will come.
    if (m_heldBack)
        m_touched.insert(key);
}

// The file's values are the base and only touched keys override them. With a=1, b=2, c=3 in the
// file, and a set to 5 and b removed meanwhile, the result is a=5, c=3.
void SharedPreferencesStorage::laySetValuesOver(const QJsonObject &fileValues)
{
    QJsonObject merged = fileValues;
    for (const QString &key : std::as_const(m_touched)) {
        if (m_values.contains(key))
            merged.insert(key, m_values.value(key));
        else
            merged.remove(key);
    }
    m_values = merged;
    m_touched.clear();
    // Cleared before the misfits are looked for, so keys reset there are not recorded for another
    // merge, and the next save really writes.
    m_heldBack = false;
    resetMisfits();
    if (m_reporter)
        m_reporter->recovered(StorageFailureKind::settingsUnreadable);
}

void SharedPreferencesStorage::takeSaveResult(const SaveResult &result)
{
    const quint64 saving = m_saving;
    if (result.written)
        m_saved = std::max(m_saved, saving);
    followSaveResult(result);
    // Told once the store is settled: a waiter may set again at once. A
    // held-back file readable again is written by the save that follows.
    if (!result.readable)
        emit saveEnded(saving, result.written);
}

void SharedPreferencesStorage::followSaveResult(const SaveResult &result)
{
    if (result.readable) {
        // Settings read by their services before stay as they are; the
        // file's values apply from the next read on.
        laySetValuesOver(*result.readable);
        m_dirty = true;
    } else if (m_heldBack) {
        // Still unreadable: look again later; memory keeps every change.
        m_dirty = true;
        m_retryTimer.start();
        return;
    } else if (!result.written) {
        m_dirty = true;
        // Only the first failure in a row is reported; the retries stay quiet until a write
        // succeeds, which reports the recovery and arms this again.
        if (!m_writeFailing && m_reporter)
            m_reporter->report(StorageFailureKind::settingsWrite, m_filePath,
                               QStringLiteral("settings file cannot be written: %1").arg(result.detail));
        m_writeFailing = true;
        m_retryTimer.start();
        return;
    } else if (result.written && m_writeFailing) {
        m_writeFailing = false;
        if (m_reporter)
            m_reporter->recovered(StorageFailureKind::settingsWrite);
    }
    // Changes made while the save ran have set the dirty mark again, and `startSave` turned down
    // any attempt during that time, so their save is started from here.
    if (m_dirty && !m_retryTimer.isActive())
        scheduleSave();
}

QCoro::Task<void> SharedPreferencesStorage::ensureLoaded()
{
    if (m_loaded)
        co_return;
    const LoadResult result = co_await m_load;
    // The waiting coroutine may resume before the watcher's signal is handled, so it takes the
    // result itself; the later of the two does nothing.
    takeLoadResult(result);
}

QCoro::Task<std::optional<QVariant>> SharedPreferencesStorage::getValue(QString key, QMetaType type)
{
    co_await ensureLoaded();
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        co_return std::nullopt;
    const QJsonValue value = *found;
    switch (type.id()) {
    case QMetaType::Bool:
        if (value.isBool())
            co_return QVariant(value.toBool());
        break;
    case QMetaType::Int:
        // JSON has one kind of number, so a whole number also arrives as a double and must be
        // shown to be whole and in range before it is narrowed.
        if (value.isDouble()
            && isIntegral(value.toDouble(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            co_return QVariant(static_cast<int>(value.toDouble()));
        break;
    case QMetaType::LongLong:
        // Within these bounds every whole number has its own exact double. Beyond them neighbours
        // share one, so the stored number could no longer be told for certain.
        if (value.isDouble() && isIntegral(value.toDouble(), -9007199254740992.0, 9007199254740992.0))
            co_return QVariant(static_cast<qint64>(value.toDouble()));
        break;
    case QMetaType::Double:
        if (value.isDouble())
            co_return QVariant(value.toDouble());
        break;
    case QMetaType::QString:
        if (value.isString())
            co_return QVariant(value.toString());
        break;
    default:
        break;
    }
    // Reached when the key is set but holds another type. That is an error, unlike a key not set,
    // which gives none.
    throw typeError(key, type);
}

QCoro::Task<void> SharedPreferencesStorage::set(QString key, QVariant value, bool notify)
{
    co_await ensureLoaded();
    // Stays empty for an invalid or null value, which removes the key below. An unsupported type
    // throws before memory is changed.
    std::optional<QJsonValue> stored;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        break;
    case QMetaType::Bool:
        stored = value.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
        stored = value.toDouble();
        break;
    case QMetaType::QString:
        stored = value.toString();
        break;
    default:
        throw StorageException(QStringLiteral("Preference \"%1\" cannot hold a value of type %2")
                                   .arg(key, QString::fromLatin1(value.metaType().name()))
                                   .toStdString());
    }
    if (stored)
        m_values.insert(key, *stored);
    else
        m_values.remove(key);
    touch(key);
    scheduleSave();
    // Memory already has the new value while the file may not: an observer that reads the key back
    // sees the change, and one that needs it on disk has to await `written`.
    if (notify)
        m_observers.notify(key, value);
}

QCoro::Task<std::optional<QStringList>> SharedPreferencesStorage::getList(QString key)
{
    co_await ensureLoaded();
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        co_return std::nullopt;
    if (!found->isArray())
        throw typeError(key, QMetaType::fromType<QStringList>());
    QStringList list;
    for (const QJsonValue item : found->toArray()) {
        if (!item.isString())
            throw typeError(key, QMetaType::fromType<QStringList>());
        list.append(item.toString());
    }
    co_return list;
}

QCoro::Task<void> SharedPreferencesStorage::setList(QString key, QStringList value)
{
    co_await ensureLoaded();
    m_values.insert(key, QJsonArray::fromStringList(value));
    touch(key);
    scheduleSave();
    m_observers.notify(key, value);
}

QCoro::Task<void> SharedPreferencesStorage::remove(QString key)
{
    co_await ensureLoaded();
    // Removing a key that is not set changes nothing, so no save is scheduled for it.
    if (m_values.contains(key)) {
        m_values.remove(key);
        touch(key);
        scheduleSave();
    }
}

QCoro::Task<void> SharedPreferencesStorage::written()
{
    co_await ensureLoaded();
    // The count is fixed here, so changes made by others during the wait do not prolong it.
    const quint64 wanted = m_changes;
    if (m_filePath.isEmpty() || m_saved >= wanted)
        co_return;
    // A write that keeps failing, or one still to start, is tried at once.
    if (!m_saveWatcher.isRunning()) {
        m_saveTimer.stop();
        m_retryTimer.stop();
        // Without the mark `startSave` would return at once, and the loop below would wait for a
        // save that nobody started.
        m_dirty = true;
        startSave();
    }
    for (;;) {
        const auto [generation, written] = co_await qCoro(this, &SharedPreferencesStorage::saveEnded);
        // A save begun before the latest change does not cover it. With wanted at 5, the end of
        // save 4 is passed over, even a failed one, and the first save numbered 5 or more decides.
        if (generation < wanted)
            continue;
        if (written)
            co_return;
        throw StorageException(
            QStringLiteral("settings not written to %1").arg(m_filePath).toStdString());
    }
}

void SharedPreferencesStorage::addObserver(IStorageObserver *observer)
{
    m_observers.add(observer);
}

void SharedPreferencesStorage::removeObserver(IStorageObserver *observer)
{
    m_observers.remove(observer);
}

void SharedPreferencesStorage::scheduleSave()
{
    m_dirty = true;
    // Counts in memory-only mode too, where `written` returns before comparing.
    ++m_changes;
    if (m_filePath.isEmpty())
        return; // memory only
    // While a retry is pending a new change waits for it, so a failing disk is not tried again on
    // each change.
    if (!m_saveTimer.isActive() && !m_retryTimer.isActive())
        m_saveTimer.start();
}

void SharedPreferencesStorage::startSave()
{
    // Before the load is taken memory is still empty, and saving it would replace the user's file
    // with nothing.
    if (!m_dirty || m_saveWatcher.isRunning() || !m_loaded)
        return; // the watcher reschedules when the running save ends
    // Turned into bytes on this thread, so the worker gets a copy and never reads `m_values` while
    // it is being changed.
    const QByteArray contents = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    // Cleared before the save starts, not when it ends: a change made during the save sets it
    // again and is not lost.
    m_dirty = false;
    m_saving = m_changes;
    m_saveWatcher.setFuture(QtConcurrent::run(&m_files, saveFile, m_filePath, contents, m_heldBack));
}

void SharedPreferencesStorage::flush()
{
    m_saveTimer.stop();
    m_retryTimer.stop();
    // The write below runs on this thread, outside the worker's queue, so a running save has to
    // end first or both would replace the file at the same time.
    if (m_saveWatcher.isRunning())
        m_saveWatcher.waitForFinished();
    // When the store ends before its load was taken, the result is taken here, so restored or
    // reset settings still get written.
    if (!m_loaded && m_load.isValid()) {
        m_load.waitForFinished();
        takeLoadResult(m_load.result());
    }
    if (!m_dirty || m_filePath.isEmpty())
        return;
    // One last look at the held-back file: if it can be read now, the changes are merged and
    // written; if not, it is left alone and the changes are given up with a warning.
    if (m_heldBack) {
        const SaveResult again = saveFile(m_filePath, {}, true);
        if (!again.readable) {
            qWarning("settings not written: %s cannot be read, so it is left as it is", qUtf8Printable(m_filePath));
            return;
        }
        laySetValuesOver(*again.readable);
    }
    m_dirty = false;
    m_saving = m_changes;
    const std::optional<QString> failed =
        SettingsFile(m_filePath).write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    if (failed) {
        qWarning("settings not written to %s: %s", qUtf8Printable(m_filePath), qUtf8Printable(*failed));
        // Still to be written, should the store live on.
        m_dirty = true;
        m_retryTimer.start();
    } else {
        m_saved = m_saving;
    }
    // Answers those waiting in `written` as well, since the timers that would have led to their
    // save were stopped above.
    emit saveEnded(m_saving, !failed);
}
