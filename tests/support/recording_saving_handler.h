/*
 * Stands in for the service that saves events and failures: rows pile up in memory in call order,
 * or each save throws while `failing` is set.
 */
#pragma once

#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"

#include <QList>
#include <QString>

#include <stdexcept>
#include <tuple>

// Keeps every events_and_failures record it is given; can be made to fail
// like a database that refuses the insert.
class RecordingSavingHandler : public EventsAndFailuresSavingHandlerService
{
public:
    struct Row {
        QString eventDescription;
        QString alertDescription;
        bool isFailure;
        // Compares all three fields, so tests can match whole rows.
        bool operator==(const Row &) const = default;
    };

    QCoro::Task<void> save(QString eventDescription, QString alertDescription, bool isFailure) override
    {
        // The exception is kept in the task and reaches the caller at its co_await; no row is
        // added.
        if (failing)
            throw std::runtime_error("insert refused");
        rows.append(Row{std::move(eventDescription), std::move(alertDescription), isFailure});
        co_return;
    }

    QList<Row> rows;
    bool failing = false;
};

// Lets GoogleTest print a row in a failed comparison, as in (low battery / sent / ok).
inline std::ostream &operator<<(std::ostream &os, const RecordingSavingHandler::Row &row)
{
    return os << '(' << row.eventDescription.toStdString() << " / " << row.alertDescription.toStdString() << " / "
              << (row.isFailure ? "failure" : "ok") << ')';
}
