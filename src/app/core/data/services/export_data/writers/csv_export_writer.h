#pragma once

#include "app/core/data/services/export_data/writers/export_target_file.h"
#include "app/core/data/services/export_data/writers/export_writer.h"
#include "app/core/models/export_column.h"

#include <string>

// Comma-separated text in UTF-8 with a byte-order mark; CR LF between lines,
// none after the last; fields quoted only when they hold a comma, a quote, CR
// or LF.
class CsvExportWriter : public ExportWriter {
public:
    CsvExportWriter(const QString &filePath, QList<ExportColumn> columns);

    void writeCells(const ExportCells &cells) override;
    void finish() override;

private:
    static void appendField(std::string &line, QByteArrayView utf8);

    ExportTargetFile m_file;
    QList<ExportColumn> m_columns;
    std::string m_chunk; // reused for every call, as ExportCells keeps its text
};
