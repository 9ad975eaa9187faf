#pragma once

#include "app/core/data/services/export_data/export_rows.h"

// Writes one table to one file, a few batches of cell texts at a time. A writer opens its target
// when built, takes the batches in order, and replaces the target file only
// in finish(); destroyed before that, it leaves the target as it was.
// Writers are synchronous and must be driven from one thread.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;

    virtual void writeCells(const ExportCells &cells) = 0;
    virtual void finish() = 0;
};
