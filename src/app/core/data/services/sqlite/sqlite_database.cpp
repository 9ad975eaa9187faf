#include "app/core/data/services/sqlite/sqlite_database.h"

#include "app/core/data/utils/sqlite_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

struct SqliteDatabase::Connection {
    QString path;
    std::unique_ptr<SQLite::Database> database;
    std::unique_ptr<SqlExecutor> executor;
    // The user_version of a file newer than ours (opened read-only), or 0.
    int newerVersion = 0;
};

SqliteDatabase::SqliteDatabase(QString filePath)
    : m_connection(std::make_shared<Connection>())
{
    m_connection->path = std::move(filePath);
    // One thread: requests run one at a time, in order.
    m_worker.setMaxThreadCount(1);
}

SqliteDatabase::~SqliteDatabase()
{
    m_worker.waitForDone();
}

QString SqliteDatabase::filePath() const
{
    return m_connection->path;
}

SqlExecutor &SqliteDatabase::openConnection(Connection &connection)
{
    if (connection.executor)
        return *connection.executor;

    const std::string path = connection.path.toStdString();
    int userVersion = 0;
    if (QFileInfo::exists(connection.path)) {
        // Looked at read-only first: a file of a newer version must not be
        // touched at all (not even by a checkpoint when a writer closes),
        // nor a damaged one (switching it to WAL would write into it).
        SQLite::Database probe(path, SQLite::OPEN_READONLY);
        userVersion = probe.execAndGet("PRAGMA user_version").getInt();
        if (userVersion < 0)
            throw SQLite::Exception("The database has a negative user_version, so it is not ours", SQLITE_CORRUPT);
        if (userVersion <= SqliteSchema::version) {
            const std::string check = probe.execAndGet("PRAGMA quick_check(1)").getString();
            if (check != "ok")
                throw SQLite::Exception("The database fails its check: " + check, SQLITE_CORRUPT);
        }
    }
    if (userVersion > SqliteSchema::version) {
        connection.database = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        connection.database->setBusyTimeout(5000);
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
    database->setBusyTimeout(5000);
    userVersion = database->execAndGet("PRAGMA user_version").getInt();
    if (userVersion < 0 || userVersion > SqliteSchema::version)
        throw SQLite::Exception("The database changed its user_version while it was opened", SQLITE_CORRUPT);
    database->exec("PRAGMA journal_mode=WAL");
    {
        SqlExecutor executor(*database, userVersion);
        if (userVersion == 0) {
            SqlTransactionGuard guard(executor);
            executor.execute(SqliteSchema::createTables());
            executor.execute(SqliteSchema::createIndexes());
            executor.execute(SqliteSchema::createGradeCounts());
            executor.execute(SqliteSchema::createSortIndexes());
            executor.execute(SqliteSchema::addTaskMonthDay());
            executor.execute(QStringLiteral("PRAGMA user_version = %1").arg(SqliteSchema::version));
            guard.commit();
            userVersion = SqliteSchema::version;
        } else if (userVersion < SqliteSchema::version) {
            userVersion = upgrade(executor, userVersion);
        } else {
            executor.execute(SqliteSchema::createIndexes());
        }
    }
    connection.database = std::move(database);
    connection.executor = std::make_unique<SqlExecutor>(*connection.database, userVersion);
    return *connection.executor;
}

int SqliteDatabase::upgrade(SqlExecutor &executor, int from)
{
    // One transaction: a failure (a full disk, say) leaves the file as it
    // was, every row kept, and it is used at its own version until the next
    // open tries again.
    try {
        SqlTransactionGuard guard(executor);
        executor.execute(SqliteSchema::createIndexes());
        if (from < SqliteSchema::gradeCountsVersion)
            executor.execute(SqliteSchema::createGradeCounts());
        executor.execute(SqliteSchema::createSortIndexes());
        if (from < SqliteSchema::taskMonthDayVersion)
            executor.execute(SqliteSchema::addTaskMonthDay());
        executor.execute(QStringLiteral("PRAGMA user_version = %1").arg(SqliteSchema::version));
        guard.commit();
        return SqliteSchema::version;
    } catch (const std::exception &e) {
        qWarning("database not upgraded from version %d to %d, used as it is: %s", from, SqliteSchema::version, e.what());
        return from;
    }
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
