#pragma once

#include "app/core/data/errors/exporting_exception.h"
#include "app/core/data/services/export_data/export_outcome.h"
#include "app/core/data/services/export_data/export_rows.h"
#include "app/core/data/utils/export_type.h"
#include "app/core/data/utils/exporting_table.h"
#include "app/core/models/export_column.h"
#include "app/core/models/export_data_notification_type.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

// Writes one table to a file, one export at a time, and reports on its two
// signals: `progress` (exporting, then success with the file's path) and
// `failed` (one typed error per failed or refused export).
class ExportDataService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Reads `rows` to the end. Without `path` the user picks one in the
    // save-file dialog; cancelling it ends the call without any report. An
    // export failure never throws here: it goes to `failed`. The outcome
    // tells the caller how it ended.
    virtual QCoro::Task<ExportOutcome> call(QList<ExportColumn> columns, ExportingTable table, ExportRows rows,
                                   ExportType type, std::optional<QString> path = std::nullopt) = 0;
    // The same with rows already formatted as cells in the columns' order
    // (what the history tables' own readers give).
    virtual QCoro::Task<ExportOutcome> call(QList<ExportColumn> columns, ExportingTable table, ExportCellRows rows,
                                   ExportType type, std::optional<QString> path = std::nullopt) = 0;

    // The table being written, absent when idle.
    virtual std::optional<ExportingTable> currentTable() const = 0;

signals:
    void progress(const ExportDataNotificationType &record);
    // An export starts writing `filePath` (through a temporary file beside it).
    void writing(const QString &filePath);
    void failed(const ExportingExceptionPtr &error);
};
