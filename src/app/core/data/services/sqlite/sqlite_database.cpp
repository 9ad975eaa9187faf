#include "app/core/data/services/sqlite/sqlite_database.h"

#include "app/core/data/services/sqlite/sqlite_file_check.h"
#include "app/core/data/services/sqlite/sqlite_upgrade.h"
#include "app/core/data/utils/sqlite_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// How long a request waits for a lock another program holds on the file.
constexpr int BusyTimeoutMs = 5000;

// The write-ahead log is copied into the file once it holds this many pages
// (512 KB at the usual 4 KB page, against SQLite's 1000), and cut back to
// this size whenever it starts over: on a small disk it never takes the room
// the readings need.
constexpr int CheckpointPages = 128;
constexpr qint64 LogSizeLimit = 512 * 1024;

// Tables whose pages only the later check reads: the readings, and their
// copies while an upgrade runs. Every other table is small.
bool checkedLater(const std::string &table)
{
    return table == "status_history" || table == "status_history_next" || table == "status_history_retired";
}

// What a damaged file says at open, cheaply: SQLite reads the header and the
// schema for any statement, and every small table is checked whole.
void checkAtOpen(SQLite::Database &probe)
{
    SQLite::Statement tables(probe, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    std::vector<std::string> names;
    while (tables.executeStep())
        names.push_back(tables.getColumn(0).getString());
    for (const std::string &name : names) {
        if (checkedLater(name))
            continue;
        std::string quoted;
        for (const char c : name)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        SQLite::Statement check(probe, "PRAGMA quick_check('" + quoted + "')");
        const std::string verdict = check.executeStep() ? check.getColumn(0).getString() : std::string();
        if (verdict != "ok")
            throw SQLite::Exception(
                "The database fails its check: "
                    + SqliteFileCheck::shortVerdict(QString::fromStdString(verdict)).toStdString(),
                SQLITE_CORRUPT);
    }
}

} // namespace

struct SqliteDatabase::Connection {
    QString path;
    Options options;
    QThreadPool *worker = nullptr;
    std::unique_ptr<SQLite::Database> database;
    std::unique_ptr<SqlExecutor> executor;
    // The user_version of a file newer than ours (opened read-only), or 0.
    int newerVersion = 0;
    std::unique_ptr<SqliteUpgrade> upgrade;
    std::unique_ptr<SqliteFileCheck> check;
    // Set when the database goes: no further upgrade slice is started.
    std::atomic<bool> stopping = false;
    // What the later check found, if the file is damaged.
    std::mutex damageMutex;
    QString damage;
};

SqliteDatabase::SqliteDatabase(QString filePath, Options options)
    : m_connection(std::make_shared<Connection>())
{
    m_connection->path = std::move(filePath);
    m_connection->options = options;
    m_connection->worker = &m_worker;
    // One thread: requests run one at a time, in order.
    m_worker.setMaxThreadCount(1);
}

SqliteDatabase::~SqliteDatabase()
{
    m_connection->stopping = true;
    m_worker.waitForDone();
    m_connection->check.reset();
}

QString SqliteDatabase::filePath() const
{
    return m_connection->path;
}

SqlExecutor &SqliteDatabase::openConnection(const std::shared_ptr<Connection> &shared)
{
    Connection &connection = *shared;
    {
        const std::lock_guard lock(connection.damageMutex);
        if (!connection.damage.isEmpty())
            throw SQLite::Exception(connection.damage.toStdString(), SQLITE_CORRUPT);
    }
    if (connection.executor)
        return *connection.executor;

    const std::string path = connection.path.toStdString();
    int userVersion = 0;
    if (QFileInfo::exists(connection.path)) {
        // Looked at read-only first: a file of a newer version must not be
        // touched at all (not even by a checkpoint when a writer closes),
        // nor a damaged one (switching it to WAL would write into it).
        SQLite::Database probe(path, SQLite::OPEN_READONLY);
        probe.setBusyTimeout(BusyTimeoutMs);
        userVersion = probe.execAndGet("PRAGMA user_version").getInt();
        if (userVersion < 0)
            throw SQLite::Exception("The database has a negative user_version, so it is not ours", SQLITE_CORRUPT);
        if (userVersion <= SqliteSchema::version)
            checkAtOpen(probe);
    }
    if (userVersion > SqliteSchema::version) {
        connection.database = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        connection.database->setBusyTimeout(BusyTimeoutMs);
        connection.newerVersion = userVersion;
        connection.executor = std::make_unique<SqlExecutor>(*connection.database, userVersion);
        return *connection.executor;
    }

    QDir().mkpath(QFileInfo(connection.path).absolutePath());
    // Only the database worker ever uses the connection, so SQLite need not
    // lock it on every call (a row's columns are read one call each).
    auto database = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE
                                                                 | SQLITE_OPEN_NOMUTEX);
    // History is the user's own business, whatever the umask (the journal
    // files take the same mode).
    QFile::setPermissions(connection.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    database->setBusyTimeout(BusyTimeoutMs);
    userVersion = database->execAndGet("PRAGMA user_version").getInt();
    if (userVersion < 0 || userVersion > SqliteSchema::version)
        throw SQLite::Exception("The database changed its user_version while it was opened", SQLITE_CORRUPT);
    database->exec("PRAGMA journal_mode=WAL");
    database->exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1; PRAGMA journal_size_limit = %2")
                       .arg(CheckpointPages)
                       .arg(LogSizeLimit)
                       .toStdString());
    auto executor = std::make_unique<SqlExecutor>(*database, userVersion);
    if (userVersion == 0) {
        SqlTransactionGuard guard(*executor);
        executor->execute(SqliteSchema::createTables());
        executor->execute(SqliteSchema::createIndexes());
        executor->execute(SqliteSchema::createGradeCounts());
        executor->execute(SqliteSchema::createSortIndexes());
        executor->execute(SqliteSchema::addTaskMonthDay());
        executor->execute(QStringLiteral("PRAGMA user_version = %1").arg(SqliteSchema::version));
        guard.commit();
        executor->setSchemaVersion(SqliteSchema::version);
    } else {
        executor->execute(SqliteSchema::createEventIndexes());
    }
    connection.database = std::move(database);
    connection.executor = std::move(executor);
    if (SqliteUpgrade::pending(*connection.executor)) {
        connection.upgrade = std::make_unique<SqliteUpgrade>();
        // Behind the request that opened the file, and any made meanwhile.
        connection.worker->start([shared] { upgradeSlice(shared); });
    } else {
        startCheck(connection);
    }
    return *connection.executor;
}

void SqliteDatabase::upgradeSlice(const std::shared_ptr<Connection> &shared)
{
    Connection &connection = *shared;
    if (connection.stopping || !connection.upgrade || !connection.executor)
        return;
    {
        const std::lock_guard lock(connection.damageMutex);
        if (!connection.damage.isEmpty())
            return;
    }
    SqlExecutor &executor = *connection.executor;
    bool done = false;
    try {
        done = connection.upgrade->runSlice(executor);
    } catch (const std::exception &e) {
        qWarning("database upgrade to version %d stopped at version %d, used as it is until the next start: %s",
                 SqliteSchema::version, executor.schemaVersion(), e.what());
        connection.upgrade.reset();
        startCheck(connection);
        return;
    }
    if (!done) {
        connection.worker->start([shared] { upgradeSlice(shared); });
        return;
    }
    qInfo("database upgraded to version %d; the longest slice held the worker %lld ms", SqliteSchema::version,
          static_cast<long long>(connection.upgrade->longestSlice().count() / 1000));
    connection.upgrade.reset();
    startCheck(connection);
}

void SqliteDatabase::startCheck(Connection &connection)
{
    Connection *target = &connection;
    connection.check = std::make_unique<SqliteFileCheck>(
        connection.path, connection.options.checkDelay, [target](const QString &damage) {
            qWarning("%s", qPrintable(damage));
            const std::lock_guard lock(target->damageMutex);
            target->damage = damage;
        });
}

SqliteDatabase::Failure SqliteDatabase::describeOn(const Connection &connection, std::exception_ptr error)
{
    Failure failure = describe(error);
    if (connection.newerVersion) {
        failure.newer = true;
        failure.message = QStringLiteral("The database has user_version %1, newer than this program's %2, and is "
                                         "never written to (%3)")
                              .arg(connection.newerVersion)
                              .arg(SqliteSchema::version)
                              .arg(failure.message);
    }
    return failure;
}

SqliteDatabase::Failure SqliteDatabase::describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception &e) {
        // One raised here, not by SQLite, carries only its primary code.
        const int code = e.getExtendedErrorCode() >= 0 ? e.getExtendedErrorCode() : e.getErrorCode();
        return {QString::fromUtf8(e.what()), code};
    } catch (const std::exception &e) {
        return {QString::fromUtf8(e.what()), 0};
    } catch (...) {
        return {QStringLiteral("Unknown database failure"), 0};
    }
}

void SqliteDatabase::raise(const Failure &failure)
{
    if (failure.newer)
        throw NewerDatabaseVersionException(failure.message, failure.extendedCode);
    if (DatabaseException::isUniqueViolation(failure.message))
        throw UniqueConstraintException(failure.message, failure.extendedCode);
    throw DatabaseException(failure.message, failure.extendedCode);
}

QCoro::Task<void> SqliteDatabase::open()
{
    return run([](SqlExecutor &) {});
}

QCoro::Task<QList<SqlRow>> SqliteDatabase::query(QString sql, QVariantList args)
{
    return run([sql = std::move(sql), args = std::move(args)](SqlExecutor &executor) { return executor.query(sql, args); });
}

QCoro::Task<qint64> SqliteDatabase::insert(QString sql, QVariantList args)
{
    return run([sql = std::move(sql), args = std::move(args)](SqlExecutor &executor) { return executor.insert(sql, args); });
}

QCoro::Task<int> SqliteDatabase::update(QString sql, QVariantList args)
{
    return run([sql = std::move(sql), args = std::move(args)](SqlExecutor &executor) { return executor.update(sql, args); });
}

QCoro::Task<int> SqliteDatabase::remove(QString table, QString where, QVariantList args)
{
    return run([table = std::move(table), where = std::move(where), args = std::move(args)](SqlExecutor &executor) {
        return executor.remove(table, where, args);
    });
}

QCoro::Task<void> SqliteDatabase::execute(QString script)
{
    return run([script = std::move(script)](SqlExecutor &executor) { executor.execute(script); });
}
