#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"

namespace {
const char insertSql[] =
    "INSERT INTO events_and_failures (event_description, alert_description, is_failure) VALUES (?, ?, ?)";
} // namespace

QCoro::Task<EventsAndFailuresModel> AddEventsAndFailuresToDatabaseService::call(EventsAndFailuresModel row)
{
    auto database = co_await m_sqlite.openDatabase();
    const QVariantList values = {row.eventDescription, row.alertDescription,
                                 QString::fromLatin1(row.isFailure ? "true" : "false")};
    auto inserting = database->insert(QString::fromLatin1(insertSql), values);
    const qint64 id = co_await inserting;
    row.id = static_cast<int>(id);
    row.createdAt = QDateTime::currentDateTime();
    co_return row;
}
