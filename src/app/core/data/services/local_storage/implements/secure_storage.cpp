/*
 * Keeps values as texts in the keyring, with three private coroutines doing the keyring work and
 * the public methods converting to and from text around them. A call makes its own job, starts it
 * and suspends until the job reports that it has finished, so the event loop keeps running
 * meanwhile. Setters tell the observers only after the keyring has accepted the change; when it
 * fails, the exception leaves first and nobody is notified.
 */
#include "app/core/data/services/local_storage/implements/secure_storage.h"

#include "app/core/data/errors/storage_exception.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// The message names the step, the key and the keyring's own error text, for example: Secure store
// could not read "k": followed by that text. The value never goes in.
StorageException keyringError(const char *what, const QString &key, const QKeychain::Job &job)
{
    return StorageException(QStringLiteral("Secure store could not %1 \"%2\": %3")
                                .arg(QString::fromLatin1(what), key, job.errorString())
                                .toStdString());
}

template <typename JobT>
std::unique_ptr<JobT> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<JobT>(service);
    // Jobs delete themselves after finishing by default. Here the unique_ptr owns the job, and its
    // error and text are still read after the wait, so self-deletion would leave a dangling
    // pointer and a second delete.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

SecureStorage::SecureStorage(QString serviceName)
    : m_serviceName(std::move(serviceName))
{
}

// Key and text are taken by value in these coroutines: the frame then owns them across the
// suspension, whatever happens to the caller's strings.
QCoro::Task<std::optional<QString>> SecureStorage::readText(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_serviceName, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    // A refusal is told apart from a missing entry: the value may well exist, and giving none
    // would make the caller treat it as never set.
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        throw keyringError("read", key, *job);
    default:
        // Not found, or no keyring answering: the key is not set.
        co_return std::nullopt;
    }
}

QCoro::Task<void> SecureStorage::writeText(QString key, QString text)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_serviceName, key);
    job->setTextData(text);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError)
        throw keyringError("write", key, *job);
}

QCoro::Task<void> SecureStorage::deleteText(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_serviceName, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    // An entry that is already gone counts as deleted, so removing a key twice, or one never set,
    // succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw keyringError("delete", key, *job);
}

QCoro::Task<std::optional<QVariant>> SecureStorage::getValue(QString key, QMetaType type)
{
    auto reading = readText(key);
    const std::optional<QString> text = co_await reading;
    if (!text)
        co_return std::nullopt;
    // Stays true for texts and bools, which cannot fail to convert; only the number parsers below
    // can clear it.
    bool ok = true;
    QVariant value;
    switch (type.id()) {
    case QMetaType::QString:
        value = *text;
        break;
    case QMetaType::Bool:
        // Any other text is false rather than an error: "TRUE" gives true, while "1" and "yes"
        // give false.
        value = text->toLower() == QLatin1String("true");
        break;
    case QMetaType::Int:
        value = text->toInt(&ok);
        break;
    case QMetaType::LongLong:
        value = text->toLongLong(&ok);
        break;
    case QMetaType::Double:
        value = text->toDouble(&ok);
        break;
    default:
        co_return std::nullopt;
    }
    if (!ok)
        throw StorageException(QStringLiteral("Secure store value of \"%1\" is not a number").arg(key).toStdString());
    co_return value;
}

QCoro::Task<void> SecureStorage::set(QString key, QVariant value, bool notify)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    // An invalid or null value means the key is to be unset, so the entry is deleted rather than
    // stored as an empty text. Observers get that same value.
    case QMetaType::Nullptr: {
        auto deleting = deleteText(key);
        co_await deleting;
        if (notify)
            m_observers.notify(key, value);
        co_return;
    }
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        text = QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
        // 17 significant digits are enough for any double to come back exactly the same; the
        // default of 6 would turn 0.1234567 into 0.123457.
        text = QString::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QString:
        text = value.toString();
        break;
    default:
        throw StorageException(QStringLiteral("Secure store \"%1\" cannot hold a value of type %2")
                                   .arg(key, QString::fromLatin1(value.metaType().name()))
                                   .toStdString());
    }
    auto writing = writeText(key, text);
    co_await writing;
    if (notify)
        m_observers.notify(key, value);
}

QCoro::Task<std::optional<QStringList>> SecureStorage::getList(QString key)
{
    auto reading = readText(key);
    const std::optional<QString> text = co_await reading;
    if (!text)
        co_return std::nullopt;
    // A text that is not JSON parses to a null document, which is no array either, so one test
    // covers both cases.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray())
        throw StorageException(QStringLiteral("Secure store value of \"%1\" is not a list").arg(key).toStdString());
    QStringList list;
    for (const QJsonValue item : document.array()) {
        // One item of another kind rejects the whole list: ["a", 1] throws instead of giving just
        // "a".
        if (!item.isString())
            throw StorageException(QStringLiteral("Secure store value of \"%1\" is not a list of texts").arg(key).toStdString());
        list.append(item.toString());
    }
    co_return list;
}

QCoro::Task<void> SecureStorage::setList(QString key, QStringList value)
{
    const QByteArray text = QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    auto writing = writeText(key, QString::fromUtf8(text));
    co_await writing;
    m_observers.notify(key, value);
}

QCoro::Task<void> SecureStorage::remove(QString key)
{
    auto deleting = deleteText(key);
    co_await deleting;
}

void SecureStorage::addObserver(IStorageObserver *observer)
{
    m_observers.add(observer);
}

void SecureStorage::removeObserver(IStorageObserver *observer)
{
    m_observers.remove(observer);
}
