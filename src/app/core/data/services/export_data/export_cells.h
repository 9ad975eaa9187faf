#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <string>
#include <vector>

struct ExportColumn;

// Rows of an export as their cell texts, in column order, UTF-8 in one
// buffer: a reader formats a whole read into it and a writer takes the texts
// as they are, with no allocation per row or cell. Each cell is followed by
// a NUL, so a writer can hand it on as a C string. The rows keep the batches
// they were read in (a PDF gives each batch its own page).
class ExportCells
{
public:
    explicit ExportCells(int columnCount = 0) : m_columns(columnCount) {}

    // The cells of row maps (one batch): each column's value by its key, as
    // exportCellText writes it.
    static ExportCells fromRows(const QList<QVariantMap> &rows, const QList<ExportColumn> &columns);

    int columnCount() const { return m_columns; }
    qsizetype rowCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }

    void reserve(qsizetype rows, qsizetype bytes);

    // One cell of the row being filled, in column order.
    void append(QByteArrayView utf8);
    void append(const QString &text) { append(QByteArrayView(text.toUtf8())); }
    // Completes the row being filled (it must have columnCount() cells).
    void endRow() { ++m_rows; }
    // Drops the cells of the row being filled.
    void dropPartialRow();

    QByteArrayView cell(qsizetype row, int column) const;
    // The same text, NUL-terminated; valid while this object is unchanged.
    const char *cString(qsizetype row, int column) const;

    // Ends the current batch (an empty one too: it still makes a PDF page).
    void endBatch();
    // The row index after each batch, in order. Rows after the last end
    // belong to no batch until endBatch().
    const QList<qsizetype> &batchEnds() const { return m_batchEnds; }

private:
    int m_columns = 0;
    qsizetype m_rows = 0;
    // A standard string's append is a bare copy into its room (QByteArray's
    // goes through its general insert): a CSV of 1,036,800 rows took 1.64 to
    // 1.76 s with it, 1.84 to 1.98 s before, on one processor.
    std::string m_text;
    std::vector<qsizetype> m_starts; // offset of each cell in m_text
    QList<qsizetype> m_batchEnds;
};
