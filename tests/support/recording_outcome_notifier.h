/*
 * Stands in for the notifier and keeps events and errors in two separate lists, so the order
 * between an event and an error is not recorded.
 */
#pragma once

#include "app/core/data/services/event_mediator/outcome_notifier.h"

#include <QList>
#include <QString>

#include <stdexcept>

// Keeps every notified event and every reported error, in order.
class RecordingOutcomeNotifier : public OutcomeNotifier
{
public:
    QCoro::Task<void> notify(Event event) override
    {
        events.append(std::move(event));
        co_return;
    }

    void reportError(std::exception_ptr error) override
    {
        // An exception_ptr can only be read by rethrowing it; it must not be null.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            errors.append(QString::fromStdString(e.what()));
        } catch (...) {
            // Something thrown that is not a std::exception has no message to keep.
            errors.append(QStringLiteral("unknown"));
        }
    }

    QList<EventType> types() const
    {
        QList<EventType> result;
        for (const Event &e : events)
            result.append(e.type);
        return result;
    }

    QList<Event> events;
    QStringList errors;
};
