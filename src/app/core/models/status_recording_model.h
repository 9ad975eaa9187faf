#pragma once

#include "app/core/data/utils/recording_interval.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// How the status history is recorded: a row every `recordingToDatabasePeriod`
// seconds, kept for `maxRecordingPeriod` units of `recordingInterval`.
// `databaseSize` belongs to the settings screen; recording ignores it.
struct StatusRecordingModel {
    std::optional<RecordingInterval> recordingInterval;
    std::optional<int> maxRecordingPeriod;
    std::optional<int> recordingToDatabasePeriod;
    std::optional<qint64> databaseSize;

    // One row a minute, kept for one day.
    static StatusRecordingModel defaults();
    static StatusRecordingModel empty() { return {}; }

    // {"recordingInterval": name, "maxRecordingPeriod", "recordingToDatabasePeriod",
    // "databaseSize"} in this order; absent fields are null.
    QVariantMap toMap() const;
    QString toJson() const;
    // Missing or null keys give absent fields. None when the text is no JSON
    // object, the interval names no unit or a number is not an integer.
    static std::optional<StatusRecordingModel> fromMap(const QVariantMap &map);
    static std::optional<StatusRecordingModel> fromJson(const QString &json);

    StatusRecordingModel copyWith(std::optional<qint64> newDatabaseSize) const;

    // Every field that recording needs is present and at least 1.
    bool isUsable() const;

    bool operator==(const StatusRecordingModel &) const = default;
};
