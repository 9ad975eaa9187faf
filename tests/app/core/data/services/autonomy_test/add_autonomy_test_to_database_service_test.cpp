/*
 * Checks the insert of an autonomy test against a real temporary database, once for the returned
 * and re-read row and once for the exception raised when the database cannot be opened.
 */
#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(AddAutonomyTestTest, StoresTheRowAndReturnsItWithIdAndTime)
{
    TemporaryDatabase db;
    AddAutonomyTestToDatabaseService add(*db.service);
    const AutonomyTestModel stored =
        waitForTask(add.call({.duration = QStringLiteral("00:10"), .testPerformed = QStringLiteral("Teste bateria (10s)")}));
    // The temporary database starts without rows, so the first insert gets id 1.
    EXPECT_EQ(stored.id, 1);
    EXPECT_TRUE(stored.createdAt.has_value());
    const AutonomyTestModel read = AutonomyTestModel::fromSQLite(db.query(QStringLiteral("SELECT * FROM autonomy_tests")).first());
    EXPECT_EQ(read.duration, QStringLiteral("00:10"));
    EXPECT_EQ(read.testPerformed, QStringLiteral("Teste bateria (10s)"));
}

TEST(AddAutonomyTestTest, AStorageFailureIsReportedWithItsCause)
{
    TemporaryDatabase db;
    QFile blocker(db.path);
    // Works because building the fixture leaves the path free: mkpath fails where a plain file
    // already exists.
    ASSERT_TRUE(QDir().mkpath(db.path)); // no file can be opened there
    AddAutonomyTestToDatabaseService add(*db.service);
    try {
        waitForTask(add.call({.duration = QStringLiteral("1"), .testPerformed = QStringLiteral("t")}));
        FAIL() << "stored";
    } catch (const AutonomyTestStorageException &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Failed to insert autonomy test: ")));
    }
}

} // namespace
