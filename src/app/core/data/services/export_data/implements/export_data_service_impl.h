/*
 * Runs exports one at a time: the table being written doubles as the busy mark, and the call for
 * value maps ends in the one for cell rows.
 */
#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/save_file_dialog.h"

#include <exception>

class ExportDataServiceImpl : public ExportDataService {
    Q_OBJECT

public:
    explicit ExportDataServiceImpl(SaveFileDialog &saveFileDialog, QObject *parent = nullptr);

    QCoro::Task<ExportOutcome> call(QList<ExportColumn> columns, ExportingTable table, ExportRows rows, ExportType type,
                           std::optional<QString> path = std::nullopt) override;
    QCoro::Task<ExportOutcome> call(QList<ExportColumn> columns, ExportingTable table, ExportCellRows rows, ExportType type,
                           std::optional<QString> path = std::nullopt) override;

    std::optional<ExportingTable> currentTable() const override { return m_currentTable; }

    // The error the user is shown for a failed export.
    static ExportingExceptionPtr errorFor(const std::exception_ptr &failure);

    // `path` with "." + `extension` appended unless it already ends with it.
    static QString withExtension(const QString &path, const QString &extension);

private:
    // Held by reference, so the dialog must outlive this service; it is asked only when a call
    // brings no path.
    SaveFileDialog &m_saveFileDialog;
    // Set while a file is written but not while the dialog is open, so two calls may both be
    // waiting for a path.
    std::optional<ExportingTable> m_currentTable;
};
