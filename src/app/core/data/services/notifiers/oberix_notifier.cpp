/*
 * Turns an event into an indented remark and awaits its push, so a failure of the event sender
 * reaches whoever awaits send.
 */
#include "app/core/data/services/notifiers/oberix_notifier.h"

#include "app/core/data/services/oberix/oberix_event_sender_service.h"

QString OberixNotifier::remarkFor(const Event &event)
{
    // Title and message each get six leading spaces and a line end; four spaces close the remark.
    const QString indent(6, QLatin1Char(' '));
    return indent + event.type.title() + QLatin1Char('.') + QLatin1Char('\n') + indent + event.notificationMessage() +
           QLatin1Char('\n') + QString(4, QLatin1Char(' '));
}

QCoro::Task<void> OberixNotifier::send(Event event)
{
    auto pushing = m_eventSender.call(remarkFor(event));
    co_await pushing;
}
