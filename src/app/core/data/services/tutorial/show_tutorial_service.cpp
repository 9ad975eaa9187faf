/*
 * Sends tutorial pages out through the stream signal, or queues them while nothing is connected to
 * it. A new connection makes connectNotify schedule deliverPending, which empties the queue in
 * order.
 */
#include "app/core/data/services/tutorial/show_tutorial_service.h"

#include "app/utils/tutorial/tutorial_data.h"

#include <QMetaMethod>

ShowTutorialService::ShowTutorialService(QObject *parent) : QObject(parent)
{
    // A queued connection needs the registered type to copy the list.
    qRegisterMetaType<QList<TutorialContent>>();
}

bool ShowTutorialService::isListened() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ShowTutorialService::stream));
}

void ShowTutorialService::call(const QString &key)
{
    publish(TutorialData::pagesFor(key).value_or(QList<TutorialContent>{}));
}

void ShowTutorialService::publish(QList<TutorialContent> pages)
{
    if (isListened())
        emit stream(pages);
    else
        m_pending.append(std::move(pages));
}

void ShowTutorialService::connectNotify(const QMetaMethod &signal)
{
    // Delivered from the event loop, once the listener's connect has returned.
    if (signal == QMetaMethod::fromSignal(&ShowTutorialService::stream) && !m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &ShowTutorialService::deliverPending, Qt::QueuedConnection);
}

void ShowTutorialService::deliverPending()
{
    // Asked again before each list: if the listener disconnects midway, the rest stays queued for
    // the next one.
    while (!m_pending.isEmpty() && isListened())
        emit stream(m_pending.takeFirst());
}
