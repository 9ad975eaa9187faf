#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// When the UPS battery was last replaced and how many months it lasts.
struct BatteryChangeModel {
    QDateTime lastChangeDate;
    int changeFrequency = 0;

    // {"lastChangeDate": milliseconds since the epoch, "changeFrequency": months}.
    QVariantMap toMap() const;
    QString toJson() const;
    // None unless both fields are integers and the frequency is at least one
    // month (a frequency of zero or less would make every check due).
    static std::optional<BatteryChangeModel> fromMap(const QVariantMap &map);
    static std::optional<BatteryChangeModel> fromJson(const QString &json);

    // lastChangeDate plus changeFrequency calendar months, the day lowered to
    // the last day of a shorter month, the time of day kept.
    QDateTime nextChangeDate() const;

    bool operator==(const BatteryChangeModel &) const = default;
};
