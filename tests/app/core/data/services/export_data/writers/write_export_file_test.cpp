/*
 * Writes small exports as CSV, XLSX and PDF into a temporary folder and reads the files back to
 * check their content, their layout and what is left on disk. Most tests go through
 * writeExportFile, which takes a stream of row batches; the sheet test drives XlsxExportWriter
 * directly to set a small sheet limit. The last tests make the stream or the file system fail and
 * check that the error comes through and that no partial file stays.
 */
#include "app/core/data/errors/export_file_error.h"
#include "app/core/data/services/export_data/writers/pdf_export_writer.h"
#include "app/core/data/services/export_data/writers/write_export_file.h"
#include "app/core/data/services/export_data/writers/xlsx_export_writer.h"

#include "support/export_file_readers.h"
#include "support/export_rows_fixtures.h"
#include "support/wait_for_task.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace exportfiles;
using namespace exportfixtures;

namespace {

// Each column pairs a header text with the key its values have in a row. The ampersand in the
// first header has to survive the XML of the XLSX file.
const QList<ExportColumn> Columns = {
    {QStringLiteral("Data & Hora"), QStringLiteral("createdAt")},
    {QStringLiteral("Tensão de Entrada (V)"), QStringLiteral("inputVoltage")},
    {QStringLiteral("Observação"), QStringLiteral("note")},
};

// Two rows: awkward texts for CSV in the first, a missing value in the second.
const QList<ExportRowBatch> TwoRows = {{
    {{QStringLiteral("createdAt"), QStringLiteral("01/02/2024 10:00:00")},
     {QStringLiteral("inputVoltage"), 220.0},
     {QStringLiteral("note"), QStringLiteral("disse \"olá\", depois\nsaiu")}},
    {{QStringLiteral("createdAt"), QStringLiteral("02/02/2024 11:30:00")},
     {QStringLiteral("inputVoltage"), 119.5}},
}};

// Keys of the numbered rows, whose texts read "linha 0", "linha 1" and so on, so a text found in a
// file tells which row it came from.
const QList<ExportColumn> NumberedColumns = {
    {QStringLiteral("Número"), QStringLiteral("n")},
    {QStringLiteral("Descrição"), QStringLiteral("text")},
};

class WriteExportFile : public ::testing::Test {
protected:
    QString pathOf(const QString &name) const { return dir.filePath(name); }

    // Blocks until the export is done. A failure of the export is thrown from here, which the
    // failure tests rely on.
    void write(ExportType type, const QString &path, const QList<ExportColumn> &columns, ExportRows rows)
    {
        waitForTask(writeExportFile(type, path, columns, std::move(rows)));
    }

    // Nothing but the given names in the folder: no temporary file left over.
    void expectOnlyFiles(const QStringList &names) const
    {
        // Hidden files are listed because a temporary file's name may start with a dot. Folders
        // are not listed, so a test may create some without naming them.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), names);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(WriteExportFile, CsvQuotesOnlyWhereNeededAndHasNoFinalLineEnd)
{
    const QString path = pathOf(QStringLiteral("t.csv"));
    write(ExportType::csv, path, Columns, rowsFrom(TwoRows));

    const QByteArray bytes = readBytes(path);
    // The file starts with the three-byte UTF-8 mark, which is skipped in the comparison below.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Quotes inside a quoted field are doubled, and its line break stays a single \n while rows
    // are parted by \r\n. The missing note leaves a closing comma, so each row keeps three fields.
    EXPECT_EQ(bytes.mid(3), QStringLiteral("Data & Hora,Tensão de Entrada (V),Observação\r\n"
                                           "01/02/2024 10:00:00,220.0,\"disse \"\"olá\"\", depois\nsaiu\"\r\n"
                                           "02/02/2024 11:30:00,119.5,")
                                .toUtf8());
    EXPECT_EQ(parseCsv(path),
              (QList<QStringList>{{"Data & Hora", "Tensão de Entrada (V)", "Observação"},
                                  {"01/02/2024 10:00:00", "220.0", "disse \"olá\", depois\nsaiu"},
                                  {"02/02/2024 11:30:00", "119.5", ""}}));
    expectOnlyFiles({QStringLiteral("t.csv")});
}

TEST_F(WriteExportFile, XlsxHasAStyledHeaderRowAndOneTextRowPerRow)
{
    const QString path = pathOf(QStringLiteral("t.xlsx"));
    write(ExportType::xlsx, path, Columns, rowsFrom(TwoRows));

    const QList<XlsxRow> rows = readXlsxSheet(path);
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(rows[0].size(), 3);
    EXPECT_EQ(rows[0][0].text, QStringLiteral("Data & Hora"));
    EXPECT_EQ(rows[0][2].text, QStringLiteral("Observação"));
    EXPECT_EQ(rows[1][1].text, QStringLiteral("220.0"));
    EXPECT_EQ(rows[1][2].text, QStringLiteral("disse \"olá\", depois\nsaiu"));
    ASSERT_EQ(rows[2].size(), 3); // the missing value is an empty cell
    EXPECT_EQ(rows[2][2].ref, QStringLiteral("C3"));
    EXPECT_EQ(rows[2][2].text, QString());

    // The header's own style: bold white on green; data cells share another.
    EXPECT_NE(rows[0][0].style, rows[1][0].style);
    // The second cell is the one without a value: it is still written and styled like the other
    // data cells.
    EXPECT_EQ(rows[1][0].style, rows[2][2].style);
    const QString styles = readXlsxPart(path, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains(QStringLiteral("FF00B26B")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<b/>")));
    // The column element is matched as plain text, so a change in attribute order or in the digits
    // of the width also fails this check.
    const QString sheet = readXlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"35.7109375\" customWidth=\"1\"/>")))
        << sheet.left(800).toStdString();
    expectOnlyFiles({QStringLiteral("t.xlsx")});
}

TEST_F(WriteExportFile, XlsxGoesOnInNewSheetsWithTheHeaderPastASheetsRows)
{
    // Sheets of three rows: the header and two data rows.
    const struct {
        int rows;
        QStringList sheets;
    } cases[] = {
        {1, {"Sheet1"}},
        {2, {"Sheet1"}},
        {3, {"Sheet1", "Página 2"}},
        {4, {"Sheet1", "Página 2"}},
        {5, {"Sheet1", "Página 2", "Página 3"}},
    };
    // Five rows fall into sheets as 0-1, 2-3 and 4, while the batches are 0-2 and 3-4, so both
    // batches cross a sheet's end. Four rows fill two sheets exactly and must not open a third.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        const QString path = pathOf(QStringLiteral("sheets_%1.xlsx").arg(c.rows));
        {
            // The limit of 3 counts the header. The block makes sure that the writer is finished
            // and destroyed before the file is read.
            XlsxExportWriter writer(path, NumberedColumns, 3);
            // Batches that straddle the sheets' ends.
            for (const ExportRowBatch &batch : numberedBatches(c.rows, 3))
                writer.writeCells(ExportCells::fromRows(batch, NumberedColumns));
            writer.finish();
        }
        ASSERT_EQ(xlsxSheetNames(path), c.sheets);
        // Runs on across the sheets, while cell references start again in each one.
        int next = 0;
        for (int sheet = 1; sheet <= c.sheets.size(); ++sheet) {
            const QList<XlsxRow> rows = readXlsxSheet(path, sheet);
            // At least one data row under the header: a sheet is not opened before there is a row
            // to put in it.
            ASSERT_GE(rows.size(), 2);
            ASSERT_LE(rows.size(), 3);
            EXPECT_EQ(rows[0][0].text, QStringLiteral("Número"));
            EXPECT_EQ(rows[0][1].text, QStringLiteral("Descrição"));
            EXPECT_NE(rows[0][0].style, rows[1][0].style);
            EXPECT_TRUE(readXlsxPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet))
                            .contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"35.7109375\"")));
            for (qsizetype r = 1; r < rows.size(); ++r, ++next) {
                // References count from 1 and the header takes row 1, so the first data row of any
                // sheet is A2.
                EXPECT_EQ(rows[r][0].ref, QStringLiteral("A%1").arg(r + 1));
                EXPECT_EQ(rows[r][1].text, QStringLiteral("linha %1").arg(next));
            }
        }
        EXPECT_EQ(next, c.rows); // every row once, in order
    }
}

TEST_F(WriteExportFile, PdfHasOnePagePerBatchEachWithTheHeader)
{
    const QString path = pathOf(QStringLiteral("t.pdf"));
    write(ExportType::pdf, path, NumberedColumns, rowsFrom(numberedBatches(60, 25)));

    ASSERT_EQ(pdfPageCount(path), 3);
    // Sixty rows in batches of 25 give pages that start at rows 0, 25 and 50, the last holding ten
    // rows.
    const int firstRowOfPage[] = {0, 25, 50};
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(path, page);
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().contains(QStringLiteral("Número"))) << text.toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("Descrição")));
        EXPECT_TRUE(text.contains(QStringLiteral("linha %1").arg(firstRowOfPage[page - 1])));
    }
    // Row 49 closes the second page; finding it here would mean that a page had taken rows of the
    // one before.
    EXPECT_FALSE(pdfText(path, 3).contains(QStringLiteral("linha 49")));
    const auto fonts = pdfFonts(path);
    ASSERT_FALSE(fonts.isEmpty());
    // An embedded font lets the accented headers look the same on a machine that does not have the
    // font installed.
    for (const auto &[name, embedded] : fonts)
        EXPECT_TRUE(embedded) << name.toStdString();
    expectOnlyFiles({QStringLiteral("t.pdf")});
}

TEST_F(WriteExportFile, PdfCarriesALongBatchOverFurtherPages)
{
    const QString path = pathOf(QStringLiteral("long.pdf"));
    const int rowsPerPage = PdfExportWriter::rowsPerPage();
    // The same size as the batches used in the other tests, so a full batch fills one page exactly
    // and does not spill onto another.
    EXPECT_EQ(rowsPerPage, 25);
    // The batch limit of 1000 keeps all 26 rows in one batch. Rows count from 0, so the one
    // carried over is "linha 25", and the header is repeated above it.
    write(ExportType::pdf, path, NumberedColumns, rowsFrom(numberedBatches(rowsPerPage + 1, 1000)));

    ASSERT_EQ(pdfPageCount(path), 2);
    EXPECT_TRUE(pdfText(path, 2).contains(QStringLiteral("Número")));
    EXPECT_TRUE(pdfText(path, 2).contains(QStringLiteral("linha %1").arg(rowsPerPage)));
}

TEST_F(WriteExportFile, AFailingStreamLeavesThePreviousFileAndNoTemporaryFile)
{
    for (const ExportType type : {ExportType::csv, ExportType::xlsx, ExportType::pdf}) {
        SCOPED_TRACE(extensionOf(type).toStdString());
        const QString name = QStringLiteral("old.") + extensionOf(type);
        const QString path = pathOf(name);
        {
            // The block closes the file, so its content is on disk before the export starts.
            QFile previous(path);
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("previous export");
        }
        // The stream gives batches of 25 and 5 rows before it throws, so writing is well under way
        // when it fails. The stream's own exception must come out, not an ExportFileError.
        EXPECT_THROW(write(type, path, NumberedColumns,
                           rowsFailingAfter(numberedBatches(30, 25), [] { throw std::runtime_error("db"); })),
                     std::runtime_error);
        EXPECT_EQ(readBytes(path), QByteArray("previous export"));
        expectOnlyFiles({name});
        // Without this the next format would find this file beside its own and fail the folder
        // check.
        QFile::remove(path);
    }
}

TEST_F(WriteExportFile, FileSystemFailuresCarryTheirErrorCode)
{
    // A missing folder fails at once; a folder in the target's place fails only
    // at the final rename, after every row was written.
    const QString missing = pathOf(QStringLiteral("nowhere/t"));
    const QString folder = pathOf(QStringLiteral("taken"));
    // The inner folder keeps the target from being empty, so it could not be removed as an empty
    // folder could to make room for the file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken/inside")));
    const struct {
        QString path;
        int code;
    } cases[] = {{missing, ENOENT}, {folder, EISDIR}};
    // The paths have no extension and are used as they stand, so one path serves all three
    // formats. After each attempt the folder must hold no file at all, even when every row had
    // been written.
    for (const auto &c : cases) {
        for (const ExportType type : {ExportType::csv, ExportType::xlsx, ExportType::pdf}) {
            SCOPED_TRACE((c.path + u' ' + extensionOf(type)).toStdString());
            try {
                write(type, c.path, NumberedColumns, rowsFrom(numberedBatches(3, 25)));
                ADD_FAILURE() << "no failure";
            } catch (const ExportFileError &error) {
                EXPECT_EQ(error.code(), c.code) << error.what();
            }
            expectOnlyFiles({});
        }
    }
}
