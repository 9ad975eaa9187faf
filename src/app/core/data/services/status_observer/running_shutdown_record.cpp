/*
 * Turns the record into one compact JSON text and back. Reading insists on a valid deadline and a
 * numeric upsMinutes, without which no countdown can be resumed; the other fields fall back to
 * defaults.
 */
#include "app/core/data/services/status_observer/running_shutdown_record.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing or non-string value becomes an empty string, which parses to an invalid QDateTime
// rather than an error; fromJson() tests only the deadline for that.
QDateTime timeOf(const QJsonObject &object, const char *key)
{
    return QDateTime::fromString(object.value(QLatin1String(key)).toString(), Qt::ISODateWithMs);
}

} // namespace

QString RunningShutdownRecord::toJson() const
{
    const QJsonObject object{
        {QStringLiteral("deadline"), deadline.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("upsMinutes"), upsMinutes},
        {QStringLiteral("upsSent"), upsSent},
        {QStringLiteral("warningAt"), warningAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("warningText"), warningText},
        {QStringLiteral("boot"), boot},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<RunningShutdownRecord> RunningShutdownRecord::fromJson(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Malformed text yields a null document, so this one test turns away both broken JSON and a
    // top-level array.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    RunningShutdownRecord record;
    record.deadline = timeOf(object, "deadline");
    record.warningAt = timeOf(object, "warningAt");
    const QJsonValue minutes = object.value(QStringLiteral("upsMinutes"));
    // A number in quotes, such as "5", is not a double and rejects the whole record.
    if (!record.deadline.isValid() || !minutes.isDouble())
        return std::nullopt;
    record.upsMinutes = minutes.toInt();
    // When absent this reads as false, so a resumed countdown arms the UPS timer again.
    record.upsSent = object.value(QStringLiteral("upsSent")).toBool();
    record.warningText = object.value(QStringLiteral("warningText")).toString();
    record.boot = object.value(QStringLiteral("boot")).toString();
    return record;
}
