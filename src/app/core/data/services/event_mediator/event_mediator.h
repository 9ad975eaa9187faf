#pragma once

#include "app/core/data/services/event_mediator/event_run.h"
#include "app/core/models/event.h"
#include "app/core/utils/stack.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class BaseEvent;
class EventsAndFailuresSavingHandlerService;
class GetStatusService;
class LocalStorage;
class LowBatteryTestEvent;
class MinutesTestEvent;
class OutcomeNotifier;
class QuickTestEvent;
class ShutdownTrackingService;
class TestEvent;
class TestTrackingService;
class Timekeeper;

// The one door through which screens and the task scheduler run actions. At
// most one action runs at a time (beeper actions are exempt); the running one
// is published on `ongoingEventChanged`, followed to its outcome by its
// tracker, recorded and notified. A battery test survives a restart: its
// start is kept under "ongoing_event_key" and resumed at construction.
class EventMediator : public QObject
{
    Q_OBJECT

public:
    static inline const QString ongoingEventKey = QStringLiteral("ongoing_event_key");

    struct TestEvents {
        QuickTestEvent &quick;
        MinutesTestEvent &minutes;
        LowBatteryTestEvent &lowBattery;
    };

    EventMediator(TestTrackingService &testTracking, ShutdownTrackingService &shutdownTracking,
                  EventsAndFailuresSavingHandlerService &savingHandler, GetStatusService &status,
                  OutcomeNotifier &notifications, LocalStorage &storage, TestEvents testEvents, Timekeeper &timekeeper, QObject *parent = nullptr);
    ~EventMediator() override;

    // Completes when the action has been started or, when refused, once the
    // refusal was notified. Throws the action's argument error, having pushed,
    // recorded and notified nothing. Waits for the resume of a stored test.
    QCoro::Task<void> executeEvent(BaseEvent &event);
    // Cancels the running action, if any.
    void cancelLastEvent();
    // The running action, or none.
    BaseEvent *ongoingEvent() const;
    bool isResumed() const { return m_resumed; }

    // For the trackers: record the outcome, then notify it.
    QCoro::Task<void> notify(const EventRun &run, Event outcome);
    // For the test tracker: store the start of a new test.
    QCoro::Task<void> save(const EventRun &run, QDateTime start);
    // Records the run's failure ("Falha no evento") and raises it in-app.
    void reportFailure(const EventRun &run, const QString &reason);

signals:
    // The action when it starts (or is resumed); null when it ends or is cancelled.
    void ongoingEventChanged(BaseEvent *event);
    void resumeFinished();

private:
    std::shared_ptr<EventRun> makeRun(BaseEvent &event);
    QCoro::Task<void> executeBeep(BaseEvent &event);
    QCoro::Task<void> recordBeep(QCoro::Task<void> sending, std::optional<bool> target, bool wasOn);
    void recordBeepOutcome(std::exception_ptr failure, std::optional<bool> target, bool wasOn);
    QCoro::Task<void> refuse(BaseEvent &event);
    QCoro::Task<void> trackEvent(std::shared_ptr<EventRun> run, std::optional<QCoro::Task<void>> pendingCall);
    QCoro::Task<void> resume();
    QCoro::Task<void> resumeStored();
    void startRecord(const QString &description, const QString &alert, bool failure);
    void startKeyDeletion();
    void startCancel(const EventRun &run);
    void raiseError(const QString &title, const QString &message);

    TestTrackingService &m_testTracking;
    ShutdownTrackingService &m_shutdownTracking;
    EventsAndFailuresSavingHandlerService &m_savingHandler;
    GetStatusService &m_status;
    OutcomeNotifier &m_notifications;
    LocalStorage &m_storage;
    TestEvents m_testEvents;
    Timekeeper &m_timekeeper;

    Stack<std::shared_ptr<EventRun>> m_stack;
    quint64 m_nextToken = 1;
    bool m_resumed = false;
};
