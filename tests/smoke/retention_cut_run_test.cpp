#include "smoke/program_run.h"
#include "support/simulator_process.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include "app/core/data/utils/status_grade.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace std::chrono_literals;

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The real program recording every second and keeping one day, started over
// ten days of history (a row every three seconds): its first stores cut nine
// days of rows. Killed in the middle of that cut, it has lost none of the
// rows it keeps, the counts by grade still match the rows, and the next run
// finishes the cut.
class RetentionCutRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(simulator.start());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database()).absolutePath()));
        QFile file(QFileInfo(database()).absolutePath() + QStringLiteral("/preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"is_data_recording_enabled": true, "status_recording_key":
                       "{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":1,\"databaseSize\":null}"})");
        file.close();

        // The program's own layout, then the history.
        SQLiteService sqlite([path = database()] { return path; });
        const auto handle = waitForTask(sqlite.openDatabase());
        const QDateTime now = QDateTime::currentDateTime();
        newestOld = now.addSecs(-86400 - 600).toString(timeFormat);
        keptFrom = now.addSecs(-86400 + 600).toString(timeFormat);
        waitForTask(handle->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 287999) "
                           "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                           "battery_charge, battery_voltage, temperature, status, created_at) "
                           "SELECT 190 + i % 50, 220, i % 100, 60, 100 - i % 30, 27, 30 + i % 20, "
                           "CASE WHEN i % 7 = 0 THEN 128 ELSE 0 END, "
                           "datetime('%1', '-' || (i * 3) || ' seconds') FROM n")
                .arg(now.addSecs(-3600).toString(timeFormat))));
        kept = count("created_at >= ?", keptFrom);
        old = count("created_at <= ?", newestOld);
        ASSERT_GT(old, 200000);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning)
            ProgramRun::end(program);
    }

    QString database() const { return ProgramRun::databasePath(home); }

    void start()
    {
        ASSERT_TRUE(ProgramRun::start(program, ProgramRun::environment(home, simulator), QProcess::MergedChannels));
    }

    int count(const char *where, const QString &bound = {}) const
    {
        SQLite::Database db(database().toStdString(), SQLite::OPEN_READONLY);
        db.setBusyTimeout(5000);
        SQLite::Statement query(db, std::string("SELECT COUNT(*) FROM status_history WHERE ") + where);
        if (!bound.isEmpty())
            query.bind(1, bound.toStdString());
        return query.executeStep() ? query.getColumn(0).getInt() : -1;
    }

    // The counts by day and grade, as the rows give them and as the table
    // of counts holds them.
    std::pair<std::vector<std::string>, std::vector<std::string>> counts() const
    {
        SQLite::Database db(database().toStdString(), SQLite::OPEN_READONLY);
        db.setBusyTimeout(5000);
        const auto rowsOf = [&db](const std::string &sql) {
            std::vector<std::string> rows;
            SQLite::Statement query(db, sql);
            while (query.executeStep())
                rows.push_back(query.getColumn(0).getString() + '/' + query.getColumn(1).getString() + '/'
                               + query.getColumn(2).getString());
            return rows;
        };
        return {rowsOf("SELECT substr(created_at, 1, 10), " + StatusGrade::code().toStdString()
                       + ", COUNT(*) FROM status_history GROUP BY 1, 2 ORDER BY 1, 2"),
                rowsOf("SELECT day, grade, rows FROM status_history_grade_counts WHERE rows <> 0 ORDER BY 1, 2")};
    }

    QTemporaryDir home;
    SimulatorProcess simulator;
    QProcess program;
    QString newestOld; // rows at or before it are cut at once
    QString keptFrom;  // rows from it on stay for the whole test
    int kept = 0;
    int old = 0;
};

TEST_F(RetentionCutRun, KilledInTheMiddleOfTheCutItLosesNothingAndTheNextRunFinishesIt)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return count("created_at <= ?", newestOld) < old - 5000; }, 60s));
    ASSERT_TRUE(ProgramRun::end(program, SIGKILL));

    const int left = count("created_at <= ?", newestOld);
    EXPECT_GT(left, 0) << "the cut ended before the kill";
    EXPECT_EQ(count("created_at >= ?", keptFrom), kept + count("created_at > datetime('now', 'localtime', '-1 hour')"));
    {
        const auto [byRows, byCounts] = counts();
        EXPECT_EQ(byRows, byCounts);
    }

    start();
    ASSERT_TRUE(waitUntil([&] { return count("created_at <= ?", newestOld) == 0; }, 90s));
    EXPECT_GE(count("created_at >= ?", keptFrom), kept);
    ASSERT_TRUE(ProgramRun::end(program));
    const auto [byRows, byCounts] = counts();
    EXPECT_EQ(byRows, byCounts);
}

} // namespace
