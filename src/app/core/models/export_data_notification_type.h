#pragma once

#include "app/core/data/utils/exporting_status.h"
#include "app/core/data/utils/exporting_table.h"

#include <QMetaType>
#include <QString>

#include <optional>

// One progress record of the export stream: the table while exporting, the
// written file's full path on success.
struct ExportDataNotificationType {
    std::optional<QString> path;
    std::optional<ExportingTable> table;
    ExportingStatus status = ExportingStatus::exporting;

    bool operator==(const ExportDataNotificationType &) const = default;
};

Q_DECLARE_METATYPE(ExportDataNotificationType)
