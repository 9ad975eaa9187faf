/*
 * Runs the insert service against a temporary database and compares three views of a new row: the
 * model the call returns, the model sent with the stored signal, and what a later select gives.
 * waitForTask turns each coroutine call into a blocking one, so the checks after it see a finished
 * result. The second test needs its signal spy in place before the first insert, and drops the
 * table last because nothing can be stored afterwards.
 */
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(AddEventsAndFailuresTest, StoresTheFlagAsTextAndReadsOnlyTrueAsAFailure)
{
    TemporaryDatabase db;
    AddEventsAndFailuresToDatabaseService add(*db.service);
    const EventsAndFailuresModel stored = waitForTask(
        add.call({.eventDescription = QStringLiteral("Shutdown iniciado"), .alertDescription = QStringLiteral("Falha de rede"), .isFailure = false}));
    ASSERT_TRUE(stored.id.has_value());
    EXPECT_TRUE(stored.createdAt.has_value());
    EXPECT_EQ(db.query(QStringLiteral("SELECT is_failure FROM events_and_failures")).first().value("is_failure"),
              QVariant(QStringLiteral("false")));

    // Rows are built by hand here, so forms that the service does not write can be tried too. The
    // text "1" and the integer 1 both read as false, and so does "TRUE", because the match is on
    // the exact lowercase text.
    const struct {
        QVariant stored;
        bool isFailure;
    } cases[] = {{QStringLiteral("true"), true}, {QStringLiteral("false"), false}, {QStringLiteral("TRUE"), false},
                 {QStringLiteral("1"), false}, {1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        const SqlRow row = {{"id", 1}, {"created_at", QStringLiteral("2024-05-01 10:30:00")},
                            {"event_description", QStringLiteral("e")}, {"alert_description", QStringLiteral("a")},
                            {"is_failure", c.stored}};
        const EventsAndFailuresModel model = EventsAndFailuresModel::fromSQLite(row);
        EXPECT_EQ(model.isFailure, c.isFailure);
        EXPECT_EQ(model.createdAt, QDateTime(QDate(2024, 5, 1), QTime(10, 30)));
    }
}

// What is published is the row a select reads back: its id and the
// created_at the database gave it. A failed insert publishes nothing.
TEST(AddEventsAndFailuresTest, PublishesEachStoredRowAsItReadsBack)
{
    TemporaryDatabase db;
    AddEventsAndFailuresToDatabaseService add(*db.service);
    QSignalSpy stored(&add, &AddEventsAndFailuresToDatabaseService::stored);
    const EventsAndFailuresModel row =
        waitForTask(add.call({.eventDescription = QStringLiteral("Bipe"), .alertDescription = QStringLiteral("Ativo")}));
    ASSERT_EQ(stored.count(), 1);
    const auto published = stored.first().first().value<EventsAndFailuresModel>();
    EXPECT_EQ(published, row);
    const SqlRow readBack = db.query(QStringLiteral("SELECT * FROM events_and_failures WHERE id = ?"), {*row.id}).first();
    EXPECT_EQ(published, EventsAndFailuresModel::fromSQLite(readBack));
    // The select gives created_at as text, so the published time is put into the same whole-second
    // form before the two are compared.
    EXPECT_EQ(published.createdAt->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), readBack.value("created_at"));

    db.query(QStringLiteral("DROP TABLE events_and_failures"));
    EXPECT_ANY_THROW(waitForTask(add.call({.eventDescription = QStringLiteral("Bipe")})));
    EXPECT_EQ(stored.count(), 1);
}

} // namespace
