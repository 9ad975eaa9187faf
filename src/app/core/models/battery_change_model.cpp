/*
 * Converts a battery change record to and from JSON and works out the next change date. Both
 * readers end in fromJson(), so the checks on the two fields lie in one place.
 */
#include "app/core/models/battery_change_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

const QString dateKey = QStringLiteral("lastChangeDate");
const QString frequencyKey = QStringLiteral("changeFrequency");

// A double holds every whole number exactly only up to 2^53 (9007199254740992), so larger ones are
// refused, as are fractions: 3.0 gives 3, 1.5 gives nothing.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::abs(number) > 9.007199254740992e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QVariantMap BatteryChangeModel::toMap() const
{
    return {{dateKey, lastChangeDate.toMSecsSinceEpoch()}, {frequencyKey, changeFrequency}};
}

QString BatteryChangeModel::toJson() const
{
    // Keys in this order, as the record has always been stored.
    return QStringLiteral("{\"%1\":%2,\"%3\":%4}")
        .arg(dateKey)
        .arg(lastChangeDate.toMSecsSinceEpoch())
        .arg(frequencyKey)
        .arg(changeFrequency);
}

std::optional<BatteryChangeModel> BatteryChangeModel::fromMap(const QVariantMap &map)
{
    // A number held as text becomes a JSON string here, which integerOf() then refuses.
    return fromJson(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson()));
}

std::optional<BatteryChangeModel> BatteryChangeModel::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<qint64> millis = integerOf(object.value(dateKey));
    const std::optional<qint64> months = integerOf(object.value(frequencyKey));
    // The upper limit also keeps the narrowing to int below from overflowing.
    if (!millis || !months || *months < 1 || *months > 100000)
        return std::nullopt;
    return BatteryChangeModel{QDateTime::fromMSecsSinceEpoch(*millis).toLocalTime(), int(*months)};
}

// With a frequency of 1, 31 January 10:00 gives 28 February 10:00, or the 29th in a leap year.
QDateTime BatteryChangeModel::nextChangeDate() const
{
    // QDate::addMonths lowers the day to the end of a shorter month.
    return QDateTime(lastChangeDate.date().addMonths(changeFrequency), lastChangeDate.time(), Qt::LocalTime);
}
