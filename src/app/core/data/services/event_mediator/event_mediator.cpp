/*
 * Runs one UPS test or computer or UPS shutdown at a time, announces outcomes, and picks up a
 * stored test after a restart. executeEvent refuses a request while m_stack holds a run or the UPS
 * is turning off; otherwise it starts the event and hands an EventRun to trackEvent, which pushes
 * it, waits for the matching tracker and pops it. cancelLastEvent may pop the run sooner, so
 * trackEvent cleans up only if its own run is still on top. Beeper toggles bypass the stack.
 */
#include "app/core/data/services/event_mediator/event_mediator.h"

#include "app/core/data/errors/event_execution_exception.h"
#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/run_event/system_shutdown_command.h"
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"
#include "app/core/data/services/event_tracking/test_tracking_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/shutdown_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/utils/local_date_time_text.h"
#include "app/core/utils/run_detached.h"
#include "platform/errors/argument_error.h"
#include "platform/timing/timekeeper.h"

#include <QLoggingCategory>
#include <QPointer>

#include <QJsonDocument>
#include <QJsonObject>

#include <qcoro/qcorosignal.h>

Q_LOGGING_CATEGORY(lcEvents, "vantelo.events")

namespace {

const QString failedAlert = QStringLiteral("Falha no evento");

// The user reads what failed in Portuguese; the English detail goes to the log.
QString failureReason(const QString &description, const std::exception &error)
{
    qCWarning(lcEvents).noquote() << description << "failed:" << QString::fromLocal8Bit(error.what());
    if (dynamic_cast<const ShutdownCommandError *>(&error))
        return QStringLiteral("o comando de desligamento do computador falhou");
    if (dynamic_cast<const UPSException *>(&error))
        return QStringLiteral("o comando não chegou ao UPS");
    return QStringLiteral("ocorreu um erro inesperado");
}

// Turns a failure already caught into a task that fails when awaited, so trackEvent reports it the
// same way as a late one. The unreachable co_return makes this a coroutine; without it the
// exception would escape at the call itself.
QCoro::Task<void> rethrowing(std::exception_ptr failure)
{
    std::rethrow_exception(failure);
    co_return;
}

} // namespace

EventMediator::EventMediator(TestTrackingService &testTracking, ShutdownTrackingService &shutdownTracking,
                             EventsAndFailuresSavingHandlerService &savingHandler, GetStatusService &status,
                             OutcomeNotifier &notifications, LocalStorage &storage, TestEvents testEvents,
                             Timekeeper &timekeeper,
                             QObject *parent)
    : QObject(parent), m_testTracking(testTracking), m_shutdownTracking(shutdownTracking),
      m_savingHandler(savingHandler), m_status(status), m_notifications(notifications), m_storage(storage),
      m_testEvents(testEvents), m_timekeeper(timekeeper)
{
    // Both trackers get the mediator before resume starts, because a stored test can lead straight
    // into m_testTracking.
    m_testTracking.setMediator(this);
    m_shutdownTracking.setMediator(this);
    runDetached(resume());
}

EventMediator::~EventMediator() = default;

BaseEvent *EventMediator::ongoingEvent() const
{
    const auto top = m_stack.peak();
    return top ? (*top)->event : nullptr;
}

std::shared_ptr<EventRun> EventMediator::makeRun(BaseEvent &event)
{
    // The event objects are reused between runs, so the description and minutes are copied: a
    // later change to the event does not alter a run in progress.
    auto run = std::make_shared<EventRun>();
    run->token = m_nextToken++;
    run->event = &event;
    run->description = event.description();
    if (auto *minutesTest = dynamic_cast<MinutesTestEvent *>(&event))
        run->minutes = minutesTest->minutes;
    else if (auto *upsShutdown = dynamic_cast<ShutdownUPSEvent *>(&event))
        run->minutes = upsShutdown->minutes;
    run->stopwatchStartMs = m_timekeeper.monotonicMs();
    return run;
}

QCoro::Task<void> EventMediator::executeEvent(BaseEvent &event)
{
    // Handled ahead of the checks below, so the beeper can be toggled during a test and before the
    // stored run has been looked up.
    if (dynamic_cast<ToggleBeepEvent *>(&event)) {
        co_await executeBeep(event);
        co_return;
    }
    // Until the stored run has been looked up, an empty stack proves nothing: a new test could
    // start on top of one that is about to resume.
    if (!m_resumed)
        co_await qCoro(this, &EventMediator::resumeFinished);

    // With no status received yet, only the stack can block the request.
    const std::optional<StatusModel> last = m_status.lastStatus();
    const bool upsShuttingDown = last && (last->status & StatusModel::TurningOffBit);
    if (m_stack.isNotEmpty() || upsShuttingDown) {
        co_await refuse(event);
        co_return;
    }

    // The run's parameters are fixed before the call; from here to the push
    // inside trackEvent nothing yields to the event loop, so two requests
    // cannot both pass the check above.
    std::shared_ptr<EventRun> run = makeRun(event);
    // The task starts running at the call, so one that never had to wait is already finished here,
    // and awaiting it below fetches its exception without yielding.
    QCoro::Task<void> started = event.call();
    if (started.isReady()) {
        // Argument errors surface here, before anything is pushed. A shutdown
        // action that failed at once (no UPS to send to, no `shutdown`
        // command) is a run that failed: recorded and reported as such.
        std::exception_ptr failure;
        try {
            co_await std::move(started);
        } catch (const ArgumentError &) {
            throw;
        } catch (...) {
            // For other events the error goes to the caller and no run is created. For a shutdown
            // it is kept and used after the handler, as co_await is not allowed inside a catch
            // block.
            if (!dynamic_cast<ShutdownEvent *>(&event))
                throw;
            failure = std::current_exception();
        }
        if (failure) {
            QCoro::Task<void> failed = rethrowing(failure);
            runDetached(trackEvent(std::move(run), std::move(failed)));
        } else {
            // No pending call means that the command already succeeded, so trackEvent goes
            // directly to the tracker.
            runDetached(trackEvent(std::move(run), std::nullopt));
        }
    } else {
        runDetached(trackEvent(std::move(run), std::move(started)));
    }
}

QCoro::Task<void> EventMediator::executeBeep(BaseEvent &event)
{
    auto &beep = static_cast<ToggleBeepEvent &>(event);
    // Both values are read before the command goes out, so the record tells the state the toggle
    // started from.
    const std::optional<bool> target = beep.targetState;
    const bool wasOn = beep.isBeeperOn();
    QCoro::Task<void> sending = beep.call();
    if (!sending.isReady()) {
        // The record waits for the write; the caller does not.
        runDetached(recordBeep(std::move(sending), target, wasOn));
        co_return;
    }
    // With no UPS nothing is sent and nothing recorded here; the error tells
    // the caller (a scheduled task records that it could not run).
    std::exception_ptr failure;
    try {
        co_await std::move(sending);
    } catch (const UPSNotConnectedError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    recordBeepOutcome(failure, target, wasOn);
}

// Takes its arguments by value, since the caller does not wait and the event may have changed by
// the time the write ends.
QCoro::Task<void> EventMediator::recordBeep(QCoro::Task<void> sending, std::optional<bool> target, bool wasOn)
{
    QPointer<EventMediator> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        recordBeepOutcome(failure, target, wasOn);
}

void EventMediator::recordBeepOutcome(std::exception_ptr failure, std::optional<bool> target, bool wasOn)
{
    if (!failure) {
        runDetached(m_savingHandler.saveBeep(target, wasOn));
        return;
    }
    // A toggle that never reached the UPS (dropped with the port) is
    // recorded as failed, never as the state it would have set.
    QString detail = QStringLiteral("unknown failure");
    // The message inside an exception_ptr can be reached only by rethrowing it. Something that is
    // not a std::exception keeps the default text.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        detail = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    qCWarning(lcEvents).noquote() << "the beeper toggle did not reach the UPS:" << detail;
    startRecord(QStringLiteral("Bipe"), failedAlert, true);
}

QCoro::Task<void> EventMediator::refuse(BaseEvent &event)
{
    const QString description = event.description();
    // A refusal is recorded as a failure, and then announced with the present time. Only the time
    // is padded: day 5 stays 5, while 9:07 reads 09:07.
    startRecord(description, QStringLiteral("Evento não executado"), true);
    const QDateTime now = m_timekeeper.now();
    const QString text = QStringLiteral("%1 agendado para data %2/%3/%4 e horário %5")
                             .arg(description)
                             .arg(now.date().day())
                             .arg(now.date().month())
                             .arg(now.date().year())
                             .arg(now.time().toString(QStringLiteral("HH:mm")));
    // Named, not a temporary: GCC 12 mishandles temporaries inside co_await.
    Event blocked{EventType::blockedEvent, text};
    co_await m_notifications.notify(std::move(blocked));
}

QCoro::Task<void> EventMediator::trackEvent(std::shared_ptr<EventRun> run,
                                            std::optional<QCoro::Task<void>> pendingCall)
{
    // The push happens before the first wait, so it is done by the time runDetached returns to
    // executeEvent.
    m_stack.push(run);
    emit ongoingEventChanged(run->event);

    try {
        if (dynamic_cast<TestEvent *>(run->event)) {
            co_await m_testTracking.call(run);
        } else if (dynamic_cast<ShutdownEvent *>(run->event)) {
            bool started = true;
            if (pendingCall) {
                // While this is set, cancelLastEvent only marks the cancel as deferred, so that it
                // cannot overtake the command it has to undo.
                run->callInFlight = true;
                try {
                    co_await std::move(*pendingCall);
                } catch (const std::exception &error) {
                    started = false;
                    // Once cancelled, the run has been announced as such, and a second message
                    // about its failure would contradict that.
                    if (!run->cancelled)
                        reportFailure(*run, failureReason(run->description, error));
                }
                run->callInFlight = false;
                // Sends the cancel held back during the call, even if the call failed.
                if (run->cancelDeferred)
                    startCancel(*run);
            }
            if (started && !run->cancelled)
                co_await m_shutdownTracking.call(run);
        }
    } catch (...) {
        // The trackers do not throw; whatever happens, the run ends below.
    }

    // Only the run's own end clears the stack: a cancelled run was popped
    // already, and a newer run may be on top now.
    const auto top = m_stack.peak();
    // Compares the runs and not their events, because the same event object can be on top again in
    // a newer run.
    if (top && *top == run) {
        // Sent before the pop, so ongoingEvent() still returns the old event during this signal,
        // whereas cancelLastEvent pops first. Listeners should rely on the signal's argument.
        emit ongoingEventChanged(nullptr);
        m_stack.pop();
        try {
            co_await m_storage.remove(ongoingEventKey);
        } catch (...) {
        }
    }
}

void EventMediator::cancelLastEvent()
{
    if (!m_stack.isNotEmpty())
        return;
    // Popping first makes trackEvent leave the cleanup to this method, which is why the signal and
    // the key deletion are repeated here.
    const std::shared_ptr<EventRun> run = m_stack.pop();
    run->cancelled = true;
    if (run->callInFlight)
        run->cancelDeferred = true;
    else
        startCancel(*run);
    emit ongoingEventChanged(nullptr);

    std::optional<Event> outcome;
    if (dynamic_cast<TestEvent *>(run->event)) {
        m_testTracking.cancel(*run);
        // Tests are the only events that save stores, so a cancelled shutdown has no key to
        // delete.
        startKeyDeletion();
        if (dynamic_cast<MinutesTestEvent *>(run->event))
            outcome = Event{EventType::testCanceled, QString::number(int(run->minutes.value_or(0)))};
        else if (dynamic_cast<QuickTestEvent *>(run->event))
            outcome = Event{EventType::quickTestCanceled, std::nullopt};
        else
            outcome = Event{EventType::lowBatteryTestCanceled, std::nullopt};
    } else if (dynamic_cast<ShutdownEvent *>(run->event)) {
        m_shutdownTracking.cancel(*run);
        outcome = Event{EventType::shutdownCanceled, run->description};
    }
    if (outcome)
        runDetached(notify(*run, *outcome));
}

void EventMediator::startCancel(const EventRun &run)
{
    // A cancel that fails (`shutdown -c` refused) leaves the computer's
    // shutdown scheduled: the user must learn of it.
    runDetached(run.event->cancel(), [this, description = run.description](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            raiseError(QStringLiteral("Falha ao cancelar o evento!"),
                       QStringLiteral("O evento %1 não pôde ser cancelado: %2.")
                           .arg(description, failureReason(description, e)));
        }
    });
}

// run is only a reference and is used before the co_await alone. The caller may drop the run while
// the notifier is still working, so nothing may read it after that point.
QCoro::Task<void> EventMediator::notify(const EventRun &run, Event outcome)
{
    // An unknown test result is recorded as no failure, whatever isFailure says about it.
    const bool failure = outcome.type == EventType::unknownTestResult ? false : outcome.type.isFailure();
    startRecord(run.description, outcome.type.alertDescription(), failure);
    co_await m_notifications.notify(std::move(outcome));
}

// Writes one key, the kind of test. A minutes test holds an object with eventStart and minutes,
// the others just the start text. resumeStored reads these same shapes, so both must change
// together.
QCoro::Task<void> EventMediator::save(const EventRun &run, QDateTime start)
{
    const auto *test = dynamic_cast<const TestEvent *>(run.event);
    if (!test)
        co_return;
    const QString startText = LocalDateTimeText::format(start);
    QJsonObject record;
    if (test->scheduleEvent() == ScheduleEvent::minutesTest) {
        QJsonObject inner;
        inner.insert(QStringLiteral("eventStart"), startText);
        inner.insert(QStringLiteral("minutes"), int(run.minutes.value_or(0)));
        record.insert(test->scheduleEvent().name(), inner);
    } else {
        record.insert(test->scheduleEvent().name(), startText);
    }
    co_await m_storage.set(ongoingEventKey,
                           QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

// Leaves a lasting record and also shows the error to the user, who may not look at the records.
void EventMediator::reportFailure(const EventRun &run, const QString &reason)
{
    startRecord(run.description, failedAlert, true);
    raiseError(QStringLiteral("Falha na execução do evento!"),
               QStringLiteral("O evento %1 não foi executado: %2.").arg(run.description, reason));
}

void EventMediator::startRecord(const QString &description, const QString &alert, bool failure)
{
    runDetached(m_savingHandler.save(description, alert, failure));
}

void EventMediator::startKeyDeletion()
{
    runDetached(m_storage.remove(ongoingEventKey));
}

void EventMediator::raiseError(const QString &title, const QString &message)
{
    // Wrapped as an exception pointer, so the title and message travel inside the exception and
    // nothing is thrown here.
    m_notifications.reportError(std::make_exception_ptr(EventExecutionException(title, message)));
}

QCoro::Task<void> EventMediator::resume()
{
    QPointer<EventMediator> self(this);
    try {
        co_await resumeStored();
    } catch (...) {
    }
    if (!self)
        co_return;
    // Reached even when the lookup failed, as requests waiting in executeEvent would otherwise
    // never go on. The flag is set before the signal so that later requests do not wait for one
    // already sent.
    m_resumed = true;
    emit resumeFinished();
}

QCoro::Task<void> EventMediator::resumeStored()
{
    // The store may answer after the mediator is gone.
    QPointer<EventMediator> self(this);
    const std::optional<QString> stored = co_await m_storage.get<QString>(ongoingEventKey);
    if (!self || !stored)
        co_return;

    // Anything that cannot be resumed is deleted, so it does not stand in the
    // way at every start.
    const QJsonObject record = QJsonDocument::fromJson(stored->toUtf8()).object();
    BaseEvent *event = nullptr;
    std::optional<QDateTime> start;
    std::optional<double> minutes;
    if (!record.isEmpty()) {
        const QString kind = record.begin().key();
        const QJsonValue value = record.begin().value();
        if (kind == ScheduleEvent(ScheduleEvent::quickTest).name()) {
            event = &m_testEvents.quick;
            start = LocalDateTimeText::parse(value.toString());
        } else if (kind == ScheduleEvent(ScheduleEvent::lowBatteryTest).name()) {
            event = &m_testEvents.lowBattery;
            start = LocalDateTimeText::parse(value.toString());
        } else if (kind == ScheduleEvent(ScheduleEvent::minutesTest).name()) {
            const QJsonValue m = value.toObject().value(QStringLiteral("minutes"));
            const int asInt = m.toInt(0);
            // Accepts whole numbers from 1 to 99: 10 passes, while 10.5, 100 and the text "10"
            // leave event null and the key is deleted.
            if (m.isDouble() && m.toDouble() == asInt && asInt >= 1 && asInt <= 99) {
                m_testEvents.minutes.minutes = asInt;
                minutes = asInt;
                event = &m_testEvents.minutes;
                start = LocalDateTimeText::parse(value.toObject().value(QStringLiteral("eventStart")).toString());
            }
        }
    }
    // A known kind whose start time cannot be read is dropped as well, since its elapsed time
    // could not be told.
    if (!event || !start) {
        co_await m_storage.remove(ongoingEventKey);
        co_return;
    }

    std::shared_ptr<EventRun> run = makeRun(*event);
    run->minutes = minutes;
    // makeRun has started a new stopwatch, so the stored start and the resumed flag carry the fact
    // that the test began earlier.
    run->start = start;
    run->resumed = true;
    // No command is sent again, only the tracking goes on. The run is pushed before resume sets
    // m_resumed, so a waiting request finds the stack occupied and is refused.
    runDetached(trackEvent(std::move(run), std::nullopt));
}
