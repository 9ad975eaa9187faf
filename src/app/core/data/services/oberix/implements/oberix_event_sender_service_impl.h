/*
 * Declares the event sender that works only while authorised, and the state its coroutines share
 * with it across suspensions.
 */
#pragma once

#include "app/core/data/services/oberix/oberix_event_sender_service.h"

#include <memory>
#include <optional>

class LocalStorage;
class SendEventService;

class OberixEventSenderServiceImpl : public OberixEventSenderService
{
public:
    OberixEventSenderServiceImpl(LocalStorage &secureStorage, SendEventService &sendEvent);
    ~OberixEventSenderServiceImpl() override;

    void setMediator(OberixMediator *mediator) override { *m_mediator = mediator; }
    QCoro::Task<void> authorize() override;
    void cancel() override;
    QCoro::Task<void> call(QString remark) override;

    bool isAuthorized() const { return m_authorized; }

private:
    LocalStorage &m_storage;
    SendEventService &m_sendEvent;
    // The cell is shared, not just the pointer in it, so a push under way sees a later setMediator
    // or the null set on destruction.
    std::shared_ptr<OberixMediator *> m_mediator = std::make_shared<OberixMediator *>(nullptr);
    bool m_authorized = false;
    // Both codes are filled by authorize and emptied by cancel; call throws while either is empty.
    std::optional<QString> m_triggerCode;
    std::optional<QString> m_sourceCode;
    // Each authorisation's reads apply only while it is the latest one.
    int m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
