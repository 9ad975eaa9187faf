/*
 * Keeps the automatic export settings as a map or as JSON text and reads them back. Both ways in
 * end in fromJson, which treats each field as optional but gives up on the whole record at the
 * first present value it can't accept. The writers and the reader share the key constants, and
 * toJson output can be read by fromJson without loss except below a millisecond.
 */
#include "app/core/models/status_exporting_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

const QString pathKey = QStringLiteral("exportingPath");
const QString typeKey = QStringLiteral("exportingType");
const QString frequencyKey = QStringLiteral("exportingFrequency");
const QString dateKey = QStringLiteral("exportingDate");

// Finds the format by comparing with extensionOf, the function the writers use, so both directions
// agree. The comparison is exact, case included; a new ExportType must be added to this list to be
// readable.
std::optional<ExportType> exportTypeNamed(const QString &name)
{
    for (const ExportType type : {ExportType::pdf, ExportType::xlsx, ExportType::csv}) {
        if (extensionOf(type) == name)
            return type;
    }
    return std::nullopt;
}

// A missing key reads as undefined and an explicit null as null; both mean that the field is not
// set.
bool isAbsent(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

QString quoted(const QString &text)
{
    // A JSON string of `text`, escapes included.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // QJsonDocument needs an array or object at the top, so the text is wrapped in an array and
    // the brackets are cut off again: a"b becomes ["a\"b"] and then "a\"b".
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QVariantMap StatusExportingModel::toMap() const
{
    return {{pathKey, exportingPath ? QVariant(*exportingPath) : QVariant()},
            {typeKey, exportType ? QVariant(extensionOf(*exportType)) : QVariant()},
            {frequencyKey, exportingFrequency ? QVariant(exportingFrequency->name()) : QVariant()},
            {dateKey, exportingDate ? QVariant(exportingDate->toMSecsSinceEpoch()) : QVariant()}};
}

// A QJsonObject would sort its keys and put exportingDate first, which is why it is not used here.
QString StatusExportingModel::toJson() const
{
    // Written by hand: the keys keep this order.
    const QString null = QStringLiteral("null");
    // The values go in with a single arg call, so a path that contains "%3" is not mistaken for a
    // place marker.
    return QStringLiteral("{\"%1\":%2,\"%3\":%4,\"%5\":%6,\"%7\":%8}")
        .arg(pathKey, exportingPath ? quoted(*exportingPath) : null, typeKey,
             exportType ? quoted(extensionOf(*exportType)) : null, frequencyKey,
             exportingFrequency ? quoted(exportingFrequency->name()) : null, dateKey,
             exportingDate ? QString::number(exportingDate->toMSecsSinceEpoch()) : null);
}

std::optional<StatusExportingModel> StatusExportingModel::fromMap(const QVariantMap &map)
{
    // Going through JSON text gives a map the same checks as stored text.
    return fromJson(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson()));
}

std::optional<StatusExportingModel> StatusExportingModel::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    StatusExportingModel model;

    const QJsonValue path = object.value(pathKey);
    if (!isAbsent(path)) {
        if (!path.isString())
            return std::nullopt;
        model.exportingPath = path.toString();
    }
    const QJsonValue type = object.value(typeKey);
    if (!isAbsent(type)) {
        // toString gives an empty text for a value that is not a string, so looking it up before
        // the type test does no harm; the next condition rejects such a value.
        model.exportType = exportTypeNamed(type.toString());
        if (!type.isString() || !model.exportType)
            return std::nullopt;
    }
    const QJsonValue frequency = object.value(frequencyKey);
    if (!isAbsent(frequency)) {
        model.exportingFrequency = ExportingFrequency::fromName(frequency.toString());
        // A frequency that is present but unknown fails the whole record instead of being read as
        // absent.
        if (!frequency.isString() || !model.exportingFrequency)
            return std::nullopt;
    }
    const QJsonValue date = object.value(dateKey);
    if (!isAbsent(date)) {
        const double millis = date.toDouble();
        // Milliseconds, rounded down; beyond ±2^53 a double is no exact integer.
        if (!date.isDouble() || !std::isfinite(millis) || std::abs(millis) > 9007199254740992.0)
            return std::nullopt;
        // The range check above keeps the cast to qint64 defined. floor rounds down before the
        // epoch as well: -0.5 becomes -1, where the cast alone would give 0.
        model.exportingDate = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(millis))).toLocalTime();
    }
    return model;
}

StatusExportingModel StatusExportingModel::copyWith(std::optional<QDateTime> newDate) const
{
    StatusExportingModel copy = *this;
    // An empty argument means "keep", so this method can't clear a date.
    if (newDate)
        copy.exportingDate = newDate;
    return copy;
}

QString StatusExportingModel::toString() const
{
    // An absent field prints as null, while a path that is set but empty prints as nothing.
    const QString null = QStringLiteral("null");
    return QStringLiteral("StatusExportingModel(exportingPath: %1, exportType: %2, exportingFrequency: %3, "
                          "exportingDate: %4)")
        .arg(exportingPath.value_or(null), exportType ? extensionOf(*exportType) : null,
             exportingFrequency ? exportingFrequency->name() : null,
             exportingDate ? exportingDate->toString(Qt::ISODateWithMs) : null);
}
