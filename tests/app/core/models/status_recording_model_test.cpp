/*
 * Checks recording settings in two stages: whether a JSON record can be decoded at all, and
 * whether the decoded settings are complete enough to use. A missing interval or period still
 * decodes but is not usable, whereas a wrong type fails the decoding. The names and labels of the
 * recording intervals are checked as well.
 */
#include "app/core/models/status_recording_model.h"

#include <gtest/gtest.h>

TEST(StatusRecordingModel, JsonKeepsKeyOrderAndNulls)
{
    const StatusRecordingModel model{RecordingInterval::week, 2, 10, std::nullopt};
    // An unset databaseSize is written as null and not left out.
    EXPECT_EQ(model.toJson(), QStringLiteral("{\"recordingInterval\":\"week\",\"maxRecordingPeriod\":2,"
                                             "\"recordingToDatabasePeriod\":10,\"databaseSize\":null}"));
    EXPECT_EQ(StatusRecordingModel::fromJson(model.toJson()), model);
    EXPECT_EQ(StatusRecordingModel::fromMap(model.toMap()), model);
    EXPECT_EQ(StatusRecordingModel::fromJson(StatusRecordingModel::empty().toJson()), StatusRecordingModel::empty());
    // An object without keys is a valid record with nothing set, not a damaged one.
    EXPECT_EQ(StatusRecordingModel::fromJson(QStringLiteral("{}")), StatusRecordingModel::empty());
    EXPECT_EQ(model.copyWith(4096).databaseSize, 4096);
}

TEST(StatusRecordingModel, DamagedAndIncompleteRecords)
{
    struct Case {
        const char *json;
        bool decodes;
        bool usable;
    };
    // The first record is usable although it has no databaseSize. A period of 0 has the right
    // type, so it decodes but is not usable; 1.5 is not a whole number and fails at once. A null
    // counts like a missing key.
    const Case cases[] = {
        {"{\"recordingInterval\":\"month\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":30}", true, true},
        {"{\"recordingInterval\":\"hour\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":30}", false, false},
        {"{\"recordingInterval\":3,\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":30}", false, false},
        {"{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1.5,\"recordingToDatabasePeriod\":30}", false, false},
        {"{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":\"1\",\"recordingToDatabasePeriod\":30}", false, false},
        {"{\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":30}", true, false},
        {"{\"recordingInterval\":\"day\",\"recordingToDatabasePeriod\":30}", true, false},
        {"{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":null}", true, false},
        {"{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":0}", true, false},
        {"{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":0,\"recordingToDatabasePeriod\":5}", true, false},
        {"not json", false, false},
        {"[1]", false, false},
    };
    for (const Case &c : cases) {
        const auto model = StatusRecordingModel::fromJson(QString::fromLatin1(c.json));
        EXPECT_EQ(model.has_value(), c.decodes) << c.json;
        // The optional is tested first, so isUsable() is not called on a record that failed to
        // decode.
        EXPECT_EQ(model && model->isUsable(), c.usable) << c.json;
    }
}

TEST(RecordingInterval, NamesAndLabels)
{
    QStringList labels;
    for (const RecordingInterval interval : RecordingInterval::values()) {
        labels << interval.label();
        EXPECT_EQ(RecordingInterval::fromName(interval.name()), interval);
    }
    // The outer parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(labels, (QStringList{"Dia", "Semana", "Mês", "Ano"}));
    // A label is display text and is not accepted in place of a name.
    EXPECT_FALSE(RecordingInterval::fromName(u"Dia"));
}
