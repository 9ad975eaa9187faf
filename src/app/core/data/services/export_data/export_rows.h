#pragma once

#include "app/core/data/services/export_data/export_cells.h"

#include <QList>
#include <QVariantMap>

#include <exception>

#include <qcoro/qcoroasyncgenerator.h>

// One exported row: the value of each column by key (absent keys export as
// empty cells).
using ExportRow = QVariantMap;
using ExportRowBatch = QList<ExportRow>;

// The rows of one export, delivered batch by batch as they are read, so a
// table of any size passes through in constant memory. The stream fails by
// throwing (NoDataToExportError for an empty table).
using ExportRows = QCoro::AsyncGenerator<ExportRowBatch>;

// The same rows already as cell texts in the export's column order, one or
// more batches at a time: what the history tables export through.
using ExportCellRows = QCoro::AsyncGenerator<ExportCells>;

// Rows that fail at once with `failure`: an export that could not even start
// reports it like any other failure.
ExportCellRows failingExportRows(std::exception_ptr failure);
