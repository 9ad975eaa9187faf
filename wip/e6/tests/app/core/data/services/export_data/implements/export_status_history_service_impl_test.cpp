/*
 * Runs the status history export against fixture rows and checks the files, the published
 * notifications and the order of the rows. The fixture collects progress and failure signals in
 * lists, while readIds() drains the row generator directly so that a test can act between two
 * batches.
 */
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"
#include "app/core/data/services/status_history/status_history_fixture.h"

#include "support/export_file_readers.h"

#include <QDir>
#include <QTemporaryDir>

#include <typeinfo>

namespace {

class NoDialog : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override { co_return std::nullopt; }
};

class ExportStatusHistoryTest : public StatusHistoryFixture {
protected:
    ExportStatusHistoryTest()
    {
        QObject::connect(&exportData, &ExportDataService::progress,
                         [this](const ExportDataNotificationType &r) { records.append(r); });
        QObject::connect(&exportData, &ExportDataService::failed,
                         [this](const ExportingExceptionPtr &e) { errors.append(e); });
    }

    // Rows at one second apart from 10:00:00, all with the same time when
    // `sameTime`: the id alone orders them then.
    QList<int> addRows(int count, int firstSecond = 0, bool sameTime = false)
    {
        QList<int> added;
        for (int i = 0; i < count; ++i) {
            Row row;
            // The apostrophes quote literal text in the Qt format, so i = 59 from second 0 gives
            // 2024-05-01 10:00:59.
            row.createdAt = QTime(10, 0).addSecs(sameTime ? firstSecond : firstSecond + i).toString(
                QStringLiteral("'2024-05-01 'HH:mm:ss"));
            added.append(add(row));
        }
        return added;
    }

    QList<int> readIds(ExportRows rows, const std::function<void(int batch)> &afterBatch = {})
    {
        // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while
        // captures would stay in the closure object.
        return waitForTask([](ExportRows rows, std::function<void(int)> afterBatch) -> QCoro::Task<QList<int>> {
            QList<int> ids;
            int batch = 0;
            auto it = co_await rows.begin();
            while (it != rows.end()) {
                for (const ExportRow &row : *it)
                    ids.append(row.value(QStringLiteral("id")).toInt());
                // Runs before the iterator advances, so rows added here are in the table before
                // the next page is requested.
                if (afterBatch)
                    afterBatch(batch++);
                co_await ++it;
            }
            co_return ids;
        }(std::move(rows), afterBatch));
    }

    // Declaration order matters: exportData holds on to dialog, and exportStatus to exportData, so
    // each must be constructed after the one it uses.
    NoDialog dialog;
    ExportDataServiceImpl exportData{dialog};
    ExportStatusHistoryServiceImpl exportStatus{service, exportData};
    QTemporaryDir out;
    QList<ExportDataNotificationType> records;
    QList<ExportingExceptionPtr> errors;
};

} // namespace

TEST_F(ExportStatusHistoryTest, SixtyRowsGiveThreePagesInOneFile)
{
    addRows(60);
    const QString base = out.filePath(QStringLiteral("historico"));
    waitForTask(exportStatus.call(ExportType::pdf, {}, base));
    ASSERT_TRUE(errors.isEmpty());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].path, base + QStringLiteral(".pdf"));
    // Batches of 25, 25 and 10 rows are expected to fill one PDF page each.
    EXPECT_EQ(exportfiles::pdfPageCount(base + QStringLiteral(".pdf")), 3);

    waitForTask(exportStatus.call(ExportType::csv, {}, base));
    const QList<QStringList> csv = exportfiles::parseCsv(base + QStringLiteral(".csv"));
    // One header line plus 60 rows.
    ASSERT_EQ(csv.size(), 61);
    EXPECT_EQ(csv[1][0], QStringLiteral("01/05/2024 10:00:59")); // newest first
    EXPECT_EQ(csv[60][0], QStringLiteral("01/05/2024 10:00:00"));
}

TEST_F(ExportStatusHistoryTest, NoMatchingRowPublishesNoDataAndWritesNoFile)
{
    // The table is not emptied between cases, so the one that needs it empty has to come first.
    const struct {
        const char *name;
        int rows;
        QList<FilterQuery> filters;
    } cases[] = {
        {"empty table", 0, {}},
        {"filters match nothing", 5, {{QStringLiteral("power"), SqlOperator::greaterThanOrEqual, 100}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addRows(c.rows);
        records.clear();
        errors.clear();
        waitForTask(exportStatus.call(ExportType::xlsx, c.filters, out.filePath(QStringLiteral("vazio"))));
        // The start is still announced, but no completion record follows it; the failure arrives
        // through the other signal.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].status, ExportingStatus::exporting);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(typeid(*errors[0]), typeid(NoDataToExportError));
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

TEST_F(ExportStatusHistoryTest, RowsRecordedDuringTheExportAreNeitherRepeatedNorSkipped)
{
    for (const bool sameTime : {false, true}) {
        SCOPED_TRACE(sameTime ? "equal times" : "distinct times");
        const QList<int> present = addRows(60, 0, sameTime);
        // New readings arrive after the first page was read.
        const QList<int> ids = readIds(ExportStatusHistoryServiceImpl::pages(service, {}), [&](int batch) {
            // Thirty rows exceed a page of 25. Without the cap, page 2 would hold five new rows
            // and then repeat the first 20 already read. Offset 100 puts them after second 59; in
            // the equal-times pass they share the timestamp and differ by id.
            if (batch == 0)
                addRows(30, sameTime ? 0 : 100, sameTime);
        });
        // Insertion order reversed is newest first in both passes, because ids break the tie when
        // times are equal.
        QList<int> expected(present.rbegin(), present.rend());
        EXPECT_EQ(ids, expected);
        // The next pass expects only its own rows, so these must go first.
        db.query(QStringLiteral("DELETE FROM status_history"));
    }
}
