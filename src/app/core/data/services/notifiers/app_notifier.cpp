/*
 * Posts both signals to the event loop of the notifier's thread, so send() does not wait for
 * listeners.
 */
#include "app/core/data/services/notifiers/app_notifier.h"

#include <QMetaObject>

QCoro::Task<void> AppNotifier::send(Event event)
{
    QMetaObject::invokeMethod(this, [this, event] { emit eventSent(event); }, Qt::QueuedConnection);
    co_return;
}

void AppNotifier::addError(std::exception_ptr error)
{
    QMetaObject::invokeMethod(this, [this, error] { emit errorAdded(error); }, Qt::QueuedConnection);
}
