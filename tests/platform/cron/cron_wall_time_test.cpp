#include "platform/cron/cron_wall_time.h"

#include <gtest/gtest.h>

namespace {

// The integer arithmetic agrees with Qt's calendar at the edges that matter:
// the epoch, before it, leap days and century years, year and month ends.
TEST(CronWallTimeTest, AgreesWithTheCalendar)
{
    const QDateTime instants[] = {
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(1900, 2, 28), QTime(12, 30, 15), Qt::UTC),
        QDateTime(QDate(1900, 3, 1), QTime(0, 0, 1), Qt::UTC),
        QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 500), Qt::UTC),
        QDateTime(QDate(2000, 3, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2024, 2, 29), QTime(6, 7, 8), Qt::UTC),
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC),
        QDateTime(QDate(2100, 2, 28), QTime(23, 0), Qt::UTC),
        QDateTime(QDate(2100, 3, 1), QTime(1, 2, 3), Qt::UTC),
    };
    for (const QDateTime &instant : instants) {
        EXPECT_EQ(CronWallTime::fromLocalMs(instant.toMSecsSinceEpoch()), CronWallTime::fromDateTime(instant))
            << instant.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(CronWallTimeTest, AgreesWithTheCalendarOnEveryDayOfFourCenturies)
{
    // One instant a day, at a time that moves through the day, from 1801 to 2201.
    const QDateTime first(QDate(1801, 1, 1), QTime(0, 0), Qt::UTC);
    const qint64 start = first.toMSecsSinceEpoch();
    for (qint64 day = 0; day < 146097; ++day) {
        const qint64 ms = start + day * 86400000 + (day * 7919 % 86400) * 1000 + day % 1000;
        const CronWallTime wall = CronWallTime::fromLocalMs(ms);
        const CronWallTime expected = CronWallTime::fromDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        if (wall != expected) {
            ADD_FAILURE() << QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate).toStdString();
            return;
        }
    }
}

} // namespace
