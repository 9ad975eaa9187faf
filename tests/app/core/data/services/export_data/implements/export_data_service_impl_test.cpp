/*
 * Drives ExportDataServiceImpl with row streams made in memory and checks what it signals and what
 * is left on disk. The fixture puts progress records and errors into one list, so their order can
 * be checked as well: a run that has a path and is not refused gives an exporting record, then one
 * success or error. A path given to the call is used directly, and without one the fake dialog
 * supplies it. The last test holds one export open on a timer and starts others meanwhile, which
 * must be refused.
 */
#include "app/core/data/errors/export_file_error.h"
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/models/status_model.h"

#include "support/export_file_readers.h"
#include "support/export_rows_fixtures.h"
#include "support/wait_for_task.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <typeinfo>

using namespace exportfiles;
using namespace exportfixtures;

namespace {

// Answers at once with a preset path, where an empty answer means that the user cancelled. It also
// keeps the arguments it was given, so a test can check what the user would have seen.
class FakeSaveFileDialog : public SaveFileDialog {
public:
    std::optional<QString> answer;
    QStringList asked; // title, proposed name, extension of the last call
    int calls = 0;

    QCoro::Task<std::optional<QString>> getSavePath(QString title, QString proposedName, QString extension) override
    {
        ++calls;
        asked = {title, proposedName, extension};
        co_return answer;
    }
};

// What the service published, in order: a progress record or an error.
struct Published {
    // One of the two is set for each signal: a record with a null error, or an error without a
    // record.
    std::optional<ExportDataNotificationType> record;
    ExportingExceptionPtr error;
};

class ExportDataServiceImplTest : public ::testing::Test {
protected:
    ExportDataServiceImplTest()
    {
        QObject::connect(&service, &ExportDataService::progress, [this](const ExportDataNotificationType &r) {
            published.append({r, nullptr});
        });
        QObject::connect(&service, &ExportDataService::failed,
                         [this](const ExportingExceptionPtr &e) { published.append({std::nullopt, e}); });
    }

    // Blocks until the export has ended, so it cannot be used for one that must stay open while
    // the test goes on. An unset path sends the service to the dialog.
    ExportOutcome run(ExportRows rows, ExportType type, std::optional<QString> path,
                      ExportingTable table = ExportingTable::statusHistory)
    {
        return waitForTask(service.call(NumberedColumns, table, std::move(rows), type, std::move(path)));
    }

    // The expected start record names the table and has no path; the success record below has the
    // path and no table.
    static ExportDataNotificationType exporting(ExportingTable table = ExportingTable::statusHistory)
    {
        return {std::nullopt, table, ExportingStatus::exporting};
    }
    static ExportDataNotificationType success(const QString &path)
    {
        return {path, std::nullopt, ExportingStatus::success};
    }

    const QList<ExportColumn> NumberedColumns = {{QStringLiteral("Número"), QStringLiteral("n")},
                                                 {QStringLiteral("Descrição"), QStringLiteral("text")}};
    QTemporaryDir dir;
    FakeSaveFileDialog dialog;
    ExportDataServiceImpl service{dialog};
    QList<Published> published;
};

// Compares the dynamic type exactly, so a class derived from Error does not match. The null test
// comes first because typeid of a dereferenced null pointer throws.
template <typename Error>
bool isError(const Published &p)
{
    return !p.record && p.error && typeid(*p.error) == typeid(Error);
}

} // namespace

TEST_F(ExportDataServiceImplTest, StatusHistoryInEveryFormatReadsBack)
{
    const QDateTime at(QDate(2024, 5, 1), QTime(10, 30));
    StatusModel reading;
    reading.inputVoltage = 220;
    reading.outputVoltage = 119.5;
    reading.power = 35;
    reading.frequency = 59.9;
    reading.battery = 100;
    reading.temperature = 31;
    const ExportRowBatch batch = {reading.copyWith(std::nullopt, at, 1).toMap(),
                                  reading.copyWith(std::nullopt, at.addSecs(60), 2).toMap()};
    const QList<ExportColumn> columns = ExportColumn::fromColumnMap(StatusModel::columns());
    const QStringList header = {"Data & Hora",    "Tensão de Entrada (V)", "Tensão de Saída (V)", "Frequência (Hz)",
                                "Temperatura (°C)", "Potência (%)",          "Bateria (%)"};
    // The readings go straight to the service, without a query, and 119.5 and 59.9 are expected
    // unrounded. Values print with one decimal, except for the power, which has none.
    const QStringList firstRow = {"01/05/2024 10:30:00", "220.0", "119.5", "59.9", "31.0", "35", "100.0"};

    for (const ExportType type : {ExportType::csv, ExportType::xlsx, ExportType::pdf}) {
        SCOPED_TRACE(extensionOf(type).toStdString());
        const QString base = dir.filePath(QStringLiteral("historico"));
        const QString file = base + u'.' + extensionOf(type);
        published.clear();
        waitForTask(service.call(columns, ExportingTable::statusHistory, rowsFrom({batch}), type, base));
        ASSERT_EQ(published.size(), 2);
        EXPECT_EQ(published[1].record, success(file));

        if (type == ExportType::csv) {
            const QList<QStringList> records = parseCsv(file);
            ASSERT_EQ(records.size(), 3);
            EXPECT_EQ(records[0], header);
            EXPECT_EQ(records[1], firstRow);
        } else if (type == ExportType::xlsx) {
            const QList<XlsxRow> rows = readXlsxSheet(file);
            ASSERT_EQ(rows.size(), 3);
            QStringList texts;
            for (const XlsxCell &cell : rows[0])
                texts.append(cell.text);
            EXPECT_EQ(texts, header);
            texts.clear();
            for (const XlsxCell &cell : rows[1])
                texts.append(cell.text);
            EXPECT_EQ(texts, firstRow);
        } else {
            EXPECT_EQ(pdfPageCount(file), 1);
            const QString text = pdfText(file);
            // Long headers wrap inside their cells, so look for single words.
            for (const char *label : {"Tensão", "Saída", "Frequência", "(°C)", "Potência", "10:31:00"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << "\n" << text.toStdString();
            for (const auto &[name, embedded] : pdfFonts(file))
                EXPECT_TRUE(embedded) << name.toStdString();
        }
    }
}

TEST_F(ExportDataServiceImplTest, EveryOutcomeIsOneRecordOrErrorAfterExporting)
{
    const QString previous = dir.filePath(QStringLiteral("anterior.csv"));
    const auto writePrevious = [&] {
        QFile file(previous);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    };
    // Makes a function that throws a copy of the given error with its own type, for use when the
    // stream reaches its failing point.
    const auto failWith = [](auto error) { return [error] { throw error; }; };

    struct Case {
        const char *name;
        std::function<ExportRows()> rows;
        QString path;
        bool (*expected)(const Published &);
    };
    // Two cases aim at the base name "anterior", which becomes anterior.csv, the file that already
    // exists. One breaks after batches have been delivered, the other before any, with EBUSY,
    // which must be shown as FileInUseError. In the missing folder case the file cannot be
    // created, since there is no folder "nao".
    const Case cases[] = {
        {"no data", [&] { return rowsFailingAfter({}, failWith(NoDataToExportError())); },
         dir.filePath(QStringLiteral("vazio")), isError<NoDataToExportError>},
        {"missing folder", [] { return rowsFrom(numberedBatches(3, 25)); },
         dir.filePath(QStringLiteral("nao/existe")), isError<ExportingError>},
        {"stream fails midway", [&] { return rowsFailingAfter(numberedBatches(30, 25), failWith(std::runtime_error("db"))); },
         dir.filePath(QStringLiteral("anterior")), isError<ExportingError>},
        {"target busy", [&] { return rowsFailingAfter({}, failWith(ExportFileError("write", "x", EBUSY))); },
         dir.filePath(QStringLiteral("anterior")), isError<FileInUseError>},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so damage done by one is not carried into the next.
        writePrevious();
        published.clear();
        EXPECT_EQ(run(c.rows(), ExportType::csv, c.path), ExportOutcome::failed);
        ASSERT_EQ(published.size(), 2);
        EXPECT_EQ(published[0].record, exporting());
        EXPECT_TRUE(c.expected(published[1]));
        // The table must be released after a failure too, or the next export would be refused.
        EXPECT_FALSE(service.currentTable());
        EXPECT_EQ(readBytes(previous), QByteArray("old"));
        // Hidden files are listed as well, so a temporary file left behind under a dotted name
        // would also fail the case.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"anterior.csv"});
    }
}

TEST_F(ExportDataServiceImplTest, ErrorShownForEachFailure)
{
    // Of the file errors here, only those with EBUSY and ETXTBSY become FileInUseError; the
    // others, such as no permission or no space, give the general ExportingError. The thrown int
    // 42 is not a std::exception, so errorFor has to handle types outside that hierarchy as well.
    const struct {
        std::exception_ptr failure;
        const std::type_info &shown;
    } cases[] = {
        {std::make_exception_ptr(NoDataToExportError()), typeid(NoDataToExportError)},
        {std::make_exception_ptr(ExportFileError("w", "f", EBUSY)), typeid(FileInUseError)},
        {std::make_exception_ptr(ExportFileError("w", "f", ETXTBSY)), typeid(FileInUseError)},
        {std::make_exception_ptr(ExportFileError("w", "f", 32)), typeid(ExportingError)},
        {std::make_exception_ptr(ExportFileError("w", "f", EACCES)), typeid(ExportingError)},
        {std::make_exception_ptr(ExportFileError("w", "f", ENOSPC)), typeid(ExportingError)},
        {std::make_exception_ptr(std::runtime_error("x")), typeid(ExportingError)},
        {std::make_exception_ptr(42), typeid(ExportingError)},
    };
    for (const auto &c : cases) {
        const ExportingExceptionPtr error = ExportDataServiceImpl::errorFor(c.failure);
        EXPECT_EQ(typeid(*error), c.shown) << c.shown.name();
    }
}

TEST_F(ExportDataServiceImplTest, SaveDialogChoosesThePathAndCancellingPublishesNothing)
{
    // The cancelled case has to come first: it expects an empty folder, and the later ones leave
    // files there. The extension is added unless the name already ends in it, so with XLSX chosen
    // b.xlsx stays as it is and c.csv becomes c.csv.xlsx.
    const struct {
        std::optional<QString> chosen;
        std::optional<QString> written;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a.xlsx"))},
        {dir.filePath(QStringLiteral("b.xlsx")), dir.filePath(QStringLiteral("b.xlsx"))},
        {dir.filePath(QStringLiteral("c.csv")), dir.filePath(QStringLiteral("c.csv.xlsx"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.value_or(QStringLiteral("cancelled")).toStdString());
        published.clear();
        dialog.answer = c.chosen;
        EXPECT_EQ(run(rowsFrom(numberedBatches(3, 25)), ExportType::xlsx, std::nullopt),
                  c.written ? ExportOutcome::written : ExportOutcome::cancelled);
        EXPECT_EQ(dialog.asked, (QStringList{"Salvar arquivo:", "arquivo", "xlsx"}));
        if (!c.written) {
            // Not even an exporting record appears, so that record may be sent only after a path
            // has been chosen.
            EXPECT_TRUE(published.isEmpty());
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
            continue;
        }
        ASSERT_EQ(published.size(), 2);
        EXPECT_EQ(published[1].record, success(*c.written));
        EXPECT_TRUE(QFile::exists(*c.written));
    }
}

TEST_F(ExportDataServiceImplTest, ASecondExportWhileOneRunsIsRefused)
{
    // The timer is not started until the refusals have been checked, which holds the first export
    // between its two batches.
    QTimer gate;
    gate.setSingleShot(true);
    auto gatedRows = [](QTimer &gate) -> ExportRows {
        co_yield numberedBatches(25, 25).first();
        co_await qCoro(&gate, &QTimer::timeout);
        co_yield numberedBatches(5, 25).first();
    };
    const QString first = dir.filePath(QStringLiteral("primeira"));
    bool firstDone = false;
    // No captures: the coroutine outlives this lambda object.
    auto running = [](ExportDataService &service, QList<ExportColumn> columns, ExportRows rows, QString path,
                      bool &done) -> QCoro::Task<void> {
        co_await service.call(columns, ExportingTable::autonomyTests, std::move(rows), ExportType::pdf, path);
        done = true;
    }(service, NumberedColumns, gatedRows(gate), first, firstDone);
    // A QCoro task runs as soon as it is created and returns control at its first wait, so the
    // export is already under way here.
    ASSERT_EQ(service.currentTable(), ExportingTable::autonomyTests);
    ASSERT_EQ(published.size(), 1);

    // Refused at once, with no record of its own, by path or by dialog.
    EXPECT_EQ(run(rowsFrom(numberedBatches(3, 25)), ExportType::csv, dir.filePath(QStringLiteral("segunda"))),
              ExportOutcome::refused);
    dialog.answer = dir.filePath(QStringLiteral("terceira"));
    EXPECT_EQ(run(rowsFrom(numberedBatches(3, 25)), ExportType::csv, std::nullopt), ExportOutcome::refused);
    ASSERT_EQ(published.size(), 3);
    EXPECT_TRUE(isError<ConcurrentExportError>(published[1]));
    EXPECT_TRUE(isError<ConcurrentExportError>(published[2]));
    EXPECT_FALSE(published[1].error->title());
    // A refusal must not release the table held by the running export.
    EXPECT_EQ(service.currentTable(), ExportingTable::autonomyTests);

    // Repeating: the stream may reach its wait only after a few ticks.
    gate.setSingleShot(false);
    gate.start(5);
    waitForTask(std::move(running));
    EXPECT_TRUE(firstDone);
    ASSERT_EQ(published.size(), 4);
    EXPECT_EQ(published[3].record, success(first + QStringLiteral(".pdf")));
    EXPECT_EQ(pdfPageCount(first + QStringLiteral(".pdf")), 2);
    EXPECT_FALSE(service.currentTable());
    // The refused calls leave no segunda.csv or terceira.csv behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"primeira.pdf"});
}
