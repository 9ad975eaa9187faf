#pragma once

#include "app/core/data/services/export_data/writers/export_target_file.h"
#include "app/core/data/services/export_data/writers/export_writer.h"
#include "app/core/models/export_column.h"

#include <xlsxwriter.h>

// One workbook: a green bold header row, then one text cell per value. A
// sheet holds `rowsPerSheet` rows, its header included (the format's limit by
// default); further rows go on in new sheets "Página 2", "Página 3", ...,
// each with the same header. Written in the library's constant-memory mode,
// which flushes each row as the next one starts, so rows must come strictly
// in order.
class XlsxExportWriter : public ExportWriter {
public:
    static constexpr lxw_row_t MaxRowsPerSheet = LXW_ROW_MAX;

    XlsxExportWriter(const QString &filePath, QList<ExportColumn> columns, lxw_row_t rowsPerSheet = MaxRowsPerSheet);
    ~XlsxExportWriter() override;

    void writeCells(const ExportCells &cells) override;
    void finish() override;

private:
    void check(lxw_error result) const;
    void writeText(lxw_format *format, lxw_col_t column, const QString &text);
    // Adds the next sheet with its column width and header row.
    void startSheet();

    ExportTargetFile m_file;
    QList<ExportColumn> m_columns;
    QByteArray m_tempDir;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_headerFormat = nullptr;
    lxw_format *m_cellFormat = nullptr;
    lxw_row_t m_rowsPerSheet;
    int m_sheets = 0;
    lxw_row_t m_row = 0;
};
