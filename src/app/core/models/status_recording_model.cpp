/*
 * Converts the recording settings between a struct, a QVariantMap and JSON text, refusing numbers
 * it cannot hold exactly. Reading a map goes through JSON text into fromJson, so both routes apply
 * the same checks, and one bad field rejects the whole result. Parsing does not ask for positive
 * periods: zero or a negative integer is read, and isUsable then turns it down.
 */
#include "app/core/models/status_recording_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

const QString intervalKey = QStringLiteral("recordingInterval");
const QString maxPeriodKey = QStringLiteral("maxRecordingPeriod");
const QString periodKey = QStringLiteral("recordingToDatabasePeriod");
const QString sizeKey = QStringLiteral("databaseSize");

// Absent for null or missing; false in `ok` for anything but an integer.
std::optional<qint64> integerOf(const QJsonValue &value, bool &ok, qint64 limit)
{
    // An absent value leaves `ok` as it was, so a field may be missing without failing the parse.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || std::abs(number) > double(limit)) {
        ok = false;
        return std::nullopt;
    }
    return qint64(number);
}

QString jsonNumber(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

} // namespace

StatusRecordingModel StatusRecordingModel::defaults()
{
    return {RecordingInterval::day, 1, 60, std::nullopt};
}

QVariantMap StatusRecordingModel::toMap() const
{
    auto orNull = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    return {{intervalKey, recordingInterval ? QVariant(recordingInterval->name()) : QVariant()},
            {maxPeriodKey, orNull(maxRecordingPeriod)},
            {periodKey, orNull(recordingToDatabasePeriod)},
            {sizeKey, orNull(databaseSize)}};
}

QString StatusRecordingModel::toJson() const
{
    // Written by hand: the keys keep this order.
    const QString interval = recordingInterval ? QStringLiteral("\"%1\"").arg(recordingInterval->name())
                                               : QStringLiteral("null");
    auto widen = [](const std::optional<int> &value) {
        return value ? std::optional<qint64>(*value) : std::nullopt;
    };
    // The multi-argument arg() fills all placeholders in one pass, so a percent sign inside a
    // value is not taken for another placeholder.
    return QStringLiteral("{\"%1\":%2,\"%3\":%4,\"%5\":%6,\"%7\":%8}")
        .arg(intervalKey, interval, maxPeriodKey, jsonNumber(widen(maxRecordingPeriod)), periodKey,
             jsonNumber(widen(recordingToDatabasePeriod)), sizeKey, jsonNumber(databaseSize));
}

std::optional<StatusRecordingModel> StatusRecordingModel::fromMap(const QVariantMap &map)
{
    return fromJson(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson()));
}

std::optional<StatusRecordingModel> StatusRecordingModel::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    StatusRecordingModel model;
    const QJsonValue interval = object.value(intervalKey);
    if (!interval.isNull() && !interval.isUndefined()) {
        model.recordingInterval = RecordingInterval::fromName(interval.toString());
        if (!interval.isString() || !model.recordingInterval)
            return std::nullopt;
    }
    // One flag serves all three integer reads and is not reset between them, so an early failure
    // still counts after later reads succeed.
    bool ok = true;
    const qint64 intLimit = std::numeric_limits<int>::max();
    if (const auto value = integerOf(object.value(maxPeriodKey), ok, intLimit))
        model.maxRecordingPeriod = int(*value);
    if (const auto value = integerOf(object.value(periodKey), ok, intLimit))
        model.recordingToDatabasePeriod = int(*value);
    // This is 2^53: up to here a double holds every integer exactly, so the cast to qint64 loses
    // nothing.
    model.databaseSize = integerOf(object.value(sizeKey), ok, qint64(9007199254740992));
    if (!ok)
        return std::nullopt;
    return model;
}

StatusRecordingModel StatusRecordingModel::copyWith(std::optional<qint64> newDatabaseSize) const
{
    StatusRecordingModel copy = *this;
    // An absent argument keeps the current size, so this method cannot clear it.
    if (newDatabaseSize)
        copy.databaseSize = newDatabaseSize;
    return copy;
}

bool StatusRecordingModel::isUsable() const
{
    return recordingInterval && maxRecordingPeriod && *maxRecordingPeriod >= 1 && recordingToDatabasePeriod
        && *recordingToDatabasePeriod >= 1;
}
