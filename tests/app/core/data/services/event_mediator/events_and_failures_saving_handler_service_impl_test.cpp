/*
 * Checks how event records reach the events_and_failures table of a temporary SQLite database, and
 * what happens while that database cannot be opened. Records that cannot be written are kept by
 * the handler, up to MaxKept, and retry() writes them later in their original order. An outage is
 * produced by putting a directory at the database's path and ended by removing it.
 */
#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"
#include "support/temporary_database.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: the handler refers to insert, which refers to the service
// owned by db. This handler has no failure reporter; the test that needs one builds its own.
struct SavingHandlerFixture : ::testing::Test {
    TemporaryDatabase db;
    AddEventsAndFailuresToDatabaseService insert{*db.service};
    EventsAndFailuresSavingHandlerServiceImpl handler{insert};
};

TEST_F(SavingHandlerFixture, StoresEachRecordWithItsTextsAndFlag)
{
    waitForTask(handler.save(QStringLiteral("Teste rápido"), QStringLiteral("Falha ao executar"), true));
    // No wanted state and a current state of true mean a toggle of a beeper that is on, hence
    // "Desativo" below.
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

TEST_F(SavingHandlerFixture, RecordsTheDatabaseRefusesAreKeptToldOnceAndWrittenInOrderLater)
{
    int told = 0;
    StorageFailureReporter reporter([&](std::exception_ptr error) {
        ++told;
        // The reporter passes the error on as an exception_ptr, so it has to be rethrown to check
        // its type.
        EXPECT_THROW(std::rethrow_exception(error), StorageFailureError);
    });
    EventsAndFailuresSavingHandlerServiceImpl keeping{insert, &reporter};
    // Has to come before the database file exists, since mkpath() fails when a file already stands
    // at that path.
    ASSERT_TRUE(QDir().mkpath(db.path)); // no database file can be opened there
    // The second of slack keeps this lower bound valid even if the stored time loses its fraction.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The first and third texts are equal on purpose: repeated records must not be merged, and
    // their order must survive. save() completes without throwing although nothing is written yet.
    for (const char *text : {"Falha de rede", "Rede restabelecida", "Falha de rede"})
        EXPECT_NO_THROW(waitForTask(keeping.save(QStringLiteral("Atualização em tempo real"), QString::fromUtf8(text),
                                                 true)));
    EXPECT_EQ(keeping.keptCount(), 3);
    // Three failed writes in one outage are told once.
    EXPECT_EQ(told, 1);

    ASSERT_TRUE(QDir(db.path).removeRecursively());
    waitForTask(keeping.retry());
    EXPECT_EQ(keeping.keptCount(), 0);
    const auto rows = db.query(QStringLiteral("SELECT * FROM events_and_failures ORDER BY id"));
    ASSERT_EQ(rows.size(), 3);
    QStringList texts;
    for (const SqlRow &row : rows) {
        const EventsAndFailuresModel record = EventsAndFailuresModel::fromSQLite(row);
        texts << record.alertDescription;
        // Stored with the time of the event, not of the late write.
        EXPECT_GE(*record.createdAt, before);
        EXPECT_LE(*record.createdAt, QDateTime::currentDateTime());
    }
    EXPECT_EQ(texts, (QStringList{"Falha de rede", "Rede restabelecida", "Falha de rede"}));
    // The successful retry also ends the outage for the reporter.
    EXPECT_FALSE(reporter.isReported(StorageFailureKind::databaseUnavailable));
}

TEST_F(SavingHandlerFixture, AtMostMaxKeptRecordsWaitTheOldestGoFirst)
{
    ASSERT_TRUE(QDir().mkpath(db.path));
    // Five more than fit, so records 0 to 4 are dropped and 5 to total - 1 remain, which is
    // MaxKept rows.
    const int total = EventsAndFailuresSavingHandlerServiceImpl::MaxKept + 5;
    for (int i = 0; i < total; ++i)
        waitForTask(handler.save(QStringLiteral("e"), QString::number(i), false));
    EXPECT_EQ(handler.keptCount(), EventsAndFailuresSavingHandlerServiceImpl::MaxKept);
    ASSERT_TRUE(QDir(db.path).removeRecursively());
    waitForTask(handler.retry());
    const auto rows = db.query(QStringLiteral("SELECT alert_description FROM events_and_failures ORDER BY id"));
    ASSERT_EQ(rows.size(), EventsAndFailuresSavingHandlerServiceImpl::MaxKept);
    EXPECT_EQ(rows.first().value(QStringLiteral("alert_description")).toString(), QStringLiteral("5"));
    EXPECT_EQ(rows.last().value(QStringLiteral("alert_description")).toString(), QString::number(total - 1));
}

} // namespace
