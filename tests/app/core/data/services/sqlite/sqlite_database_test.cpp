#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/sqlite/sqlite_database.h"
#include "support/small_disk.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <SQLiteCpp/Database.h>

namespace {

const QString InsertReading = QStringLiteral(
    "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
    "battery_voltage, temperature, status) VALUES (?, 220, 40, 60, 100, 27, 40, 0)");

// Another program that holds the whole file locked for `seconds`: SQLite's
// exclusive locking, which keeps out readers of the write-ahead log too.
class ForeignLock
{
public:
    ForeignLock(const QString &path, double seconds)
    {
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
        m_process.start(python, {QStringLiteral("-c"), QStringLiteral("import sqlite3, sys, time\n"
                                                                      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                                                      "c.execute('PRAGMA locking_mode = EXCLUSIVE')\n"
                                                                      "c.execute('BEGIN EXCLUSIVE')\n"
                                                                      "print('held', flush=True)\n"
                                                                      "time.sleep(float(sys.argv[2]))\n"
                                                                      "c.execute('COMMIT')\n"),
                                 path, QString::number(seconds)});
        m_held = m_process.waitForReadyRead(30000) && m_process.readAll().startsWith("held");
    }
    ~ForeignLock() { m_process.waitForFinished(30000); }
    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

TEST(SqliteDatabaseTest, AnOpenWaitsForALockAnotherProgramHolds)
{
    // A file this program made before (in the write-ahead log), and one that
    // another tool left in a plain journal.
    for (const bool logged : {true, false}) {
        SCOPED_TRACE(logged ? "write-ahead log" : "plain journal");
        TemporaryDatabase db;
        db.insert(InsertReading, {221});
        db.service.reset();
        if (!logged) {
            SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READWRITE);
            raw.exec("PRAGMA journal_mode = DELETE");
        }
        db.reopen();
        ForeignLock lock(db.path, 2);
        ASSERT_TRUE(lock.held());
        const auto rows = db.query(QStringLiteral("SELECT input_voltage FROM status_history"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().first().toInt(), 221);
        EXPECT_EQ(db.insert(InsertReading, {222}), 2);
    }
}

TEST(SqliteDatabaseTest, DamageAmongTheReadingsIsFoundAfterTheOpen)
{
    TemporaryDatabase db;
    {
        const auto database = db.database();
        waitForTask(database->transaction([](SqlExecutor &executor) {
            for (int i = 0; i < 3000; ++i)
                executor.insert(InsertReading, {200 + i % 40});
        }));
    }
    db.service.reset();
    // A page of the readings' own table: the open reads none of them.
    qint64 page = 0, pageSize = 0;
    {
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READONLY);
        pageSize = raw.execAndGet("PRAGMA page_size").getInt64();
        const qint64 root = raw.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'status_history'").getInt64();
        // The table's root is an interior page here; its first child a leaf.
        QFile file(db.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(file.seek((root - 1) * pageSize));
        const QByteArray header = file.read(12);
        ASSERT_EQ(quint8(header.at(0)), 0x05) << "the readings fit in one page";
        ASSERT_TRUE(file.seek((root - 1) * pageSize + 12));
        const QByteArray pointer = file.read(2);
        const int cell = (quint8(pointer.at(0)) << 8) | quint8(pointer.at(1));
        ASSERT_TRUE(file.seek((root - 1) * pageSize + cell));
        const QByteArray child = file.read(4);
        page = (qint64(quint8(child.at(0))) << 24) | (quint8(child.at(1)) << 16) | (quint8(child.at(2)) << 8)
               | quint8(child.at(3));
    }
    {
        QFile file(db.path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((page - 1) * pageSize));
        file.write(QByteArray(16, '\x7f'));
    }

    SqliteDatabase database(db.path, {.checkDelay = std::chrono::milliseconds(0)});
    // The open, the tasks' load and the events do not wait for a check of
    // the whole file.
    EXPECT_NO_THROW(waitForTask(database.query(QStringLiteral("SELECT * FROM scheduled_tasks"))));
    // Then every request fails as for a file damaged at open.
    const auto damaged = [&] {
        try {
            waitForTask(database.query(QStringLiteral("SELECT COUNT(*) FROM events_and_failures")));
            return false;
        } catch (const DatabaseException &error) {
            return (error.extendedCode() & 0xff) == 11; // SQLITE_CORRUPT
        }
    };
    ASSERT_TRUE(waitUntil(damaged, std::chrono::minutes(1)));
    EXPECT_THROW(waitForTask(database.insert(InsertReading, {230})), DatabaseException);
}

TEST(SqliteDatabaseTest, OnASmallDiskTheLogStaysSmallAndEveryReadingIsStored)
{
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath(QStringLiteral("disk")));
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = disk.folder() + QStringLiteral("/corvane_nobreak_management_service.db");
    SQLiteService service([path] { return path; });
    const auto database = waitForTask(service.openDatabase());
    // Each reading its own commit, as the recording stores them: every one
    // touches the table and its eight indexes.
    qint64 largestLog = 0;
    for (int i = 0; i < 400; ++i) {
        waitForTask(database->insert(InsertReading, {200 + i % 40}));
        largestLog = std::max(largestLog, QFileInfo(path + QStringLiteral("-wal")).size());
    }
    EXPECT_EQ(waitForTask(database->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history"))).first().value("n"),
              400);
    EXPECT_LE(largestLog, 1024 * 1024);
}

} // namespace
