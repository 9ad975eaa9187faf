#include "app/core/data/services/export_data/writers/csv_export_writer.h"

#include "app/core/data/services/export_data/writers/export_cell_text.h"

CsvExportWriter::CsvExportWriter(const QString &filePath, QList<ExportColumn> columns)
    : m_file(filePath), m_columns(std::move(columns))
{
    QByteArray header("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            header.append(',');
        appendField(header, m_columns[i].label);
    }
    m_file.write(header);
}

void CsvExportWriter::appendField(QByteArray &line, const QString &text) const
{
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted) {
        line.append(text.toUtf8());
        return;
    }
    line.append('"');
    line.append(QString(text).replace(u'"', QStringLiteral("\"\"")).toUtf8());
    line.append('"');
}

void CsvExportWriter::writeBatch(const ExportRowBatch &rows)
{
    QByteArray chunk;
    for (const ExportRow &row : rows) {
        chunk.append("\r\n");
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (i > 0)
                chunk.append(',');
            appendField(chunk, exportCellText(row.value(m_columns[i].key)));
        }
    }
    m_file.write(chunk);
}

void CsvExportWriter::finish() { m_file.commit(); }
