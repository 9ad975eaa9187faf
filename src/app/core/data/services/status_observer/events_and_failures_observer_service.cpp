#include "app/core/data/services/status_observer/events_and_failures_observer_service.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/models/event.h"
#include "app/core/models/status_severity.h"
#include "app/core/utils/run_detached.h"


EventsAndFailuresObserverService::EventsAndFailuresObserverService(EventsAndFailuresSavingHandlerService &records,
                                                                   GetStatusService &status,
                                                                   BatteryChargeService &batteryCharge,
                                                                   OutcomeNotifier &notifications,
                                                                   QObject *parent)
    : QObject(parent), m_records(records), m_status(status), m_batteryCharge(batteryCharge),
      m_notifications(notifications)
{
    m_subscription = connect(&m_status, &GetStatusService::statusReceived, this,
                             [this](const std::optional<StatusModel> &reading) {
                                 if (!reading)
                                     return;
                                 // Without an estimate the battery entries are
                                 // left out; the others are graded all the same.
                                 StatusModel graded = *reading;
                                 if (const std::optional<double> estimate = m_batteryCharge.value())
                                     graded.battery = *estimate;
                                 // The values graded last time grade alike:
                                 // nothing can be raised or cleared.
                                 if (graded == m_lastGraded)
                                     return;
                                 m_lastGraded = graded;
                                 handle(graded);
                             });
}

void EventsAndFailuresObserverService::dispose()
{
    disconnect(m_subscription);
}

QCoro::Task<void> EventsAndFailuresObserverService::record(QString description, QString alert, bool failure)
{
    // A lost record must not cost the notification or the other entries.
    try {
        co_await m_records.save(std::move(description), std::move(alert), failure);
    } catch (...) {
    }
}

void EventsAndFailuresObserverService::handle(const StatusModel &reading)
{
    const StatusSeverity::Graded graded = StatusSeverity::withSeverity(reading);

    QList<Event> raised;
    for (const auto &[type, graded] : graded) {
        if (graded.severity == Severity::danger && !m_active.contains(type)) {
            m_active.append(type);
            const QString text = graded.value.typeId() == QMetaType::Bool
                ? (graded.value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                : QString::number(graded.value.toInt());
            raised.append(Event{type, text});
        } else if (graded.severity == Severity::none && m_active.contains(type)) {
            m_active.removeAll(type);
            if (type == EventType::gridFailure)
                raised.append(Event{EventType::gridReestablished, std::nullopt});
        }
    }

    // Each event is told at once and recorded as soon as the database takes
    // it: a busy database never holds an alarm back, and the records keep
    // the order and the time of the events (the writer takes them in turn).
    for (const Event &event : raised) {
        if (event.type == EventType::gridReestablished) {
            runDetached(record(QStringLiteral("Atualização em tempo real"),
                               QStringLiteral("Rede elétrica reestabelecida"), false));
        } else {
            runDetached(record(event.type.description(), event.alertDescription(), event.type.isFailure()));
        }
        runDetached(m_notifications.notify(event));
    }
}
