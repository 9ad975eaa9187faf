#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"

#include "app/core/data/errors/storage_exception.h"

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

SharedPreferencesStorage::LoadResult loadFile(const QString &path)
{
    SharedPreferencesStorage::LoadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.damaged = true;
    } else {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            result.values = document.object();
            return result;
        }
        result.damaged = true;
    }
    // Keep the damaged file for inspection instead of overwriting it with
    // the next save.
    QString aside = path + QStringLiteral(".damaged");
    if (QFile::exists(aside))
        aside += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMddHHmmsszzz"));
    QFile::rename(path, aside);
    return result;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

SharedPreferencesStorage::SharedPreferencesStorage(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    m_load = QtConcurrent::run(loadFile, m_filePath);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &SharedPreferencesStorage::startSave);
    connect(&m_saveWatcher, &QFutureWatcher<bool>::finished, this, [this] {
        if (m_dirty)
            scheduleSave();
    });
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
    scheduleSave();
    m_observers.notify(key, value);
}

QCoro::Task<void> SharedPreferencesStorage::remove(QString key)
{
    co_await ensureLoaded();
    if (m_values.contains(key)) {
        m_values.remove(key);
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
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void SharedPreferencesStorage::startSave()
{
    if (!m_dirty || m_saveWatcher.isRunning())
        return; // the watcher reschedules when the running save ends
    const QByteArray contents = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    m_dirty = false;
    // A failed write is not reported: memory keeps the value and the next
    // write tries the file again.
    m_saveWatcher.setFuture(QtConcurrent::run(writeFile, m_filePath, contents));
}

void SharedPreferencesStorage::flush()
{
    m_saveTimer.stop();
    if (m_saveWatcher.isRunning())
        m_saveWatcher.waitForFinished();
    if (!m_loaded && m_load.isValid()) {
        m_load.waitForFinished();
        takeLoadResult(m_load.result());
    }
    if (m_dirty) {
        m_dirty = false;
        writeFile(m_filePath, QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    }
}
