/*
 * Supplies canned export rows as coroutine streams that yield one batch at a time, so a failure
 * can come after some rows were already delivered.
 */
#include "support/export_rows_fixtures.h"

namespace exportfixtures {

ExportRows rowsFrom(QList<ExportRowBatch> batches)
{
    for (ExportRowBatch &batch : batches)
        co_yield batch;
}

ExportRows rowsFailingAfter(QList<ExportRowBatch> batches, std::function<void()> fail)
{
    for (ExportRowBatch &batch : batches)
        co_yield batch;
    fail();
}

QList<ExportRowBatch> numberedBatches(int count, int batchSize)
{
    QList<ExportRowBatch> batches;
    for (int i = 0; i < count; ++i) {
        // Opens a batch at every multiple of batchSize, which has to be above 0: 5 rows in twos
        // make batches of 2, 2 and 1.
        if (i % batchSize == 0)
            batches.append(ExportRowBatch());
        batches.last().append({{QStringLiteral("n"), i}, {QStringLiteral("text"), QStringLiteral("linha %1").arg(i)}});
    }
    return batches;
}

} // namespace exportfixtures
