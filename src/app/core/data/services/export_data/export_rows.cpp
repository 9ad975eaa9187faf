/*
 * Turns a stored exception into a row stream that throws it when read.
 */
#include "app/core/data/services/export_data/export_rows.h"

ExportCellRows failingExportRows(std::exception_ptr failure)
{
    std::rethrow_exception(failure);
    // Never reached, but it makes this function a coroutine.
    co_return;
}
