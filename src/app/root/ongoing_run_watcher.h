#pragma once

#include "app/root/running_action.h"

#include <QObject>
#include <QPointer>

#include <optional>

class BaseEvent;
class EventMediator;

// Tells one run of the mediator's action from a later one. The actions are
// shared instances, reused run after run, so a dialog raised for one run
// keeps a ticket and acts only while that same run is still the ongoing one.
class OngoingRunWatcher : public QObject
{
    Q_OBJECT

public:
    struct Ticket
    {
        BaseEvent *event = nullptr;
        quint64 run = 0;
    };

    explicit OngoingRunWatcher(EventMediator *mediator, QObject *parent = nullptr);

    EventMediator *mediator() const;
    BaseEvent *ongoingEvent() const;
    Ticket current() const;
    bool isOngoing(const Ticket &ticket) const;

    // What the close dialog needs of the ongoing action, or none. Its cancel
    // does nothing once that run is over.
    std::optional<RunningAction> ongoingAction();

signals:
    // An action started, or none runs any more.
    void ongoingEventChanged(BaseEvent *event);

private:
    QPointer<QObject> m_mediatorGuard;
    EventMediator *m_mediator = nullptr;
    quint64 m_run = 0;
};
