/*
 * Runs the autonomy test handler over the real insert service and a temporary database. save takes
 * the test's name first and the duration second, stores the row and then signals it through
 * stored, which a spy records. The tests compare the signalled model with the row read back, and
 * check that a failed insert reaches the caller as an exception with no signal.
 */
#include "app/core/data/services/autonomy_tests/implements/autonomy_tests_handler_service_impl.h"
#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct AutonomyTestsHandlerFixture : ::testing::Test {
    TemporaryDatabase db;
    // Declaration order matters: insert uses db, handler uses insert and the spy connects to
    // handler, so each must be built before the next.
    AddAutonomyTestToDatabaseService insert{*db.service};
    AutonomyTestsHandlerServiceImpl handler{insert};
    QSignalSpy stored{&handler, &AutonomyTestsHandlerService::stored};
};

TEST_F(AutonomyTestsHandlerFixture, StoresTheResultAndPublishesTheStoredRow)
{
    waitForTask(handler.save(QStringLiteral("Teste bateria (10s)"), QStringLiteral("00:10")));

    const auto rows = db.query(QStringLiteral("SELECT * FROM autonomy_tests"));
    ASSERT_EQ(rows.size(), 1);
    const AutonomyTestModel read = AutonomyTestModel::fromSQLite(rows.first());
    EXPECT_EQ(read.testPerformed, QStringLiteral("Teste bateria (10s)"));
    EXPECT_EQ(read.duration, QStringLiteral("00:10"));

    // Published by the time save completes, with the new id.
    ASSERT_EQ(stored.size(), 1);
    const auto published = stored.first().first().value<AutonomyTestModel>();
    EXPECT_EQ(published.id, read.id);
    EXPECT_TRUE(published.createdAt.has_value());
    EXPECT_EQ(published.testPerformed, read.testPerformed);
    EXPECT_EQ(published.duration, read.duration);
}

TEST_F(AutonomyTestsHandlerFixture, AFailedInsertThrowsAndPublishesNothing)
{
    ASSERT_TRUE(QDir().mkpath(db.path)); // no database file can be opened there
    EXPECT_THROW(waitForTask(handler.save(QStringLiteral("t"), QStringLiteral("1"))), AutonomyTestStorageException);
    EXPECT_TRUE(stored.isEmpty());
}

} // namespace
