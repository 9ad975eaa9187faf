/*
 * Runs the status history export from stored rows to finished file. ExportStatusHistoryServiceImpl
 * takes the format, the filters and an optional path, and works through the ExportDataServiceImpl
 * it was built with. That second service sends the progress and error signals, so the fixture
 * connects to it and collects them in separate lists. Tests add rows first, then export and check
 * the lists and the files.
 */
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"

#include "app/core/data/services/status_history/status_history_fixture.h"
#include "support/export_file_readers.h"

#include <QDir>
#include <QTemporaryDir>

#include <typeinfo>

namespace {

class FixedDialog : public SaveFileDialog {
public:
    std::optional<QString> answer;
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override { co_return answer; }
};

class ExportStatusHistoryServiceImplTest : public StatusHistoryFixture {
protected:
    ExportStatusHistoryServiceImplTest()
    {
        QObject::connect(&exportData, &ExportDataService::progress,
                         [this](const ExportDataNotificationType &r) { records.append(r); });
        QObject::connect(&exportData, &ExportDataService::failed,
                         [this](const ExportingExceptionPtr &e) { errors.append(e); });
    }

    // Row i gets power 10 + i and the time 10:00:00 plus i seconds, so row 59 has power 69 and the
    // time 10:00:59. A further call starts again from 0 and adds to what is stored.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            Row row;
            row.power = 10 + i;
            // Text inside single quotes in a Qt time format is copied as it stands, which puts the
            // date in front of the time.
            row.createdAt = QTime(10, 0).addSecs(i).toString(QStringLiteral("'2024-05-01 'HH:mm:ss"));
            add(row);
        }
    }

    FixedDialog dialog;
    ExportDataServiceImpl exportData{dialog};
    ExportStatusHistoryServiceImpl exportStatus{*db.service, exportData};
    QTemporaryDir out;
    QList<ExportDataNotificationType> records;
    QList<ExportingExceptionPtr> errors;
};

} // namespace

TEST_F(ExportStatusHistoryServiceImplTest, SixtyRowsGiveThreePdfPagesNewestFirst)
{
    addRows(60);
    const QString base = out.filePath(QStringLiteral("historico"));
    waitForTask(exportStatus.call(ExportType::pdf, {}, base));
    ASSERT_TRUE(errors.isEmpty());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].table, ExportingTable::statusHistory);
    EXPECT_EQ(records[1].path, base + QStringLiteral(".pdf"));
    EXPECT_EQ(exportfiles::pdfPageCount(base + QStringLiteral(".pdf")), 3);
    EXPECT_TRUE(exportfiles::pdfText(base + QStringLiteral(".pdf"), 1).contains(QStringLiteral("10:00:59")));
    EXPECT_TRUE(exportfiles::pdfText(base + QStringLiteral(".pdf"), 3).contains(QStringLiteral("10:00:00")));

    // The screen's filters select the rows; without a path the dialog asks.
    dialog.answer = out.filePath(QStringLiteral("escolhido"));
    // Power 65 or more means 10 + i >= 65, so rows 55 to 59 match: five rows and the header make
    // six records.
    waitForTask(exportStatus.call(ExportType::csv, {{QStringLiteral("power"), SqlOperator::greaterThanOrEqual, 65}}));
    const QList<QStringList> csv = exportfiles::parseCsv(out.filePath(QStringLiteral("escolhido.csv")));
    ASSERT_EQ(csv.size(), 6);
    EXPECT_EQ(csv[1][0], QStringLiteral("01/05/2024 10:00:59"));
    EXPECT_EQ(csv[5][0], QStringLiteral("01/05/2024 10:00:55"));
}

TEST_F(ExportStatusHistoryServiceImplTest, FailuresArePublishedAfterExportingAndWriteNoFile)
{
    // Rows add up from case to case, so the empty table has to come first. The second case stores
    // powers 10 to 14, all below 100, and its five rows are still there for the third.
    const struct {
        const char *name;
        int rows;
        QList<FilterQuery> filters;
        const std::type_info &error;
    } cases[] = {
        {"empty table", 0, {}, typeid(NoDataToExportError)},
        {"filters match nothing", 5, {{QStringLiteral("power"), SqlOperator::greaterThanOrEqual, 100}},
         typeid(NoDataToExportError)},
        {"unknown column", 0, {{QStringLiteral("nome; DROP TABLE status_history"), SqlOperator::equal, 1}},
         typeid(ExportingError)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addRows(c.rows);
        records.clear();
        errors.clear();
        waitForTask(exportStatus.call(ExportType::xlsx, c.filters, out.filePath(QStringLiteral("vazio"))));
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].status, ExportingStatus::exporting);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(typeid(*errors[0]), c.error);
        EXPECT_FALSE(exportData.currentTable());
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
    // The cases stored 0 + 5 + 0 rows. Finding all five shows that the table outlived the filter
    // whose column name contains DROP TABLE.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).first().value("n").toInt(), 5);
}
