/*
 * Draws cell texts as table pages into a PDF that streams through m_device into m_file. The
 * constructor starts the painter, writeCells() cuts each batch into pages of at most rowsPerPage()
 * rows, and drawPage() measures the columns and paints one page. finish() ends the painter, checks
 * for a kept device error and only then commits, so a throw on the way leaves the target
 * unreplaced.
 */
#include "app/core/data/services/export_data/writers/pdf_export_writer.h"


#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

namespace {

// Painter units are points: the writer runs at 72 dots per inch.
constexpr int Resolution = 72;
constexpr qreal PageWidth = 595.28;
constexpr qreal PageHeight = 841.89;
constexpr qreal Margin = 16;
constexpr qreal RowHeight = 30;
constexpr qreal Padding = 4;
constexpr qreal Radius = 8;
constexpr qreal BorderWidth = 1;
constexpr qreal PdfFontSize = 10;
const QColor Green(0x00, 0xB2, 0x6B);
const QColor LineColor(0xDC, 0xDC, 0xDC);

QRectF tableArea()
{
    // The box's border is centred on its outline; keep it inside the margins.
    const qreal half = BorderWidth / 2;
    return QRectF(Margin + half, Margin + half, PageWidth - 2 * Margin - BorderWidth,
                  PageHeight - 2 * Margin - BorderWidth);
}

} // namespace

// The height is 841.89 - 32 - 1 = 808.89 points, which holds 26 whole rows of 30. One is the
// header, leaving 25, the same as TablePageReader::PageSize, so a default batch fills one page.
int PdfExportWriter::rowsPerPage() { return static_cast<int>(tableArea().height() / RowHeight) - 1; }

PdfExportWriter::PdfExportWriter(const QString &filePath, QList<ExportColumn> columns)
    : m_file(filePath), m_device(m_file), m_columns(std::move(columns))
{
    for (const ExportColumn &column : m_columns)
        m_labels.append(column.label);
    m_device.open(QIODevice::WriteOnly);
    m_pdf = std::make_unique<QPdfWriter>(&m_device);
    m_pdf->setResolution(Resolution);
    m_pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Point));
    if (!m_painter.begin(m_pdf.get())) {
        // A failed write is the more telling cause, so it is thrown ahead of the general error.
        m_device.rethrowIfFailed();
        throw std::runtime_error("cannot start the PDF document");
    }
    m_regular = m_painter.font();
    m_regular.setPointSizeF(PdfFontSize);
    m_bold = m_regular;
    m_bold.setBold(true);
}

PdfExportWriter::~PdfExportWriter()
{
    // Still active when finish() was not reached; a painter has to end before the device it paints
    // on goes away.
    if (m_painter.isActive())
        m_painter.end();
}

void PdfExportWriter::writeCells(const ExportCells &cells)
{
    const int capacity = rowsPerPage();
    const int columns = cells.columnCount();
    QList<QStringList> page;
    page.reserve(capacity);
    qsizetype batchStart = 0;
    // Each entry is the row after the batch's last, so 25, 50, 60 stand for batches of 25, 25 and
    // 10 rows.
    for (const qsizetype batchEnd : cells.batchEnds()) {
        // One page per batch; a longer batch goes on over further pages, and
        // an empty one still gives its page.
        for (qsizetype start = batchStart; start < batchEnd || start == batchStart; start += capacity) {
            page.clear();
            // A batch of 60 rows starting at row 0 is drawn as rows 0 to 24, 25 to 49 and 50 to
            // 59.
            const qsizetype end = std::min<qsizetype>(batchEnd, start + capacity);
            for (qsizetype r = start; r < end; ++r) {
                QStringList row;
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) {
                    const QByteArrayView text = cells.cell(r, c);
                    row.append(QString::fromUtf8(text.data(), text.size()));
                }
                page.append(row);
            }
            drawPage(page);
            if (batchEnd == batchStart)
                break;
        }
        batchStart = batchEnd;
    }
    // Painting does not report a failed write, so it is raised here, once per call, instead of
    // waiting for finish().
    m_device.rethrowIfFailed();
}

void PdfExportWriter::drawPage(const QList<QStringList> &rows)
{
    // The document already has its first page once the painter has begun, so only later ones are
    // requested.
    if (m_pageStarted && !m_pdf->newPage())
        throw std::runtime_error("cannot start a PDF page");
    m_pageStarted = true;

    const qsizetype columnCount = m_labels.size();
    // Measured against the PDF writer, so the widths are in the page's own units and not the
    // screen's.
    const QFontMetricsF regularMetrics(m_regular, m_pdf.get());
    const QFontMetricsF boldMetrics(m_bold, m_pdf.get());

    // Natural widths, then stretched (or shrunk) to the full table width.
    QList<qreal> widths(columnCount);
    qreal natural = 0;
    for (qsizetype c = 0; c < columnCount; ++c) {
        qreal width = boldMetrics.horizontalAdvance(m_labels[c]);
        for (const QStringList &cells : rows)
            width = std::max(width, regularMetrics.horizontalAdvance(cells[c]));
        widths[c] = width + 2 * Padding;
        natural += widths[c];
    }
    const QRectF area = tableArea();
    // One row more than the data, for the header. The box ends with its last row, so a short page
    // has a short table.
    const QRectF box(area.topLeft(), QSizeF(area.width(), RowHeight * (rows.size() + 1)));
    // Natural widths of 200 and 300 in the 562.28-point box are scaled by 1.12456 to about 224.9
    // and 337.4. The test avoids dividing by zero when there are no columns.
    if (natural > 0) {
        for (qreal &width : widths)
            width *= box.width() / natural;
    }

    m_painter.setRenderHint(QPainter::Antialiasing);

    // Header background: rounded on top, square at the bottom.
    const QRectF header(box.topLeft(), QSizeF(box.width(), RowHeight));
    QPainterPath headerPath;
    headerPath.addRoundedRect(header, Radius, Radius);
    QPainterPath squareBottom;
    // Starts one radius below the top, so it fills in the lower corners and leaves the upper ones
    // round.
    squareBottom.addRect(header.adjusted(0, Radius, 0, 0));
    m_painter.fillPath(headerPath.united(squareBottom), Green);

    // Inner lines only; the box draws the outline.
    m_painter.setPen(QPen(LineColor, 1));
    // With 3 rows the lines lie 30, 60 and 90 points below the top of a 120-point box, so none
    // falls on its lower edge.
    for (qsizetype r = 1; r <= rows.size(); ++r) {
        const qreal y = box.top() + r * RowHeight;
        m_painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    qreal x = box.left();
    for (qsizetype c = 0; c + 1 < columnCount; ++c) {
        x += widths[c];
        m_painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }

    // Uses whatever pen is set, which is why the pen changes between the header and the data rows.
    // Each row must hold at least as many cells as there are labels.
    const auto drawRow = [&](const QStringList &cells, qreal top, const QFont &font) {
        m_painter.setFont(font);
        qreal left = box.left();
        for (qsizetype c = 0; c < columnCount; ++c) {
            const QRectF cell(left + Padding, top, widths[c] - 2 * Padding, RowHeight);
            // A text wider than its column wraps (a 30-point row holds two lines).
            m_painter.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, cells[c]);
            left += widths[c];
        }
    };
    m_painter.setPen(Qt::white);
    drawRow(m_labels, box.top(), m_bold);
    m_painter.setPen(Qt::black);
    for (qsizetype r = 0; r < rows.size(); ++r)
        drawRow(rows[r], box.top() + (r + 1) * RowHeight, m_regular);

    // The outline comes last to lie over the header fill and the ends of the grid lines; without a
    // brush it leaves the texts uncovered.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(Green, BorderWidth));
    m_painter.drawRoundedRect(box, Radius, Radius);
}

void PdfExportWriter::finish()
{
    // An export that drew no page still gets one, with the header row alone.
    if (!m_pageStarted)
        drawPage({});
    // Ending the painter writes the rest of the document, so the device error is checked after it,
    // and before the general one.
    const bool ended = m_painter.end();
    m_device.rethrowIfFailed();
    if (!ended)
        throw std::runtime_error("cannot finish the PDF document");
    m_device.close();
    m_file.commit();
}
