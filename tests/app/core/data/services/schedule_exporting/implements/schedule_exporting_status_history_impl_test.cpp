/*
 * Tests the automatic export of the status history from stored settings to written file. The
 * service reads an enabled flag and a JSON record from the storage, makes a cron job of them,
 * exports the rows of the last period when the job is due, and stores the next date. The fixture
 * moves the clock by hand and counts exports both when they are asked for and when they finish.
 * Settings are stored before the service is created, or written with a notification afterwards to
 * make it reload. The last group of checks calls the date, filter and cron functions directly.
 */
#include "app/core/data/services/schedule_exporting/implements/schedule_exporting_status_history_impl.h"

#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "platform/cron/cron_scheduler.h"
#include "support/export_file_readers.h"
#include "support/fake_cron_clock.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace std::chrono_literals;

namespace {

// Gives a date in local time.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Counts the notifying writes of the export record.
struct RecordWrites : IStorageObserver {
    int count = 0;
    // Watches the record only, so writes of the enabled flag are not counted.
    QStringList listeningTo() const override { return {StorageKeys::statusExporting}; }
    void onUpdate(const QString &, const QVariant &) override { ++count; }
};

// Counts the exports asked for, at the moment they are asked.
struct CountingExport : ExportStatusHistoryService {
    explicit CountingExport(ExportStatusHistoryService &inner) : inner(inner) {}
    QCoro::Task<ExportOutcome> call(ExportType type, QList<FilterQuery> filters, std::optional<QString> path) override
    {
        // Counted before the inner call, so an export that later fails or finds no rows is
        // included.
        ++calls;
        return inner.call(type, std::move(filters), std::move(path));
    }
    ExportStatusHistoryService &inner;
    int calls = 0;
};

// Answers as a cancelled dialog does. An export that asked the user for a path would get none, so
// the files in these tests come from the folder in the record.
class NoDialog : public SaveFileDialog
{
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override { co_return std::nullopt; }
};

// The automatic export over the real export service, a real database file,
// a real preferences file and a cron clock driven by hand.
class ScheduleExportingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Connected before a test creates the service, so an export begun at start-up is recorded
        // as well.
        QObject::connect(&exportData, &ExportDataService::progress, [this](const ExportDataNotificationType &r) {
            if (r.status == ExportingStatus::success)
                written.append(*r.path);
        });
        QObject::connect(&exportData, &ExportDataService::failed,
                         [this](const ExportingExceptionPtr &e) { errors.append(e); });
        storage->addObserver(&notified);
    }

    void TearDown() override
    {
        // The service goes first, while the scheduler and storage it was given still exist. The
        // observer must be removed too, because it is declared after the storage and therefore
        // destroyed before it.
        service.reset();
        storage->removeObserver(&notified);
        storage->flush();
    }

    // The scheduler ticks every second, as it does beside the status poll.
    void start(const QDateTime &now)
    {
        // Replaces the clock and the scheduler. A service built on the old scheduler must be reset
        // before this is called again.
        clock = std::make_shared<FakeCronClock>(now);
        scheduler = std::make_unique<CronScheduler>(clock);
        poll = scheduler->schedule(CronSchedule{.seconds = CronField::every(1)}, [] {});
    }

    void addRow(const QString &createdAt, int power = 40)
    {
        db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                 "battery_charge, battery_voltage, temperature, status, created_at) "
                                 "VALUES (220, 220, ?, 60, 100, 27.2, 40, 0, ?)"),
                  {power, createdAt});
    }

    void store(bool enabled, const std::optional<QString> &record)
    {
        // The false keeps observers from being told, so these values take effect only for a
        // service created afterwards. Without a record an invalid QVariant is written.
        waitForTask(storage->set(StorageKeys::isAutomaticExportEnabled, enabled, false));
        waitForTask(storage->set(StorageKeys::statusExporting, record ? QVariant(*record) : QVariant(), false));
    }

    QString record(ExportType type, ExportingFrequency frequency, const QDateTime &date) const
    {
        return StatusExportingModel{out.path(), type, frequency, date}.toJson();
    }

    ScheduleExportingStatusHistoryImpl &create()
    {
        service = std::make_unique<ScheduleExportingStatusHistoryImpl>(*scheduler, exportStatus, *storage);
        // The spy is attached before waitUntil lets events run, so the end of an overdue export is
        // not missed. It is new for each service, and its count starts at 0.
        finished = std::make_unique<QSignalSpy>(service.get(), &ScheduleExportingStatusHistoryImpl::exportFinished);
        EXPECT_TRUE(waitUntil([&] { return service->isSettled(); }));
        return *service;
    }

    // Lets time pass; every export begun meanwhile is let finish.
    void advanceTo(const QDateTime &time, int finishedExports)
    {
        clock->advanceTo(time);
        // The number is the total since create(), not since the last call. If it is already
        // reached the wait ends at once, so a test that expects no further export has to check
        // exportStatus.calls as well.
        EXPECT_TRUE(waitUntil([&] { return finished->count() >= finishedExports; }));
    }

    std::optional<QDateTime> storedDate()
    {
        const auto text = waitForTask(storage->get<QString>(StorageKeys::statusExporting));
        // The result is empty in three cases: nothing stored, text that does not parse, and a
        // record without a date.
        const auto model = text ? StatusExportingModel::fromJson(*text) : std::nullopt;
        return model ? model->exportingDate : std::nullopt;
    }

    QString fileIn(const QString &name) const { return QDir(out.path()).filePath(name); }

    // Holds the preferences file. It is declared before the storage so that the folder outlives
    // it.
    QTemporaryDir dir;
    QTemporaryDir out;
    std::shared_ptr<FakeCronClock> clock;
    std::unique_ptr<CronScheduler> scheduler;
    CronJobHandle poll;
    std::unique_ptr<SharedPreferencesStorage> storage =
        std::make_unique<SharedPreferencesStorage>(QDir(dir.path()).filePath(QStringLiteral("prefs.json")));
    TemporaryDatabase db;
    // The next four are built on one another, from the dialog up to the counter, so their order of
    // declaration matters.
    NoDialog dialog;
    ExportDataServiceImpl exportData{dialog};
    ExportStatusHistoryServiceImpl exportRows{*db.service, exportData};
    CountingExport exportStatus{exportRows};
    std::unique_ptr<ScheduleExportingStatusHistoryImpl> service;
    std::unique_ptr<QSignalSpy> finished;
    // Paths of the successful exports, oldest first.
    QStringList written;
    QList<ExportingExceptionPtr> errors;
    RecordWrites notified;
};

TEST_F(ScheduleExportingTest, ExportsAtItsTimeIntoTheFolderAndStoresTheNextDateWithoutReloading)
{
    // Starts 30 seconds before the export is due, so nothing is overdue and the job itself has to
    // do the work.
    start(at(2024, 5, 14, 9, 4, 30));
    addRow(QStringLiteral("2024-05-12 10:00:00"), 11);
    addRow(QStringLiteral("2024-05-13 10:00:00"), 22);
    addRow(QStringLiteral("2024-05-14 09:00:00"), 33);
    store(true, record(ExportType::csv, ExportingFrequency::daily, at(2024, 5, 14, 9, 5)));
    create();
    EXPECT_TRUE(service->isScheduled());
    EXPECT_EQ(exportStatus.calls, 0);

    advanceTo(at(2024, 5, 14, 9, 5, 1), 1);
    ASSERT_EQ(written, QStringList{fileIn(QStringLiteral("historico140524_0905.csv"))});
    // The last 24 hours, newest first.
    const QList<QStringList> csv = exportfiles::parseCsv(written.first());
    // One heading line and two rows. The period runs from 13 May 09:05 to 14 May 09:05, which
    // leaves out the row of 12 May.
    ASSERT_EQ(csv.size(), 3);
    EXPECT_EQ(csv[1][0], QStringLiteral("14/05/2024 09:00:00"));
    EXPECT_EQ(csv[2][0], QStringLiteral("13/05/2024 10:00:00"));
    EXPECT_EQ(storedDate(), at(2024, 5, 15, 9, 5));
    // Storing the date told no one, this service included.
    EXPECT_EQ(notified.count, 0);
    EXPECT_TRUE(service->isScheduled());

    // One minute before the second export: the total of 1 is already reached, and the count of
    // calls shows that nothing ran early.
    advanceTo(at(2024, 5, 15, 9, 4), 1);
    EXPECT_EQ(exportStatus.calls, 1);
    // Needed for the second file: its period begins on 14 May at 09:05, five minutes after the
    // newest of the earlier rows.
    addRow(QStringLiteral("2024-05-15 08:00:00"));
    advanceTo(at(2024, 5, 15, 9, 6), 2);
    EXPECT_EQ(written.last(), fileIn(QStringLiteral("historico150524_0905.csv")));
    EXPECT_EQ(storedDate(), at(2024, 5, 16, 9, 5));
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0)->title().value_or(QString()).toStdString();
}

TEST_F(ScheduleExportingTest, AnOverdueExportRunsOnceAtStartUp)
{
    struct Case {
        const char *name;
        QDateTime now;
        QDateTime stored;
        QDateTime next;
    };
    const std::vector<Case> cases = {
        // Closed for three days: one export, then the first 08:00 not in the past.
        {"three days late", at(2024, 5, 14, 9, 4, 30), at(2024, 5, 11, 8, 0), at(2024, 5, 15, 8, 0)},
        // Started inside the export minute: the job does not export again in it.
        {"inside the export minute", at(2024, 5, 14, 8, 0, 10), at(2024, 5, 14, 8, 0), at(2024, 5, 15, 8, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        written.clear();
        exportStatus.calls = 0;
        start(c.now);
        // One minute before the start, so the period is not empty and a file is written.
        addRow(c.now.addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        store(true, record(ExportType::xlsx, ExportingFrequency::daily, c.stored));
        create();
        // The clock has not moved since create(), so this export comes from the start-up and not
        // from a tick of the job.
        ASSERT_TRUE(waitUntil([&] { return finished->count() == 1; }));
        // The name carries the time of the export, not the stored date: historico140524_0904.xlsx
        // for the first case, whose stored date is 11 May.
        EXPECT_EQ(written, QStringList{fileIn(c.now.toString(QStringLiteral("'historico'ddMMyy_HHmm'.xlsx'")))});
        EXPECT_EQ(storedDate(), c.next);
        // In the second case this passes through the rest of the 08:00 minute, from 08:00:10 on,
        // where the job's time still matches.
        advanceTo(c.now.addSecs(120), 1);
        EXPECT_EQ(exportStatus.calls, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.value(0)->title().value_or(QString()).toStdString();
        // Must come before the next pass, where start() replaces the scheduler.
        service.reset();
    }
}

TEST_F(ScheduleExportingTest, SettingsThatGiveNoJob)
{
    start(at(2024, 5, 14, 9, 4, 30));
    // Only 30 seconds ahead, so a job made by mistake would fall due before the clock is stopped
    // at 09:10.
    const QDateTime date = at(2024, 5, 14, 9, 5);
    const struct {
        const char *name;
        bool enabled;
        std::optional<QString> record;
    } cases[] = {
        {"disabled", false, record(ExportType::csv, ExportingFrequency::daily, date)},
        {"no record", true, std::nullopt},
        {"damaged record", true, QStringLiteral("{\"exportingType\":")},
        {"no type", true, StatusExportingModel{out.path(), std::nullopt, ExportingFrequency::daily, date}.toJson()},
        {"no frequency", true, StatusExportingModel{out.path(), ExportType::csv, std::nullopt, date}.toJson()},
        {"no date", true, StatusExportingModel{out.path(), ExportType::csv, ExportingFrequency::daily, {}}.toJson()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store(c.enabled, c.record);
        create();
        EXPECT_FALSE(service->isScheduled());
        service.reset();
    }
    addRow(QStringLiteral("2024-05-14 09:00:00"));
    // Passes the due time after all the services are gone: a job left behind by one of them would
    // ask for an export here. With 0 there is nothing to wait for.
    advanceTo(at(2024, 5, 14, 9, 10), 0);
    EXPECT_EQ(exportStatus.calls, 0);
}

TEST_F(ScheduleExportingTest, SettingsWritesReplaceTheJobAndDisablingCancelsIt)
{
    start(at(2024, 5, 14, 9, 4, 30));
    addRow(QStringLiteral("2024-05-14 09:00:00"));
    store(true, record(ExportType::csv, ExportingFrequency::daily, at(2024, 5, 14, 9, 5)));
    create();
    ASSERT_TRUE(service->isScheduled());

    // Two writes in a row: the newest settings apply, once.
    waitForTask(storage->set(StorageKeys::statusExporting,
                             record(ExportType::csv, ExportingFrequency::daily, at(2024, 5, 14, 9, 20))));
    // The later write has the earlier time and another type, so the file's name and ending tell
    // which record was applied.
    waitForTask(storage->set(StorageKeys::statusExporting,
                             record(ExportType::pdf, ExportingFrequency::daily, at(2024, 5, 14, 9, 10))));
    // The writes are taken up in the background. If time moved before that, the 09:05 job of the
    // first record could still run.
    ASSERT_TRUE(waitUntil([&] { return service->isSettled(); }));
    advanceTo(at(2024, 5, 14, 9, 11), 1);
    EXPECT_EQ(written, QStringList{fileIn(QStringLiteral("historico140524_0910.pdf"))});

    waitForTask(storage->set(StorageKeys::isAutomaticExportEnabled, false));
    ASSERT_TRUE(waitUntil([&] { return !service->isScheduled(); }));
    // Goes past 09:20 of the first write and past 09:10 on the next day, so neither the replaced
    // job nor the cancelled one has run.
    advanceTo(at(2024, 5, 15, 9, 30), 1);
    EXPECT_EQ(exportStatus.calls, 1);
    // The stored settings stay.
    EXPECT_EQ(storedDate(), at(2024, 5, 15, 9, 10));
}

TEST_F(ScheduleExportingTest, NoRowsInThePeriodIsReportedAndTheDateStillMovesOn)
{
    start(at(2024, 5, 14, 9, 4, 30));
    // Far outside the week before 14 May, though the table itself is not empty.
    addRow(QStringLiteral("2024-04-01 09:00:00"));
    store(true, record(ExportType::csv, ExportingFrequency::weekly, at(2024, 5, 14, 9, 5)));
    create();
    // A failed export also counts as finished, otherwise this wait would run out.
    advanceTo(at(2024, 5, 14, 9, 6), 1);
    EXPECT_TRUE(written.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    // Compares the type of the object itself, so an error of a derived or a more general type does
    // not pass.
    EXPECT_EQ(typeid(*errors.first()), typeid(NoDataToExportError));
    EXPECT_EQ(storedDate(), at(2024, 5, 21, 9, 5));
}

TEST(ScheduleExportingStatusHistoryImpl, NextDatesFiltersAndFields)
{
    using Impl = ScheduleExportingStatusHistoryImpl;
    // In the weekly case 29 April moves to 6, 13 and then 20 May, the first that is not before 14
    // May 09:00. Where the target month is too short its last day is taken: 31 January gives 29
    // February 2024, and 29 February 2024 gives 28 February 2025.
    const struct {
        const char *name;
        ExportingFrequency frequency;
        QDateTime date;
        QDateTime now;
        QDateTime next;
    } nextDates[] = {
        {"weekly, repeated until not in the past", ExportingFrequency::weekly, at(2024, 4, 29, 10, 0),
         at(2024, 5, 14, 9, 0), at(2024, 5, 20, 10, 0)},
        {"monthly from the 31st", ExportingFrequency::monthly, at(2024, 1, 31, 10, 0), at(2024, 1, 31, 10, 0, 5),
         at(2024, 2, 29, 10, 0)},
        {"annual: one calendar year", ExportingFrequency::annually, at(2023, 3, 1, 10, 0), at(2023, 3, 1, 10, 0, 5),
         at(2024, 3, 1, 10, 0)},
        {"annual from 29 February", ExportingFrequency::annually, at(2024, 2, 29, 10, 0), at(2024, 2, 29, 10, 1),
         at(2025, 2, 28, 10, 0)},
    };
    for (const auto &c : nextDates)
        EXPECT_EQ(Impl::reschedule(c.date, c.frequency, c.now), c.next) << c.name;

    // The upper bound comes first and is the given time; the lower one is a calendar month back,
    // shortened from 31 March to 29 February. The values have the same text form as created_at in
    // the rows, in which the order of texts is the order of times.
    const auto filters = Impl::getFilters(ExportingFrequency::monthly, at(2024, 3, 31, 12, 0));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0], (FilterQuery{QStringLiteral("created_at"), SqlOperator::lessThanOrEqual,
                                       QStringLiteral("2024-03-31 12:00:00")}));
    EXPECT_EQ(filters[1], (FilterQuery{QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual,
                                       QStringLiteral("2024-02-29 12:00:00")}));
    EXPECT_EQ(Impl::getFilters(ExportingFrequency::annually, at(2024, 2, 29, 8, 0))[1].value,
              QStringLiteral("2023-02-28 08:00:00"));

    // The fields are second, minute, hour, day, month and weekday, with a dash for one that is not
    // set. 13 May 2024 is a Monday, hence the 1 at the end.
    EXPECT_EQ(Impl::scheduleFor(at(2024, 5, 13, 7, 45), ExportingFrequency::weekly).toString(),
              QStringLiteral("- 45 7 - - 1"));
    EXPECT_EQ(Impl::scheduleFor(at(2024, 3, 1, 10, 0), ExportingFrequency::annually).toString(),
              QStringLiteral("- 0 10 1 3 -"));
    // The 29th to the 31st: the job looks at every day, and exports on the
    // month's own day, the last one in a shorter month.
    EXPECT_EQ(Impl::scheduleFor(at(2024, 1, 31, 10, 0), ExportingFrequency::monthly).toString(),
              QStringLiteral("- 0 10 * - -"));
    // The 28th exists in every month, so the day can stand in the schedule itself.
    EXPECT_EQ(Impl::scheduleFor(at(2024, 1, 28, 10, 0), ExportingFrequency::monthly).toString(),
              QStringLiteral("- 0 10 28 - -"));
    // The export day is the smaller of the set day and the length of the month: 31 gives 30 in
    // April, but in May only the 31st counts. The case of February 2023 lies before its set date,
    // so only the day is judged, not whether the date has been reached.
    const struct {
        QDateTime set;
        QDate day;
        bool exports;
    } days[] = {
        {at(2024, 1, 31, 10, 0), QDate(2024, 2, 29), true},  {at(2024, 1, 31, 10, 0), QDate(2024, 2, 28), false},
        {at(2024, 1, 31, 10, 0), QDate(2024, 4, 30), true},  {at(2024, 1, 31, 10, 0), QDate(2024, 5, 30), false},
        {at(2024, 1, 30, 10, 0), QDate(2023, 2, 28), true},  {at(2024, 1, 30, 10, 0), QDate(2024, 3, 30), true},
        {at(2024, 1, 30, 10, 0), QDate(2024, 3, 31), false}, {at(2024, 1, 29, 10, 0), QDate(2024, 2, 29), true},
        {at(2024, 1, 29, 10, 0), QDate(2025, 2, 28), true},  {at(2024, 1, 29, 10, 0), QDate(2024, 1, 30), false},
    };
    for (const auto &d : days)
        EXPECT_EQ(Impl::isExportDay(d.set, ExportingFrequency::monthly, QDateTime(d.day, QTime(10, 0))), d.exports)
            << d.set.toString(Qt::ISODate).toStdString() << " on " << d.day.toString(Qt::ISODate).toStdString();
    // The steps are counted from the given date and not from a shortened one: 30 January, seen
    // just after 29 February, gives 30 March. Given 29 February itself, the last day of its month,
    // the result is 31 March.
    const struct {
        QDateTime date;
        QDateTime now;
        QDateTime next;
    } months[] = {
        {at(2024, 1, 30, 10, 0), at(2024, 1, 30, 10, 0, 5), at(2024, 2, 29, 10, 0)},
        {at(2024, 1, 30, 10, 0), at(2024, 2, 29, 10, 0, 5), at(2024, 3, 30, 10, 0)},
        {at(2023, 1, 29, 10, 0), at(2023, 1, 29, 10, 0, 5), at(2023, 2, 28, 10, 0)},
        {at(2024, 2, 29, 10, 0), at(2024, 2, 29, 10, 0, 5), at(2024, 3, 31, 10, 0)},
    };
    for (const auto &m : months)
        EXPECT_EQ(Impl::reschedule(m.date, ExportingFrequency::monthly, m.now), m.next)
            << m.date.toString(Qt::ISODate).toStdString();
}

TEST_F(ScheduleExportingTest, AMonthlyExportForThe30thRunsOnTheLastDayOfFebruary)
{
    start(at(2024, 1, 30, 9, 4, 30));
    // Within the month before the first export, but more than a month before the second, which
    // therefore finds no rows. It still counts as finished, and its date moves on.
    addRow(QStringLiteral("2024-01-20 10:00:00"));
    store(true, record(ExportType::csv, ExportingFrequency::monthly, at(2024, 1, 30, 9, 5)));
    create();
    advanceTo(at(2024, 1, 30, 9, 5, 1), 1);
    EXPECT_EQ(storedDate(), at(2024, 2, 29, 9, 5));

    // Skips the weeks between, then lets the seconds around 09:05 pass on a day when the job looks
    // but must not export.
    clock->jump(std::chrono::milliseconds(clock->now().msecsTo(at(2024, 2, 28, 9, 4, 50))));
    clock->advanceTo(at(2024, 2, 28, 9, 6));
    // There is no finish to wait for, so events run for a while to let a wrongly begun export show
    // itself.
    pumpEvents(200ms);
    EXPECT_EQ(exportStatus.calls, 1);
    clock->jump(std::chrono::milliseconds(clock->now().msecsTo(at(2024, 2, 29, 9, 4, 50))));
    advanceTo(at(2024, 2, 29, 9, 5, 1), 2);
    EXPECT_EQ(exportStatus.calls, 2);
    // The 30th is kept through the short month. Counted from the stored 29 February alone, the
    // date would be 31 March, as in the last case of the table above.
    EXPECT_EQ(storedDate(), at(2024, 3, 30, 9, 5));
}

} // namespace
