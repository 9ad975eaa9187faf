#include "smoke/program_run.h"
#include "support/history_file.h"
#include "support/loopback_http_server.h"
#include "support/private_keyring.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// What keeps the database busy while the program starts.
enum class Busy {
    coldFile,       // a big file not in the page cache, as after a reboot
    versionTwoFile, // a big file of an older layout, upgraded at this start
    foreignLock,    // another process holding the file for 5 s
    retentionCut,   // a million rows past what the recording keeps
};

// What falls due while it is busy.
enum class Due {
    shutdownTask, // a one-off "Desligar PC" 3 s after the start
    mainsFailure, // the mains failing 2 s after the start
};

std::string nameOf(Busy busy)
{
    switch (busy) {
    case Busy::coldFile:
        return "ColdFile";
    case Busy::versionTwoFile:
        return "VersionTwoFile";
    case Busy::foreignLock:
        return "ForeignLock";
    case Busy::retentionCut:
        return "RetentionCut";
    }
    return "?";
}

const char *const databaseName = "corvane_nobreak_management_service.db";
const char *const botToken = "100000001:AAHaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

// The real program started over a database kept busy, with the simulator,
// the recording `shutdown` stand-in and a loopback Bot API as its alert
// channel. Whatever keeps the database busy, the task runs, the alarm goes
// out at once and every stored reading carries the time it was taken.
class BusyDatabaseAtStart : public ::testing::TestWithParam<std::tuple<Busy, Due>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(simulator.start());
        ASSERT_TRUE(keyring.isRunning()) << keyring.failure().toStdString();
        const QString bots = QString::fromUtf8(
            QJsonDocument(QJsonArray{QStringLiteral("{\"token\":\"%1\",\"chat\":{\"id\":1001,\"username\":\"bot1_bot\"}}")
                                         .arg(QLatin1String(botToken))})
                .toJson(QJsonDocument::Compact));
        ASSERT_TRUE(keyring.store(QStringLiteral("vantelo"), QStringLiteral("telegram_bot_list"), bots));
        botApi.setHandler([this](const LoopbackHttpServer::Request &request) {
            if (request.path.endsWith("/sendMessage"))
                messages.append({QDateTime::currentDateTime(), request.json().value(QStringLiteral("text")).toString()});
            return LoopbackHttpServer::Reply::json(
                200, {{"ok", true},
                      {"result", QJsonObject{{"message_id", 1}, {"chat", QJsonObject{{"id", 1001}}}}}});
        });
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning)
            ProgramRun::end(program);
    }

    QString folder() const { return home.filePath(QStringLiteral("data/vantelo")); }
    QString database() const { return folder() + QLatin1Char('/') + QLatin1String(databaseName); }

    // Recording every second; the retention case keeps one day, the others five years.
    void writePreferences(bool keepOneDay)
    {
        const QJsonObject recording{{"recordingInterval", keepOneDay ? "day" : "year"},
                                    {"maxRecordingPeriod", keepOneDay ? 1 : 5},
                                    {"recordingToDatabasePeriod", 1},
                                    {"databaseSize", QJsonValue::Null}};
        const QJsonObject preferences{
            {"is_data_recording_enabled", true},
            {"status_recording_key", QString::fromUtf8(QJsonDocument(recording).toJson(QJsonDocument::Compact))},
            {"is_telegram_enabled_key", true},
            {"telegram_selected_fields", QJsonArray{"gridFailure"}},
        };
        QFile file(folder() + QStringLiteral("/preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(preferences).toJson());
    }

    void writeDatabase(Busy busy)
    {
        const QDateTime now = QDateTime::currentDateTime();
        switch (busy) {
        case Busy::coldFile:
            HistoryFile::writeCurrent(database(), 1000000, now.addSecs(-60));
            break;
        case Busy::versionTwoFile:
            HistoryFile::writeVersionTwo(database(), 1000000, now.addSecs(-60));
            break;
        case Busy::foreignLock:
            HistoryFile::writeCurrent(database(), 1000, now.addSecs(-60));
            break;
        case Busy::retentionCut:
            HistoryFile::writeCurrent(database(), 1000000, now.addDays(-2));
            break;
        }
    }

    // A one-off "Desligar PC" at the next whole minute that is at least 3 s
    // away once the files are ready; returns its time.
    QDateTime addShutdownTask()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime due(now.date(), QTime(now.time().hour(), now.time().minute()));
        due = due.addSecs(60);
        if (now.secsTo(due) < 10)
            due = due.addSecs(60);
        SQLite::Database db(database().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement insert(db, "INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)");
        insert.bind(1, due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString());
        insert.bind(2, "Desligar PC");
        insert.bind(3, "Uma vez");
        insert.exec();
        return due;
    }

    // Holds the file as a writer that keeps it to itself, from now for `hold`.
    void holdTheFile(std::chrono::milliseconds hold)
    {
        foreign = std::make_unique<SQLite::Database>(database().toStdString(), SQLite::OPEN_READWRITE);
        foreign->exec("PRAGMA locking_mode = EXCLUSIVE");
        foreign->exec("BEGIN EXCLUSIVE");
        foreign->exec("UPDATE status_history SET power = power WHERE id = 1");
        QTimer::singleShot(hold, [this] {
            foreign->exec("COMMIT");
            foreign.reset();
        });
    }

    void start()
    {
        QProcessEnvironment environment = ProgramRun::environment(home, simulator);
        keyring.addTo(environment);
        environment.insert(QStringLiteral("VANTELO_TELEGRAM_API_URL"), botApi.url().toString());
        ASSERT_TRUE(ProgramRun::start(program, environment, QProcess::ForwardedChannels));
        started = QDateTime::currentDateTime();
    }
    void stop()
    {
        ASSERT_TRUE(ProgramRun::end(program));
    }

    QStringList shutdownCalls() const
    {
        QFile file(home.filePath(QStringLiteral("shutdown.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The time the simulator received its first "Q1" at or after `after`.
    std::optional<QDateTime> firstPollAfter(const QDateTime &after) const
    {
        QFile file(simulator.logPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return std::nullopt;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.endsWith(QStringLiteral(" Q1")))
                continue;
            const QDateTime at = QDateTime::fromString(line.section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs);
            if (at >= after)
                return at;
        }
        return std::nullopt;
    }

    std::optional<QDateTime> alarmDelivered() const
    {
        for (const auto &[at, text] : messages)
            if (text.contains(QStringLiteral("Falha na rede elétrica")))
                return at;
        return std::nullopt;
    }

    // Readings stored since the start that meet `condition`.
    // -1 while the file cannot be read.
    int storedSince(const QString &condition) const
    {
        try {
            SQLite::Database db(database().toStdString(), SQLite::OPEN_READONLY);
            db.setBusyTimeout(1000);
            SQLite::Statement query(db, ("SELECT COUNT(*) FROM status_history WHERE created_at >= ? AND " + condition)
                                            .toStdString());
            query.bind(1, storedTime(started.addSecs(-1)));
            return query.executeStep() ? query.getColumn(0).getInt() : -1;
        } catch (const SQLite::Exception &error) {
            qWarning("history not readable yet: %s", error.what());
            return -1;
        }
    }
    static std::string storedTime(const QDateTime &time)
    {
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    }

    QTemporaryDir home;
    SimulatorProcess simulator;
    PrivateKeyring keyring;
    LoopbackHttpServer botApi;
    QList<std::pair<QDateTime, QString>> messages;
    std::unique_ptr<SQLite::Database> foreign;
    QProcess program;
    QDateTime started;
};

TEST_P(BusyDatabaseAtStart, TheTaskRunsTheAlarmGoesOutAtOnceAndEveryReadingKeepsItsTime)
{
    const auto [busy, due] = GetParam();
    writePreferences(busy == Busy::retentionCut);
    writeDatabase(busy);

    std::optional<QDateTime> taskDue;
    if (due == Due::shutdownTask) {
        taskDue = addShutdownTask();
        // Started 3 s before the task's minute.
        QTest::qWait(int(QDateTime::currentDateTime().msecsTo(taskDue->addSecs(-3))));
    }
    if (busy == Busy::coldFile || busy == Busy::versionTwoFile) {
        ASSERT_TRUE(HistoryFile::dropFromCache(database()));
    }
    if (busy == Busy::foreignLock)
        holdTheFile(5s);
    start();

    // Two seconds in, the marked change: the mains fail, or the load moves.
    QTest::qWait(int(QDateTime::currentDateTime().msecsTo(started.addSecs(2))));
    const bool mains = due == Due::mainsFailure;
    const QString before = mains ? QStringLiteral("CAST(input_voltage AS REAL) > 0") : QStringLiteral("power != 45");
    const QString after = mains ? QStringLiteral("CAST(input_voltage AS REAL) = 0") : QStringLiteral("power = 45");
    ASSERT_TRUE(simulator.set(mains ? QStringLiteral("mains fail") : QStringLiteral("set load 045")));
    const QDateTime changed = QDateTime::currentDateTime();

    if (mains) {
        ASSERT_TRUE(waitUntil([&] { return alarmDelivered().has_value(); }, 60s)) << "no alarm reached the channel";
        const std::optional<QDateTime> reading = firstPollAfter(changed);
        ASSERT_TRUE(reading.has_value());
        EXPECT_LE(reading->msecsTo(*alarmDelivered()), 2000)
            << "the alarm reached the channel " << reading->msecsTo(*alarmDelivered()) << " ms after its reading";
    } else {
        ASSERT_TRUE(waitUntil([&] { return !shutdownCalls().isEmpty(); }, 60s))
            << "the task due at " << taskDue->toString(Qt::ISODate).toStdString() << " never ran";
        EXPECT_EQ(shutdownCalls(), QStringList{"+1"});
    }

    // Readings of the changed state are stored once the database answers.
    ASSERT_TRUE(waitUntil([&] { return storedSince(after) >= 3; }, 60s)) << "no reading of the change stored";
    stop();
    const auto dated = [&](const QString &state, const char *comparison, int seconds) {
        return storedSince(state + QStringLiteral(" AND created_at %1 '%2'")
                                       .arg(QLatin1String(comparison),
                                            QString::fromStdString(storedTime(changed.addSecs(seconds)))));
    };
    EXPECT_EQ(dated(before, ">", 1), 0) << "readings taken before the change at " << storedTime(changed)
                                       << " are dated after it";
    EXPECT_EQ(dated(after, "<", -1), 0) << "readings taken after the change at " << storedTime(changed)
                                       << " are dated before it";
    if (busy == Busy::retentionCut) {
        // The cut was under way meanwhile.
        SQLite::Database db(database().toStdString(), SQLite::OPEN_READONLY);
        EXPECT_LT(db.execAndGet("SELECT COUNT(*) FROM status_history").getInt64(), 1000000);
    }
}

INSTANTIATE_TEST_SUITE_P(, BusyDatabaseAtStart,
                         ::testing::Combine(::testing::Values(Busy::coldFile, Busy::versionTwoFile, Busy::foreignLock,
                                                              Busy::retentionCut),
                                            ::testing::Values(Due::shutdownTask, Due::mainsFailure)),
                         [](const ::testing::TestParamInfo<std::tuple<Busy, Due>> &info) {
                             return nameOf(std::get<0>(info.param))
                                    + (std::get<1>(info.param) == Due::shutdownTask ? "ShutdownTask" : "MainsFailure");
                         });

} // namespace
