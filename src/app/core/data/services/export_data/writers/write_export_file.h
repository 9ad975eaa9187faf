#pragma once

#include "app/core/data/services/export_data/export_rows.h"
#include "app/core/data/services/export_data/writers/export_writer.h"
#include "app/core/data/utils/export_type.h"
#include "app/core/models/export_column.h"

#include <qcoro/qcorotask.h>

#include <memory>

// The cells of row maps, converted one batch at a time as they are read.
ExportCellRows exportCellsOf(ExportRows rows, QList<ExportColumn> columns);

// The writer of one format for the file at `filePath` (extension included).
std::unique_ptr<ExportWriter> createExportWriter(ExportType type, const QString &filePath,
                                                 const QList<ExportColumn> &columns);

// Reads `rows` to the end on the calling (event-loop) thread and writes every
// batch on one worker thread of its own, so the file's blocking I/O and the
// page rendering never stall the loop. Throws what the rows stream or the
// writer threw; the target is replaced only when everything succeeded.
QCoro::Task<void> writeExportFile(ExportType type, QString filePath, QList<ExportColumn> columns, ExportRows rows);
// The same for rows already formatted as cells. The next cells are read
// while the writer writes the last ones.
QCoro::Task<void> writeExportFile(ExportType type, QString filePath, QList<ExportColumn> columns, ExportCellRows rows);
