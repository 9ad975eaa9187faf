/*
 * Builds comma-separated text in memory and passes it to an ExportTargetFile. The constructor
 * writes the header line, each writeCells() call gathers its rows in one chunk and writes that in
 * one go, and finish() commits the file. A data row begins with its line break instead of ending
 * with one, so the chunks join up and the last line stays open.
 */
#include "app/core/data/services/export_data/writers/csv_export_writer.h"

#include <algorithm>
#include <cstring>

CsvExportWriter::CsvExportWriter(const QString &filePath, QList<ExportColumn> columns)
    : m_file(filePath), m_columns(std::move(columns))
{
    std::string header("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            header.push_back(',');
        appendField(header, m_columns[i].label.toUtf8());
    }
    m_file.write(QByteArrayView(header.data(), header.size()));
}

void CsvExportWriter::appendField(std::string &line, QByteArrayView utf8)
{
    // The special characters are ASCII, so bytes of UTF-8 text are tested
    // as they are.
    const char *begin = utf8.data();
    const char *end = begin + utf8.size();
    // An empty field holds none of these, so it is written as nothing, not as a pair of quotes.
    const bool quoted = std::find_if(begin, end, [](char c) {
                            return c == ',' || c == '"' || c == '\r' || c == '\n';
                        }) != end;
    if (!quoted) {
        line.append(begin, end - begin);
        return;
    }
    line.push_back('"');
    // Each pass copies up to and including the next quote and then adds a second one, so a"b comes
    // out as "a""b". When no quote is left, the rest is copied in one piece.
    for (const char *from = begin; from < end;) {
        const char *quote = static_cast<const char *>(std::memchr(from, '"', end - from));
        const char *stop = quote ? quote + 1 : end;
        line.append(from, stop - from);
        if (quote)
            line.push_back('"');
        from = stop;
    }
    line.push_back('"');
}

void CsvExportWriter::writeCells(const ExportCells &cells)
{
    m_chunk.clear(); // keeps its capacity
    const int columns = cells.columnCount();
    for (qsizetype r = 0; r < cells.rowCount(); ++r) {
        m_chunk.append("\r\n");
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                m_chunk.push_back(',');
            appendField(m_chunk, cells.cell(r, c));
        }
    }
    m_file.write(QByteArrayView(m_chunk.data(), m_chunk.size()));
}

void CsvExportWriter::finish() { m_file.commit(); }
