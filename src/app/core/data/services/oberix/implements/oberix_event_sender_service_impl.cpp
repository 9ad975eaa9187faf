/*
 * Pushes a remark as one event record, but only between authorize and cancel. authorize reads the
 * trigger and source codes that call puts into each record, and cancel forgets them. A reply with
 * any code but success stops the whole link through the mediator. State that a suspended coroutine
 * needs after the sender is gone sits behind shared pointers.
 */
#include "app/core/data/services/oberix/implements/oberix_event_sender_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/oberix/oberix_stop.h"
#include "app/core/data/services/oberix/send_event_service.h"
#include "platform/errors/state_error.h"

#include <QDateTime>
#include <QUuid>

OberixEventSenderServiceImpl::OberixEventSenderServiceImpl(LocalStorage &secureStorage, SendEventService &sendEvent)
    : m_storage(secureStorage)
    , m_sendEvent(sendEvent)
{
}

OberixEventSenderServiceImpl::~OberixEventSenderServiceImpl()
{
    *m_alive = false;
    *m_mediator = nullptr;
}

QCoro::Task<void> OberixEventSenderServiceImpl::authorize()
{
    const std::shared_ptr<bool> alive = m_alive;
    m_authorized = true;
    // Marks this run as the latest: if it is 1 and a cancel makes the member 2 during a read, the
    // late result is dropped.
    const int generation = ++m_generation;
    auto readingTrigger = m_storage.get<QString>(QString(StorageKeys::oberixTrigger));
    const std::optional<QString> trigger = co_await readingTrigger;
    // The flag comes first, as m_generation may be read only while the object exists.
    if (!*alive || generation != m_generation)
        co_return;
    m_triggerCode = trigger;
    auto readingSource = m_storage.get<QString>(QString(StorageKeys::oberixSource));
    const std::optional<QString> source = co_await readingSource;
    if (!*alive || generation != m_generation)
        co_return;
    m_sourceCode = source;
}

void OberixEventSenderServiceImpl::cancel()
{
    ++m_generation;
    m_authorized = false;
    m_triggerCode.reset();
    m_sourceCode.reset();
}

QCoro::Task<void> OberixEventSenderServiceImpl::call(QString remark)
{
    // An event raised while the link is down is dropped silently; a missing code on an authorised
    // link throws instead.
    if (!m_authorized)
        co_return;
    if (!m_triggerCode)
        throw StateError(QStringLiteral("No Oberix trigger code stored"));
    if (!m_sourceCode)
        throw StateError(QStringLiteral("No Oberix event-source number stored"));

    OberixSendEventParams params;
    params.eventId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    params.eventTime = QDateTime::currentSecsSinceEpoch();
    params.eventSourceCode = *m_sourceCode;
    params.eventTypeCode = *m_triggerCode;
    params.remark = std::move(remark);
    // Held locally because the sender may be destroyed during the push; the shared cell then holds
    // null.
    const std::shared_ptr<OberixMediator *> mediator = m_mediator;
    auto pushing = m_sendEvent.call(std::move(params));
    const OberixShortResponseModel reply = co_await pushing;
    if (reply.code != oberixSuccessCode)
        stopLinkDetached(*mediator, reply.code);
}
