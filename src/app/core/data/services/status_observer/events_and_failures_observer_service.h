#pragma once

#include "app/core/models/status_model.h"
#include "app/utils/event_type.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

class BatteryChargeService;
class EventsAndFailuresSavingHandlerService;
class GetStatusService;
class OutcomeNotifier;

// Turns graded readings into events: a value that reaches danger is recorded
// and notified once, until it is back to normal; the return of the mains is
// recorded and notified of its own.
class EventsAndFailuresObserverService : public QObject
{
    Q_OBJECT

public:
    EventsAndFailuresObserverService(EventsAndFailuresSavingHandlerService &records, GetStatusService &status,
                                     BatteryChargeService &batteryCharge, OutcomeNotifier &notifications,
                                     QObject *parent = nullptr);

    void dispose();
    // The event kinds raised and not yet cleared, in the order raised.
    const QList<EventType> &active() const { return m_active; }

private:
    // Grades `reading` (its charge the estimate, if any) against what is
    // raised now; tells and records what it raises or clears.
    void handle(const StatusModel &reading);
    QCoro::Task<void> record(QString description, QString alert, bool failure);

    EventsAndFailuresSavingHandlerService &m_records;
    GetStatusService &m_status;
    BatteryChargeService &m_batteryCharge;
    OutcomeNotifier &m_notifications;
    QList<EventType> m_active;
    std::optional<StatusModel> m_lastGraded;
    QMetaObject::Connection m_subscription;
};
