/*
 * Streams batches of cells into a workbook that grows at the target's temporary path and takes its
 * final place only at the end. Construction opens the workbook, sets up the two formats and starts
 * the first sheet; each later batch goes on from the row where the last one stopped. Finishing
 * closes the workbook, which writes it out, and then commits it. Library error codes become
 * exceptions along the way, so a failure never reaches the commit.
 */
#include "app/core/data/services/export_data/writers/xlsx_export_writer.h"

#include "app/core/data/errors/export_file_error.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <string>
#include <stdexcept>

namespace {

constexpr double XlsxFontSize = 12;
constexpr double FirstColumnWidth = 35;
constexpr lxw_color_t HeaderBackground = 0x00B26B;
constexpr lxw_color_t HeaderText = 0xFFFFFF;

} // namespace

// A sheet needs its header and at least one data row, so a limit of 0 or 1 is raised to 2, and one
// above the format's maximum is lowered to it.
XlsxExportWriter::XlsxExportWriter(const QString &filePath, QList<ExportColumn> columns, lxw_row_t rowsPerSheet)
    : m_file(filePath), m_columns(std::move(columns)),
      m_tempDir(QFile::encodeName(QFileInfo(filePath).absolutePath())),
      m_rowsPerSheet(std::clamp<lxw_row_t>(rowsPerSheet, 2, MaxRowsPerSheet))
{
    // The library opens the file by name when the workbook is closed.
    m_file.releaseDescriptor();
    const QByteArray path = QFile::encodeName(m_file.tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempDir.data();
    m_workbook = workbook_new_opt(path.constData(), &options);
    if (!m_workbook)
        throw std::runtime_error("cannot create the workbook");
    m_headerFormat = workbook_add_format(m_workbook);
    m_cellFormat = workbook_add_format(m_workbook);
    if (!m_headerFormat || !m_cellFormat)
        throw std::runtime_error("cannot set up the formats");

    format_set_bold(m_headerFormat);
    format_set_font_size(m_headerFormat, XlsxFontSize);
    format_set_align(m_headerFormat, LXW_ALIGN_CENTER);
    format_set_bg_color(m_headerFormat, HeaderBackground);
    format_set_font_color(m_headerFormat, HeaderText);
    format_set_font_size(m_cellFormat, XlsxFontSize);
    format_set_align(m_cellFormat, LXW_ALIGN_CENTER);
    startSheet();
}

void XlsxExportWriter::startSheet()
{
    ++m_sheets;
    // The first sheet keeps the library's default name.
    const QByteArray name = m_sheets == 1 ? QByteArray() : QStringLiteral("Página %1").arg(m_sheets).toUtf8();
    m_sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : name.constData());
    if (!m_sheet)
        throw std::runtime_error("cannot add worksheet " + std::to_string(m_sheets));
    // The sheet and the row must both be switched before the header is written, since writeText
    // puts its text at m_row of m_sheet.
    m_row = 0;
    check(worksheet_set_column(m_sheet, 0, 0, FirstColumnWidth, nullptr));
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        writeText(m_headerFormat, static_cast<lxw_col_t>(i), m_columns[i].label);
    ++m_row;
}

XlsxExportWriter::~XlsxExportWriter()
{
    // Null once finish() has begun closing; otherwise the workbook is dropped without being
    // written out.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void XlsxExportWriter::check(lxw_error result) const
{
    if (result != LXW_NO_ERROR)
        throw std::runtime_error(std::string("spreadsheet: ") + lxw_strerror(result));
}

void XlsxExportWriter::writeText(lxw_format *format, lxw_col_t column, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(m_sheet, m_row, column, utf8.constData(), format));
}

void XlsxExportWriter::writeCells(const ExportCells &cells)
{
    const int columns = cells.columnCount();
    for (qsizetype r = 0; r < cells.rowCount(); ++r) {
        // Tested before a row rather than after it, so rows that fill a sheet exactly leave no
        // empty one behind. With a limit of 3 the header takes row 0 and data rows 1 and 2; the
        // next row finds m_row at 3 and opens a new sheet.
        if (m_row == m_rowsPerSheet)
            startSheet();
        for (int c = 0; c < columns; ++c)
            check(worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(c), cells.cString(r, c), m_cellFormat));
        ++m_row;
    }
}

void XlsxExportWriter::finish()
{
    lxw_workbook *workbook = m_workbook;
    m_workbook = nullptr; // closing frees it, whatever the result
    // Cleared so that a value left by some earlier call isn't reported as the cause of this
    // failure.
    errno = 0;
    const lxw_error result = workbook_close(workbook);
    if (result == LXW_ERROR_CREATING_XLSX_FILE && errno != 0)
        throw ExportFileError(QStringLiteral("cannot write"), m_file.tempPath(), errno);
    check(result);
    m_file.commit();
}
