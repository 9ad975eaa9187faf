#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The one way settings are read and written. Values are booleans, integers,
// texts and lists of texts under a key. Failures throw StorageException.
class LocalStorage
{
public:
    virtual ~LocalStorage() = default;

    // The value under `key` as T (bool, int, qint64, double or QString), or
    // none when the key is absent.
    template <typename T>
    QCoro::Task<std::optional<T>> get(QString key)
    {
        // Calls with arguments are made apart from co_await: GCC 12 destroys
        // temporaries of a co_await expression twice.
        auto reading = getValue(std::move(key), QMetaType::fromType<T>());
        const std::optional<QVariant> value = co_await reading;
        if (!value)
            co_return std::nullopt;
        co_return value->template value<T>();
    }

    // The value under `key` converted to `type`, or none when absent.
    virtual QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) = 0;

    // Writes a bool, an int or a text; an invalid QVariant removes the key.
    // Observers of the key are told unless `notify` is false.
    virtual QCoro::Task<void> set(QString key, QVariant value, bool notify = true) = 0;

    virtual QCoro::Task<std::optional<QStringList>> getList(QString key) = 0;
    // Always notifies.
    virtual QCoro::Task<void> setList(QString key, QStringList value) = 0;

    // Removes the key; notifies nobody.
    virtual QCoro::Task<void> remove(QString key) = 0;

    // Waits until every change made so far is stored for good; throws
    // StorageException when it could not be (the changes stay in use and
    // the store goes on trying). Stores that keep nothing pending return at
    // once.
    virtual QCoro::Task<void> written() { co_return; }

    // Observers are not owned. They are called in the order they were added.
    virtual void addObserver(IStorageObserver *observer) = 0;
    virtual void removeObserver(IStorageObserver *observer) = 0;
};
