#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/events_and_failures_model.h"

#include <QCoroTask>
#include <QObject>

// Stores one events_and_failures row. Every row of that table is written
// here, so `stored` is the one place an open events log learns of new rows.
// A row that already has its createdAt (one kept while the database failed)
// is stored with that time.
class AddEventsAndFailuresToDatabaseService : public QObject
{
    Q_OBJECT

public:
    explicit AddEventsAndFailuresToDatabaseService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    // The row as stored: its new id and its created_at (the database's, or
    // the one it came with).
    // Database errors reach the caller and publish nothing.
    QCoro::Task<EventsAndFailuresModel> call(EventsAndFailuresModel row);

    SQLiteService &sqlite() const { return m_sqlite; }

signals:
    // A row was stored; carries it exactly as a reload reads it back.
    void stored(const EventsAndFailuresModel &row);

private:
    SQLiteService &m_sqlite;
};

Q_DECLARE_METATYPE(EventsAndFailuresModel)
