#pragma once

#include "app/core/data/services/export_data/export_rows.h"

#include <exception>
#include <functional>

namespace exportfixtures {

// The given batches, in order.
ExportRows rowsFrom(QList<ExportRowBatch> batches);

// The given batches, then the stream fails with what `fail` throws.
ExportRows rowsFailingAfter(QList<ExportRowBatch> batches, std::function<void()> fail);

// `count` rows split into batches of `batchSize`; row i maps "n" to i and
// "text" to "linha i".
QList<ExportRowBatch> numberedBatches(int count, int batchSize);

} // namespace exportfixtures
