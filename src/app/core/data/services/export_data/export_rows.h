#pragma once

#include <QList>
#include <QVariantMap>

#include <qcoro/qcoroasyncgenerator.h>

// One exported row: the value of each column by key (absent keys export as
// empty cells).
using ExportRow = QVariantMap;
using ExportRowBatch = QList<ExportRow>;

// The rows of one export, delivered batch by batch as they are read, so a
// table of any size passes through in constant memory. The stream fails by
// throwing (NoDataToExportError for an empty table).
using ExportRows = QCoro::AsyncGenerator<ExportRowBatch>;
