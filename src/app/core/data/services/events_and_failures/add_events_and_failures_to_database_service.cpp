#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"

#include <QPointer>

namespace {
const char insertSql[] =
    "INSERT INTO events_and_failures (event_description, alert_description, is_failure) VALUES (?, ?, ?)";
const char readBackSql[] = "SELECT * FROM events_and_failures WHERE id = ?";
const char insertAtSql[] = "INSERT INTO events_and_failures (event_description, alert_description, is_failure, "
                           "created_at) VALUES (?, ?, ?, ?)";
} // namespace

QCoro::Task<EventsAndFailuresModel> AddEventsAndFailuresToDatabaseService::call(EventsAndFailuresModel row)
{
    QPointer<AddEventsAndFailuresToDatabaseService> self(this);
    auto opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    QVariantList values = {row.eventDescription, row.alertDescription,
                           QString::fromLatin1(row.isFailure ? "true" : "false")};
    // A row kept while the database failed is stored with its own time.
    const bool timed = row.createdAt.has_value();
    if (timed) // the form of datetime('now','localtime')
        values << row.createdAt->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // One request: the row is read back before anything else can change it,
    // so what is published is what a later select shows.
    auto inserting = database->run([values, timed](SqlExecutor &executor) {
        const qint64 id = executor.insert(QString::fromLatin1(timed ? insertAtSql : insertSql), values);
        return executor.query(QString::fromLatin1(readBackSql), {id});
    });
    const QList<SqlRow> rows = co_await inserting;
    if (rows.isEmpty())
        throw DatabaseException(QStringLiteral("The new events_and_failures row could not be read back"));
    const EventsAndFailuresModel stored = EventsAndFailuresModel::fromSQLite(rows.first());
    if (self)
        emit self->stored(stored);
    co_return stored;
}
