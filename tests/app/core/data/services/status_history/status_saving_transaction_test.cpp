/*
 * Runs the saving transaction on a real temporary database and checks the rows it leaves: the new
 * reading goes in, rows up to the cut-off go out, and a reading without its charge changes
 * nothing. The removal may still be running when the task of `call` ends, so the tests that expect
 * a finished cut first wait until `retention()` is no longer cutting.
 */
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "status_history_fixture.h"
#include "support/wait_until.h"

namespace {

class StatusSavingTransactionTest : public StatusHistoryFixture
{
protected:
    QList<int> storedIds()
    {
        QList<int> list;
        for (const SqlRow &row : db.query(QStringLiteral("SELECT id FROM status_history ORDER BY id")))
            list.append(row.value(QStringLiteral("id")).toInt());
        return list;
    }

    StatusModel reading() const
    {
        StatusModel model;
        model.inputVoltage = 219.5;
        model.outputVoltage = 220;
        model.power = 35;
        model.frequency = 59.9;
        model.battery = 87.5;
        model.batteryVoltage = 27.1;
        model.temperature = 31;
        model.status = 0x01;
        return model;
    }

    StatusSavingTransaction saving{*db.service};
};

TEST_F(StatusSavingTransactionTest, StoresTheReadingAndRemovesRowsAtOrBeforeTheCutoff)
{
    // One row a second before the cut-off, one exactly on it and one a second after: only the last
    // may stay, which pins the comparison as inclusive.
    add({.createdAt = QStringLiteral("2024-05-01 09:59:59")});
    add({.createdAt = QStringLiteral("2024-05-01 10:00:00")});
    const int kept = add({.createdAt = QStringLiteral("2024-05-01 10:00:01")});

    const StatusModel stored = waitForTask(saving.call(reading(), QStringLiteral("2024-05-01 10:00:00")));
    ASSERT_TRUE(waitUntil([&] { return !saving.retention().isCutting(); }));
    ASSERT_TRUE(stored.id.has_value());
    // The id is the one field the insert adds, so it is put into a fresh reading before the two
    // are compared.
    EXPECT_EQ(stored.copyWith(std::nullopt, std::nullopt, std::nullopt), reading().copyWith(std::nullopt, std::nullopt, *stored.id));
    EXPECT_FALSE(stored.createdAt.has_value());
    EXPECT_EQ(storedIds(), (QList<int>{kept, *stored.id}));

    const SqlRow row = db.query(QStringLiteral("SELECT * FROM status_history WHERE id = ?"), {*stored.id}).first();
    EXPECT_EQ(row.value("input_voltage").toDouble(), 219.5);
    EXPECT_EQ(row.value("battery_charge").toDouble(), 87.5);
    EXPECT_EQ(row.value("status").toInt(), 1);
}

// A reading stored late is dated with the time it was taken, in the form
// the table's own times have.
TEST_F(StatusSavingTransactionTest, AReadingWithItsTimeIsStoredWithThatTime)
{
    StatusModel taken = reading();
    // The 700 ms are there to be lost: the column holds whole seconds, cut off and not rounded up
    // to 09:59:59, while the returned model keeps the full time.
    taken.createdAt = QDateTime(QDate(2024, 5, 1), QTime(9, 59, 58, 700));
    const StatusModel stored = waitForTask(saving.call(taken, std::nullopt));
    EXPECT_EQ(stored.createdAt, taken.createdAt);
    EXPECT_EQ(db.query(QStringLiteral("SELECT created_at FROM status_history WHERE id = ?"), {*stored.id})
                  .first()
                  .value("created_at")
                  .toString(),
              QStringLiteral("2024-05-01 09:59:58"));
}

TEST_F(StatusSavingTransactionTest, WithNothingPastTheCutoffOnlyInserts)
{
    // An hour later than the cut-off, so out of its reach.
    const int old = add({.createdAt = QStringLiteral("2024-05-01 10:00:00")});
    const StatusModel stored = waitForTask(saving.call(reading(), QStringLiteral("2024-05-01 09:00:00")));
    ASSERT_TRUE(waitUntil([&] { return !saving.retention().isCutting(); }));
    EXPECT_EQ(storedIds(), (QList<int>{old, *stored.id}));
}

TEST_F(StatusSavingTransactionTest, AReadingWithoutItsChargeIsRefusedAndNothingChanges)
{
    const int old = add({.createdAt = QStringLiteral("2024-05-01 10:00:00")});
    StatusModel missing = reading();
    missing.battery.reset();
    // A cut-off in 2030 covers the old row, so finding it still there shows that the refused call
    // started no removal before it threw.
    EXPECT_THROW(waitForTask(saving.call(missing, QStringLiteral("2030-01-01 00:00:00"))), std::invalid_argument);
    EXPECT_EQ(storedIds(), (QList<int>{old}));
}

} // namespace
