/*
 * Wraps the in-memory store so that each call first waits at a shared gate if `hold` is set, then
 * throws if its kind is set to fail, and otherwise passes on to MemoryStorage. The failure flags
 * are read after the wait, so a test can still change them while a call is held.
 */
#pragma once

#include "support/memory_storage.h"

#include <QCoroSignal>
#include <QTimer>

// A store whose reads or writes can be made to fail, and whose answers can
// be held back until released.
class ScriptedStorage : public MemoryStorage
{
public:
    bool failReads = false;
    bool failWrites = false;
    bool hold = false;
    QTimer gate;

    ScriptedStorage() { gate.setSingleShot(true); }
    // The timer fires on a later turn of the event loop, so held calls resume there, not inside
    // release().
    void release() { gate.start(0); }

    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        co_await waitIfHeld();
        if (failReads)
            throw std::runtime_error("read failed");
        QCoro::Task<std::optional<QVariant>> read = MemoryStorage::getValue(key, type);
        co_return co_await read;
    }
    QCoro::Task<std::optional<QStringList>> getList(QString key) override
    {
        co_await waitIfHeld();
        if (failReads)
            throw std::runtime_error("read failed");
        QCoro::Task<std::optional<QStringList>> read = MemoryStorage::getList(key);
        co_return co_await read;
    }
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        co_await waitIfHeld();
        if (failWrites)
            throw std::runtime_error("write failed");
        QCoro::Task<void> write = MemoryStorage::set(key, value, notify);
        co_await write;
    }
    QCoro::Task<void> setList(QString key, QStringList value) override
    {
        co_await waitIfHeld();
        if (failWrites)
            throw std::runtime_error("write failed");
        QCoro::Task<void> write = MemoryStorage::setList(key, value);
        co_await write;
    }

private:
    QCoro::Task<void> waitIfHeld()
    {
        // One timeout wakes all calls waiting at that moment and is not remembered: a call made
        // afterwards with `hold` still set needs another release().
        if (hold)
            co_await qCoro(&gate, &QTimer::timeout);
    }
};
