/*
 * Stands in for a settings store with a hash in memory, its methods written as coroutines like
 * those of the interface. Reads can be slowed with a delay, while writes change the hash and then
 * tell the observers. Fixtures go around both through put(), contains() and value().
 */
#pragma once

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_observers.h"

#include <QHash>

#include <qcoro/qcorotimer.h>

#include <chrono>

// A settings store in memory with the stores' observer rules (set notifies
// unless asked not to, setList always, remove never). Values keep the type
// they were written with.
class MemoryStorage : public LocalStorage
{
public:
    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        // The lookup comes after the wait, so a slow read returns what is stored when the delay
        // ends, not when it was asked. With no delay the read finishes without suspending.
        if (m_readDelay.count() > 0) {
            QCoro::Task<void> waiting = QCoro::sleepFor(m_readDelay);
            co_await waiting;
        }
        if (!m_values.contains(key))
            co_return std::nullopt;
        QVariant value = m_values.value(key);
        // Converts only the local copy and leaves the stored value as it was. Text "42" read as
        // int gives 42, while "abc" cannot be converted and throws to the awaiting caller.
        if (value.metaType() != type && !value.convert(type))
            throw std::runtime_error("stored value has another type");
        co_return value;
    }
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        // An invalid QVariant means removal, so a key never holds one through this path; observers
        // are still told, with that invalid value.
        if (value.isValid())
            m_values.insert(key, value);
        else
            m_values.remove(key);
        // Comes after the change, so an observer that reads the key back finds the new state.
        if (notify)
            m_observers.notify(key, value);
        co_return;
    }
    QCoro::Task<std::optional<QStringList>> getList(QString key) override
    {
        if (m_readDelay.count() > 0) {
            QCoro::Task<void> waiting = QCoro::sleepFor(m_readDelay);
            co_await waiting;
        }
        if (!m_values.contains(key))
            co_return std::nullopt;
        // Unlike getValue() this does not throw on another type: a single string comes back as a
        // list of one.
        co_return m_values.value(key).toStringList();
    }
    QCoro::Task<void> setList(QString key, QStringList value) override
    {
        m_values.insert(key, value);
        m_observers.notify(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override
    {
        m_values.remove(key);
        co_return;
    }
    void addObserver(IStorageObserver *observer) override { m_observers.add(observer); }
    void removeObserver(IStorageObserver *observer) override { m_observers.remove(observer); }

    // Every read answers only after `delay`, as a slow keyring does.
    void setReadDelay(std::chrono::milliseconds delay) { m_readDelay = delay; }

    // Direct access for fixtures, without notifying.
    void put(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    QVariant value(const QString &key) const { return m_values.value(key); }

private:
    QHash<QString, QVariant> m_values;
    StorageObservers m_observers;
    std::chrono::milliseconds m_readDelay{0};
};
