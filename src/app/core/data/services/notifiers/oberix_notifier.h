#pragma once

#include "app/core/data/services/notifiers/i_notifier.h"

class OberixEventSenderService;

// The Oberix channel: pushes each event's title and message as the remark
// of one event record.
class OberixNotifier : public INotifier
{
public:
    explicit OberixNotifier(OberixEventSenderService &eventSender) : m_eventSender(eventSender) {}

    NotificationType type() const override { return NotificationType::oberix; }
    QCoro::Task<void> send(Event event) override;

    static QString remarkFor(const Event &event);

private:
    OberixEventSenderService &m_eventSender;
};
