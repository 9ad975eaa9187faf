/*
 * Runs the CSV export of the events log against a temporary database and reads the written file
 * back. Each test calls the service through run(), which blocks until the task ends, and then
 * looks at the file under the path the preset dialog answers with. Errors are expected as the
 * failed signal of the ExportDataServiceImpl handed to the service, so the spy has to be attached
 * before run().
 */
#include "events_and_failures/src/data/services/export_events_and_failures_service_impl.h"

#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/models/date_filter.h"
#include "support/events_log_rows.h"
#include "support/export_file_readers.h"
#include "support/temporary_database.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Answers with the preset path without opening a window. The optional holds a value even when path
// is empty, so a cancelled choice cannot be played with this class.
class ChosenPath : public SaveFileDialog
{
public:
    QString path;
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override
    {
        const std::optional<QString> chosen = path;
        co_return chosen;
    }
};

class ExportEventsAndFailuresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eventslog::seedEveryKind(db);
        dialog.path = QDir(db.dir.path()).filePath(QStringLiteral("eventos.csv"));
    }

    void run(QList<FilterQuery> filters, ExportType type = ExportType::csv)
    {
        waitForTask(service.call(type, std::move(filters)));
    }

    // Members are built in this order and destroyed in reverse, so db and dialog exist before the
    // two services built on them and outlive them.
    TemporaryDatabase db;
    ChosenPath dialog;
    ExportDataServiceImpl exportData{dialog};
    ExportEventsAndFailuresServiceImpl service{*db.service, exportData};
};

TEST_F(ExportEventsAndFailuresTest, WritesEveryRowTheFiltersSelectNewestFirst)
{
    // More than one page of 25, of which rows of the same second.
    for (int i = 0; i < 30; ++i)
        eventslog::insert(db, {QStringLiteral("Teste bateria (5m)"), QStringLiteral("Evento ok"), false},
                          QStringLiteral("2026-02-11 10:00:%1").arg(i / 3, 2, 10, QLatin1Char('0')));
    QSignalSpy failed(&exportData, &ExportDataService::failed);
    run({{QStringLiteral("event_description"), SqlOperator::equal, QStringLiteral("Teste bateria (minutos)")}});
    EXPECT_EQ(failed.count(), 0);
    const QList<QStringList> records = exportfiles::parseCsv(dialog.path);
    // Header, 30 inserted rows, three seeded minutes tests. i / 3 puts three rows in each second
    // from 00 to 09, so index 1 is a row of 10:00:09 and the seeded rows, a day older, begin at
    // index 31.
    ASSERT_EQ(records.size(), 1 + 30 + 3);
    EXPECT_EQ(records.first(), (QStringList{"Data & Hora", "Evento", "Alerta"}));
    EXPECT_EQ(records.at(1), (QStringList{"11/02/2026 10:00:09", "Teste bateria (5m)", "Evento ok"}));
    EXPECT_EQ(records.at(31), (QStringList{"10/02/2026 08:09:00", "Teste bateria (120m)", "Falha no evento"}));
    EXPECT_EQ(records.at(33), (QStringList{"10/02/2026 08:07:00", "Teste bateria (1m)", "Evento ok"}));
    for (int i = 2; i < records.size(); ++i) {
        EXPECT_TRUE(records.at(i).at(1).endsWith(QLatin1String("m)"))) << records.at(i).join(';').toStdString();
    }
}

TEST_F(ExportEventsAndFailuresTest, ARangeWithoutRowsReportsNoDataAndWritesNoFile)
{
    QSignalSpy failed(&exportData, &ExportDataService::failed);
    run({DateFilter::start(QDateTime(QDate(2030, 1, 1), QTime(0, 0)))});
    ASSERT_EQ(failed.count(), 1);
    const auto error = failed.first().first().value<ExportingExceptionPtr>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), QStringLiteral("Sem dados novos para exportar!"));
    EXPECT_FALSE(QFileInfo::exists(dialog.path));
}

TEST_F(ExportEventsAndFailuresTest, AFilterOnAnUnknownColumnFailsTheExportInsteadOfThrowing)
{
    QSignalSpy failed(&exportData, &ExportDataService::failed);
    // An exception that left run() would fail the test by itself, so the single signal shows the
    // error was turned into a report.
    run({{QStringLiteral("no_such_column"), SqlOperator::equal, QStringLiteral("x")}});
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(dialog.path));
}

} // namespace
