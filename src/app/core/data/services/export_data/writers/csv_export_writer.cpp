#include "app/core/data/services/export_data/writers/csv_export_writer.h"

#include <algorithm>
#include <cstring>

CsvExportWriter::CsvExportWriter(const QString &filePath, QList<ExportColumn> columns)
    : m_file(filePath), m_columns(std::move(columns))
{
    QByteArray header("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            header.append(',');
        appendField(header, m_columns[i].label.toUtf8());
    }
    m_file.write(header);
}

void CsvExportWriter::appendField(QByteArray &line, QByteArrayView utf8)
{
    // The special characters are ASCII, so bytes of UTF-8 text are tested
    // as they are.
    const char *begin = utf8.data();
    const char *end = begin + utf8.size();
    const bool quoted = std::find_if(begin, end, [](char c) {
                            return c == ',' || c == '"' || c == '\r' || c == '\n';
                        }) != end;
    if (!quoted) {
        line.append(utf8);
        return;
    }
    line.append('"');
    for (const char *from = begin; from < end;) {
        const char *quote = static_cast<const char *>(std::memchr(from, '"', end - from));
        const char *stop = quote ? quote + 1 : end;
        line.append(from, stop - from);
        if (quote)
            line.append('"');
        from = stop;
    }
    line.append('"');
}

void CsvExportWriter::writeCells(const ExportCells &cells)
{
    m_chunk.clear(); // keeps its capacity
    const int columns = cells.columnCount();
    for (qsizetype r = 0; r < cells.rowCount(); ++r) {
        m_chunk.append("\r\n");
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                m_chunk.append(',');
            appendField(m_chunk, cells.cell(r, c));
        }
    }
    m_file.write(m_chunk);
}

void CsvExportWriter::finish() { m_file.commit(); }
