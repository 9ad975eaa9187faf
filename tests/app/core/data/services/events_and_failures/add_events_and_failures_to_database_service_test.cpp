#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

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

} // namespace
