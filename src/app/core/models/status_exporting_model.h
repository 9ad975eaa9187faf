#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/data/utils/exporting_frequency.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The automatic export of the status history: into which folder, in which
// format, how often, and when the next export is due.
struct StatusExportingModel {
    std::optional<QString> exportingPath;
    std::optional<ExportType> exportType;
    std::optional<ExportingFrequency> exportingFrequency;
    std::optional<QDateTime> exportingDate;

    static StatusExportingModel empty() { return {}; }

    // {"exportingPath", "exportingType": "pdf"|"xlsx"|"csv", "exportingFrequency":
    // name, "exportingDate": milliseconds since the epoch} in this order;
    // absent fields are null.
    QVariantMap toMap() const;
    QString toJson() const;
    // Missing or null keys give absent fields. None when the text is no JSON
    // object or a field has a value of the wrong kind or names no member.
    static std::optional<StatusExportingModel> fromMap(const QVariantMap &map);
    static std::optional<StatusExportingModel> fromJson(const QString &json);

    // Absent keeps the current date.
    StatusExportingModel copyWith(std::optional<QDateTime> newDate) const;

    // "StatusExportingModel(exportingPath: …, exportType: …, exportingFrequency: …, exportingDate: …)"
    QString toString() const;

    bool operator==(const StatusExportingModel &) const = default;
};
