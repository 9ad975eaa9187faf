/*
 * Packs formatted cells into one text buffer and finds them again through start offsets kept row
 * after row. Cells are appended left to right, endRow counts a finished row and endBatch notes the
 * count so far, so offsets beyond the counted rows belong to a row still being filled.
 */
#include "app/core/data/services/export_data/export_cells.h"

#include "app/core/data/services/export_data/writers/export_cell_text.h"
#include "app/core/models/export_column.h"

ExportCells ExportCells::fromRows(const QList<QVariantMap> &rows, const QList<ExportColumn> &columns)
{
    ExportCells cells(static_cast<int>(columns.size()));
    for (const QVariantMap &row : rows) {
        for (const ExportColumn &column : columns)
            cells.append(exportCellText(row.value(column.key)));
        cells.endRow();
    }
    cells.endBatch();
    return cells;
}

void ExportCells::reserve(qsizetype rows, qsizetype bytes)
{
    m_starts.reserve(rows * m_columns);
    m_text.reserve(bytes);
}

void ExportCells::append(QByteArrayView utf8)
{
    m_starts.push_back(static_cast<qsizetype>(m_text.size()));
    m_text.append(utf8.data(), utf8.size());
    m_text.push_back('\0');
}

void ExportCells::dropPartialRow()
{
    const auto keep = static_cast<std::size_t>(m_rows * m_columns);
    if (keep == m_starts.size())
        return;
    // With 3 columns, 2 finished rows and 7 offsets, keep is 6: the text is cut where the seventh
    // cell starts, before that offset is dropped.
    m_text.resize(m_starts[keep]);
    m_starts.resize(keep);
}

QByteArrayView ExportCells::cell(qsizetype row, int column) const
{
    const qsizetype index = row * m_columns + column;
    const qsizetype start = m_starts[index];
    const qsizetype end = static_cast<std::size_t>(index + 1) < m_starts.size() ? m_starts[index + 1]
                                                                                : static_cast<qsizetype>(m_text.size());
    // The 1 taken off is the cell's NUL, so an empty cell gives length 0.
    return QByteArrayView(m_text.data() + start, end - start - 1);
}

const char *ExportCells::cString(qsizetype row, int column) const
{
    return m_text.data() + m_starts[row * m_columns + column];
}

void ExportCells::endBatch()
{
    // Batches of 25 and 10 rows give the ends 25 and 35.
    m_batchEnds.append(m_rows);
}
