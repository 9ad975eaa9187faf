/*
 * Checks that export settings survive their JSON and map forms with the key order fixed, and that
 * one bad field makes the whole JSON record unreadable.
 */
#include "app/core/models/status_exporting_model.h"

#include <gtest/gtest.h>

TEST(StatusExportingModel, JsonKeepsKeyOrderAndReadsBack)
{
    const QDateTime date(QDate(2024, 5, 14), QTime(9, 5, 0, 250));
    // The quotes in the path must come out escaped, or they would end the JSON string early.
    const StatusExportingModel model{QStringLiteral("/home/u/\"exports\""), ExportType::csv,
                                     ExportingFrequency::weekly, date};
    EXPECT_EQ(model.toJson(), QStringLiteral("{\"exportingPath\":\"/home/u/\\\"exports\\\"\",\"exportingType\":\"csv\","
                                             "\"exportingFrequency\":\"weekly\",\"exportingDate\":%1}")
                                  .arg(date.toMSecsSinceEpoch()));
    EXPECT_EQ(StatusExportingModel::fromJson(model.toJson()), model);
    EXPECT_EQ(StatusExportingModel::fromMap(model.toMap()), model);
    EXPECT_EQ(StatusExportingModel::fromJson(StatusExportingModel::empty().toJson()), StatusExportingModel::empty());
    // An absent argument keeps the current value and does not clear it.
    EXPECT_EQ(model.copyWith(std::nullopt), model);
    EXPECT_TRUE(model.toString().startsWith(QStringLiteral("StatusExportingModel(exportingPath: /home/u/")));
}

TEST(StatusExportingModel, DamagedRecords)
{
    // Missing keys are not what fails here: a record with only exportingDate is read below. An
    // unknown name or a wrong type is enough.
    for (const char *json : {"", "[]", "{\"exportingType\":\"doc\"}", "{\"exportingFrequency\":\"hourly\"}",
                             "{\"exportingPath\":3}", "{\"exportingDate\":\"today\"}", "{\"exportingType\":1}"})
        EXPECT_FALSE(StatusExportingModel::fromJson(QString::fromLatin1(json))) << json;
    // Fractions of a millisecond are dropped.
    EXPECT_EQ(StatusExportingModel::fromJson(QStringLiteral("{\"exportingDate\":1000.7}"))->exportingDate,
              QDateTime::fromMSecsSinceEpoch(1000));
}
