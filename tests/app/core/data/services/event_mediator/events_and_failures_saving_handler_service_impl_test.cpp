#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

namespace {

struct SavingHandlerFixture : ::testing::Test {
    TemporaryDatabase db;
    AddEventsAndFailuresToDatabaseService insert{*db.service};
    EventsAndFailuresSavingHandlerServiceImpl handler{insert};
};

TEST_F(SavingHandlerFixture, StoresEachRecordWithItsTextsAndFlag)
{
    waitForTask(handler.save(QStringLiteral("Teste rápido"), QStringLiteral("Falha ao executar"), true));
    waitForTask(handler.saveBeep(std::nullopt, true));

    const auto rows = db.query(QStringLiteral("SELECT * FROM events_and_failures ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    const EventsAndFailuresModel failure = EventsAndFailuresModel::fromSQLite(rows[0]);
    EXPECT_EQ(failure.eventDescription, QStringLiteral("Teste rápido"));
    EXPECT_EQ(failure.alertDescription, QStringLiteral("Falha ao executar"));
    EXPECT_TRUE(failure.isFailure);
    const EventsAndFailuresModel beep = EventsAndFailuresModel::fromSQLite(rows[1]);
    EXPECT_EQ(beep.eventDescription, QStringLiteral("Bipe"));
    EXPECT_EQ(beep.alertDescription, QStringLiteral("Desativo"));
    EXPECT_FALSE(beep.isFailure);
}

TEST_F(SavingHandlerFixture, ADatabaseErrorReachesTheCaller)
{
    ASSERT_TRUE(QDir().mkpath(db.path)); // no database file can be opened there
    EXPECT_ANY_THROW(waitForTask(handler.save(QStringLiteral("e"), QStringLiteral("a"), false)));
}

} // namespace
