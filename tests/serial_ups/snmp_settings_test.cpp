/*
 * Takes one SNMP configuration row through insert, update and lookup in a temporary database,
 * waiting for each task before the next starts, since the update needs the id the insert returned.
 */
#include "serial_ups/snmp_settings.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

namespace {

TEST(SnmpSettingsTest, AddsUpdatesAndFindsTheRow)
{
    TemporaryDatabase db;
    SnmpSettings settings(*db.service);
    const int id = waitForTask(settings.addSnmpConfiguration(QStringLiteral("192.0.2.1"), QStringLiteral("161"), QStringLiteral("162")));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(waitForTask(settings.updateSnmpConfiguration(id, QStringLiteral("192.0.2.2"), QStringLiteral("1161"), QStringLiteral("1162"))));
    // No row has id + 1, so the update reports false; the single row found below shows that it did
    // not insert one instead.
    EXPECT_FALSE(waitForTask(settings.updateSnmpConfiguration(id + 1, QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2"))));

    const QList<SqlRow> rows = waitForTask(settings.findSnmpConfiguration());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("ip_address").toString(), QStringLiteral("192.0.2.2"));
    EXPECT_EQ(rows.first().value("snmp_port").toString(), QStringLiteral("1161"));
    // Local time, written by the program, in the stored form.
    EXPECT_EQ(rows.first().value("created_at").toString().size(), 19);
}

} // namespace
