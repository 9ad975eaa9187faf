/*
 * Keeps the table being exported as plain state and updates it before each signal, so a slot that
 * asks currentTable() already sees the new state; call() completes as written without touching it.
 */
#pragma once

#include "app/core/data/services/export_data/export_data_service.h"

// An export service whose signals the test raises by hand.
class FakeExportDataService : public ExportDataService
{
public:
    QCoro::Task<ExportOutcome> call(QList<ExportColumn>, ExportingTable, ExportRows, ExportType,
                                    std::optional<QString>) override
    {
        co_return ExportOutcome::written;
    }
    QCoro::Task<ExportOutcome> call(QList<ExportColumn>, ExportingTable, ExportCellRows, ExportType,
                                    std::optional<QString>) override
    {
        co_return ExportOutcome::written;
    }
    std::optional<ExportingTable> currentTable() const override { return table; }

    void exporting(ExportingTable which)
    {
        table = which;
        emit progress({std::nullopt, which, ExportingStatus::exporting});
    }
    void succeed(const QString &path)
    {
        // Copied first, because the success signal still names the table after the reset.
        const auto which = table;
        table.reset();
        emit progress({path, which, ExportingStatus::success});
    }
    void fail(ExportingExceptionPtr error)
    {
        // A ConcurrentExportError leaves the table set, so the export already running stays
        // current; other errors clear it.
        if (!dynamic_cast<const ConcurrentExportError *>(error.get()))
            table.reset();
        emit failed(error);
    }

    std::optional<ExportingTable> table;
};
