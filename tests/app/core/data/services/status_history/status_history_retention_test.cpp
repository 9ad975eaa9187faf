#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/utils/status_grade.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Ten days of history, a row every three seconds (288 000 rows), of mixed
// grades, and a cut that takes the first nine days.
class StatusHistoryRetentionTest : public ::testing::Test
{
protected:
    static constexpr int Rows = 288000;
    static constexpr int KeptRows = 28800;
    const QString cutoff = QStringLiteral("2024-05-09 23:59:59");

    // The history is filled once, then copied for each test.
    static void SetUpTestSuite()
    {
        filled = std::make_unique<TemporaryDatabase>();
        const auto handle = filled->database();
        waitForTask(handle->execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
            "battery_voltage, temperature, status, created_at) "
            "SELECT CASE WHEN i % 7 = 0 THEN 0 ELSE 190 + i % 50 END, 220, i % 100, 60, 100 - i % 30, 27, "
            "30 + i % 20, CASE WHEN i % 7 = 0 THEN 128 ELSE 0 END, "
            "datetime('2024-05-01 00:00:00', '+' || (i * 3) || ' seconds') FROM n")
                                               .arg(Rows - 1)));
        // Closed, so that the file holds everything (no log beside it).
        filled->service.reset();
    }
    static void TearDownTestSuite() { filled.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(filled->path, db.path));
        ASSERT_EQ(count(), Rows);
    }

    int count(const QString &where = QStringLiteral("1"))
    {
        const QVariantList args = where.contains(u'?') ? QVariantList{cutoff} : QVariantList{};
        return db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history WHERE ") + where, args)
            .value(0)
            .value("n")
            .toInt();
    }

    // The grade counts by day agree with the rows themselves.
    void expectCountsMatchTheRows()
    {
        const QString byRows = QStringLiteral("SELECT substr(created_at, 1, 10) AS day, ") + StatusGrade::code()
                               + QStringLiteral(" AS grade, COUNT(*) AS rows FROM status_history GROUP BY 1, 2 "
                                                "ORDER BY 1, 2");
        const QString byCounts = QStringLiteral("SELECT day, grade, rows FROM status_history_grade_counts "
                                                "WHERE rows <> 0 ORDER BY 1, 2");
        EXPECT_EQ(db.query(byRows), db.query(byCounts));
    }

    static StatusModel reading(int at)
    {
        StatusModel model;
        model.inputVoltage = 220;
        model.outputVoltage = 220;
        model.power = 30;
        model.frequency = 60;
        model.battery = 90;
        model.batteryVoltage = 27;
        model.temperature = 35;
        model.createdAt = QDateTime(QDate(2024, 5, 11), QTime(0, 0).addSecs(at));
        return model;
    }

    static inline std::unique_ptr<TemporaryDatabase> filled;
    TemporaryDatabase db;
};

// Readings asked for while the cut runs are stored between its slices: none
// waits for more than the slice under way.
TEST_F(StatusHistoryRetentionTest, ReadingsAreStoredBetweenTheSlicesOfALongCut)
{
    StatusSavingTransaction saving{*db.service};
    QSignalSpy slices(&saving.retention(), &StatusHistoryRetention::sliceRemoved);
    int stored = 0;
    int storedWhileCutting = 0;
    int mostSlicesBetween = 0;
    waitForTask(saving.call(reading(stored++), cutoff));
    while (saving.retention().isCutting()) {
        const qsizetype before = slices.count();
        waitForTask(saving.call(reading(stored++), cutoff));
        mostSlicesBetween = std::max<int>(mostSlicesBetween, int(slices.count() - before));
        if (saving.retention().isCutting())
            ++storedWhileCutting;
    }
    EXPECT_GT(slices.count(), 10);
    EXPECT_GT(storedWhileCutting, 10);
    // The one slice under way when the reading was asked for, and the one
    // asked for while it was stored.
    EXPECT_LE(mostSlicesBetween, 2);
    int removed = 0;
    for (const QList<QVariant> &slice : slices)
        removed += slice.at(0).toInt();
    EXPECT_EQ(removed, Rows - KeptRows);
    EXPECT_EQ(count(QStringLiteral("created_at <= ?")), 0);
    EXPECT_EQ(count(), KeptRows + stored);
    expectCountsMatchTheRows();
}

// A cut stopped between two slices (the program quit) has removed whole
// slices only; the next run's cut goes on from there.
TEST_F(StatusHistoryRetentionTest, ACutStoppedBetweenSlicesLosesNothingAndTheNextRunGoesOn)
{
    auto first = std::make_unique<StatusHistoryRetention>(*db.service);
    QSignalSpy slices(first.get(), &StatusHistoryRetention::sliceRemoved);
    first->cutTo(cutoff);
    ASSERT_TRUE(waitUntil([&] { return slices.count() >= 3; }, 30s));
    // The slice under way when the cut is dropped still ends on the old
    // connection, which its cut holds until then: wait for it, as a quit
    // waits for the database worker, before reading the file.
    std::weak_ptr<SqliteDatabase> oldConnection = waitForTask(db.service->openDatabase());
    first.reset();
    db.reopen();
    ASSERT_TRUE(waitUntil([&] { return oldConnection.expired(); }, 30s));

    const int left = count(QStringLiteral("created_at <= ?"));
    EXPECT_GT(left, 0);
    EXPECT_LT(left, Rows - KeptRows);
    EXPECT_EQ(count(QStringLiteral("created_at > ?")), KeptRows);
    expectCountsMatchTheRows();

    StatusHistoryRetention next(*db.service);
    QSignalSpy ended(&next, &StatusHistoryRetention::cutEnded);
    next.cutTo(cutoff);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 60s));
    EXPECT_EQ(count(), KeptRows);
    expectCountsMatchTheRows();
}

// A cut-off that moves on while the cut runs is followed; an earlier one
// changes nothing.
TEST_F(StatusHistoryRetentionTest, ALaterCutoffIsTakenOnByTheCutUnderWay)
{
    StatusHistoryRetention retention(*db.service);
    QSignalSpy ended(&retention, &StatusHistoryRetention::cutEnded);
    retention.cutTo(QStringLiteral("2024-05-05 00:00:00"));
    retention.cutTo(cutoff);
    retention.cutTo(QStringLiteral("2024-05-02 00:00:00"));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 60s));
    EXPECT_FALSE(retention.isCutting());
    EXPECT_EQ(count(), KeptRows);
}

} // namespace
