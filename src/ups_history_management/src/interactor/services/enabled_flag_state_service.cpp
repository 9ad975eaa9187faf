/*
 * Caches a stored flag in memory, starting the read in the constructor and letting callers wait
 * for its end through whenRead().
 */
#include "ups_history_management/src/interactor/services/enabled_flag_state_service.h"

#include "app/core/data/services/local_storage/local_storage.h"

#include <QCoroSignal>
#include <QPointer>

EnabledFlagStateService::EnabledFlagStateService(std::shared_ptr<LocalStorage> storage, QString key)
    : m_storage(std::move(storage)), m_key(std::move(key))
{
    initialize();
}

QCoro::Task<void> EnabledFlagStateService::initialize()
{
    // The module may be gone before the store answers.
    QPointer<EnabledFlagStateService> self(this);
    auto storage = m_storage;
    std::optional<bool> stored;
    try {
        auto reading = storage->get<bool>(m_key);
        stored = co_await reading;
    } catch (const std::exception &) {
        // A failed read counts as nothing stored, so the flag falls back to off.
        stored.reset();
    }
    if (!self)
        co_return;
    // A write made meanwhile is newer than what was read.
    if (!m_written)
        m_isEnabled = stored.value_or(false);
    // Set before the signal, so a later whenRead() returns at once and does not wait for a signal
    // already sent.
    m_read = true;
    emit read();
}

QCoro::Task<void> EnabledFlagStateService::whenRead()
{
    if (m_read)
        co_return;
    co_await qCoro(this, &EnabledFlagStateService::read);
}

QCoro::Task<void> EnabledFlagStateService::update(bool value)
{
    QPointer<EnabledFlagStateService> self(this);
    auto storage = m_storage;
    auto writing = storage->set(m_key, value);
    co_await writing;
    // If the write throws, this is not reached and the remembered value stays as it was.
    if (self) {
        self->m_written = true;
        self->m_isEnabled = value;
    }
}
