/*
 * Keeps one stored flag in memory: the constructor starts a background read, and update() writes
 * to the store before it touches the cached value. Both coroutines can outlive the object, so
 * after each wait they check a QPointer before using a member.
 */
#include "email_server/src/interactor/services/email_alerts_enabled_state_service.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

#include <QPointer>

EmailAlertsEnabledStateService::EmailAlertsEnabledStateService(std::shared_ptr<LocalStorage> storage)
    : m_storage(std::move(storage))
{
    _initialize();
}

QCoro::Task<void> EmailAlertsEnabledStateService::_initialize()
{
    // The module may be gone before the store answers.
    QPointer<EmailAlertsEnabledStateService> self(this);
    // A local copy keeps the store alive for the read even if this object is destroyed meanwhile.
    auto storage = m_storage;
    try {
        auto reading = storage->get<bool>(QString(StorageKeys::emailAlertsEnabled));
        const std::optional<bool> stored = co_await reading;
        // An update() that finished first wins: after update(true), a late stored false is
        // ignored. Nothing stored counts as off.
        if (self && !self->m_isEnabled)
            self->m_isEnabled = stored.value_or(false);
    } catch (const std::exception &) {
        if (self && !self->m_isEnabled)
            self->m_isEnabled = false;
    }
}

QCoro::Task<void> EmailAlertsEnabledStateService::update(bool value)
{
    QPointer<EmailAlertsEnabledStateService> self(this);
    auto storage = m_storage;
    auto writing = storage->set(QString(StorageKeys::emailAlertsEnabled), value);
    co_await writing;
    // A failed write throws at the co_await, so the cached value then stays as it was.
    if (self)
        self->m_isEnabled = value;
}
