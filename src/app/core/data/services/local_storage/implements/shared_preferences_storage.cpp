#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"

#include "app/core/data/errors/storage_exception.h"
#include "app/core/data/services/local_storage/preference_catalogue.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QtConcurrent>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using LoadResult = SharedPreferencesStorage::LoadResult;
using SaveResult = SharedPreferencesStorage::SaveResult;

// Reads the file without touching it.
LoadResult readFile(const QString &path)
{
    LoadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = LoadResult::unreadable;
        result.detail = file.errorString();
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        result.outcome = LoadResult::read;
        result.values = document.object();
        return result;
    }
    result.outcome = LoadResult::damaged;
    result.detail = error.error == QJsonParseError::NoError ? QStringLiteral("not a JSON object")
                                                             : error.errorString();
    return result;
}

LoadResult loadFile(const QString &path)
{
    LoadResult result = readFile(path);
    if (result.outcome != LoadResult::damaged)
        return result;
    // Keep the damaged file for inspection instead of overwriting it with
    // the next save.
    QString aside = path + QStringLiteral(".damaged");
    if (QFile::exists(aside))
        aside += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMddHHmmsszzz"));
    if (QFile::rename(path, aside)) {
        result.keptCopy = aside;
    } else {
        // It cannot be moved: it stays, and nothing is written over it.
        result.outcome = LoadResult::unreadable;
        result.detail += QStringLiteral("; cannot be renamed aside");
    }
    return result;
}

bool writeFile(const QString &path, const QByteArray &contents, QString *detail = nullptr)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (detail)
            *detail = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(contents) != contents.size()) {
        if (detail)
            *detail = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (detail)
            *detail = file.errorString();
        return false;
    }
    return true;
}

// One background save. A held-back file is only looked at: when it can be
// read now, its values go back to the store, which writes again.
SaveResult saveFile(const QString &path, const QByteArray &contents, bool heldBack)
{
    SaveResult result;
    if (heldBack) {
        LoadResult again = readFile(path);
        if (again.outcome == LoadResult::read || again.outcome == LoadResult::absent)
            result.readable = again.values;
        else
            result.detail = again.detail;
        return result;
    }
    result.written = writeFile(path, contents, &result.detail);
    return result;
}

StorageException typeError(const QString &key, QMetaType type)
{
    return StorageException(QStringLiteral("Preference \"%1\" is not stored as %2")
                                .arg(key, QString::fromLatin1(type.name()))
                                .toStdString());
}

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
    m_load = QtConcurrent::run(loadFile, m_filePath);
    // The outcome is taken (and told) as soon as it is known, read or not.
    connect(&m_loadWatcher, &QFutureWatcher<LoadResult>::finished, this,
            [this] { takeLoadResult(m_load.result()); });
    m_loadWatcher.setFuture(m_load);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &SharedPreferencesStorage::startSave);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(RetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &SharedPreferencesStorage::startSave);
    connect(&m_saveWatcher, &QFutureWatcher<SaveResult>::finished, this,
            [this] { takeSaveResult(m_saveWatcher.result()); });
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SharedPreferencesStorage::flush);
}

SharedPreferencesStorage::~SharedPreferencesStorage()
{
    flush();
}

void SharedPreferencesStorage::takeLoadResult(const LoadResult &result)
{
    if (m_loaded)
        return;
    m_values = result.values;
    m_loaded = true;
    if (m_filePath.isEmpty())
        return;
    resetMisfits();
    if (result.outcome == LoadResult::unreadable)
        m_heldBack = true;
    if (result.outcome == LoadResult::damaged || result.outcome == LoadResult::unreadable)
        m_loadProblem = result;
    tellLoadProblem();
}

void SharedPreferencesStorage::setFailureReporter(std::shared_ptr<StorageFailureReporter> reporter)
{
    m_heldReporter = std::move(reporter);
    m_reporter = m_heldReporter.get();
    tellLoadProblem();
}

void SharedPreferencesStorage::resetMisfits()
{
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
        m_resetLabels.clear();
        m_reporter->report(StorageFailureKind::settingsReset, labels, m_resetDetail);
    }
    if (!m_reporter || !m_loadProblem)
        return;
    const LoadResult result = *m_loadProblem;
    m_loadProblem.reset();
    if (result.outcome == LoadResult::damaged) {
        m_reporter->report(StorageFailureKind::settingsDamaged, result.keptCopy,
                               QStringLiteral("settings file %1 is damaged (%2)").arg(m_filePath, result.detail));
    } else {
        m_reporter->report(StorageFailureKind::settingsUnreadable, m_filePath,
                               QStringLiteral("settings file cannot be read: %1").arg(result.detail));
    }
}

void SharedPreferencesStorage::touch(const QString &key)
{
    if (m_heldBack)
        m_touched.insert(key);
}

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
    m_heldBack = false;
    resetMisfits();
    if (m_reporter)
        m_reporter->recovered(StorageFailureKind::settingsUnreadable);
}

void SharedPreferencesStorage::takeSaveResult(const SaveResult &result)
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
    if (m_dirty && !m_retryTimer.isActive())
        scheduleSave();
}

QCoro::Task<void> SharedPreferencesStorage::ensureLoaded()
{
    if (m_loaded)
        co_return;
    const LoadResult result = co_await m_load;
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
        if (value.isDouble()
            && isIntegral(value.toDouble(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            co_return QVariant(static_cast<int>(value.toDouble()));
        break;
    case QMetaType::LongLong:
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
    throw typeError(key, type);
}

QCoro::Task<void> SharedPreferencesStorage::set(QString key, QVariant value, bool notify)
{
    co_await ensureLoaded();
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
    if (m_values.contains(key)) {
        m_values.remove(key);
        touch(key);
        scheduleSave();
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
    if (m_filePath.isEmpty())
        return; // memory only
    if (!m_saveTimer.isActive() && !m_retryTimer.isActive())
        m_saveTimer.start();
}

void SharedPreferencesStorage::startSave()
{
    if (!m_dirty || m_saveWatcher.isRunning() || !m_loaded)
        return; // the watcher reschedules when the running save ends
    const QByteArray contents = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    m_dirty = false;
    m_saveWatcher.setFuture(QtConcurrent::run(saveFile, m_filePath, contents, m_heldBack));
}

void SharedPreferencesStorage::flush()
{
    m_saveTimer.stop();
    m_retryTimer.stop();
    if (m_saveWatcher.isRunning())
        m_saveWatcher.waitForFinished();
    if (!m_loaded && m_load.isValid()) {
        m_load.waitForFinished();
        takeLoadResult(m_load.result());
    }
    if (!m_dirty || m_filePath.isEmpty())
        return;
    if (m_heldBack) {
        const SaveResult again = saveFile(m_filePath, {}, true);
        if (!again.readable) {
            qWarning("settings not written: %s cannot be read, so it is left as it is", qUtf8Printable(m_filePath));
            return;
        }
        laySetValuesOver(*again.readable);
    }
    m_dirty = false;
    QString detail;
    if (!writeFile(m_filePath, QJsonDocument(m_values).toJson(QJsonDocument::Indented), &detail))
        qWarning("settings not written to %s: %s", qUtf8Printable(m_filePath), qUtf8Printable(detail));
}
