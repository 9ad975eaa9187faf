#pragma once

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/sqlite/sql_executor.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QThreadPool>
#include <QtConcurrent>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>

// The open database: one SQLite connection owned by one worker thread that
// runs requests one at a time in the order they were made. Every operation is
// a coroutine on the caller's event loop; failures throw DatabaseException
// (UniqueConstraintException for a duplicate in a UNIQUE column).
//
// The file is opened, and on first use given its schema, by the first request;
// a failed open is tried again by the next one. Opening waits up to 5 s for a
// lock another program holds. A file of a newer user version than ours is
// opened read-only: every write to it fails with
// NewerDatabaseVersionException. An older version of ours is used at its
// version while it is upgraded in slices between requests (SqliteUpgrade); a
// failed slice leaves it as it was until the next start. A file with a
// negative version, or whose small tables fail their check at open, is
// damaged: every request fails and the file is left as it is. The whole file
// is checked later, beside the worker (SqliteFileCheck); when that finds
// damage every request from then on fails the same way.
class SqliteDatabase
{
public:
    struct Options {
        // How long after the open (or after the upgrade) the whole file is
        // checked.
        std::chrono::milliseconds checkDelay = std::chrono::seconds(30);
    };

    explicit SqliteDatabase(QString filePath, Options options);
    explicit SqliteDatabase(QString filePath) : SqliteDatabase(std::move(filePath), Options()) {}
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString filePath() const;

    // Opens the file unless it is open.
    QCoro::Task<void> open();

    QCoro::Task<QList<SqlRow>> query(QString sql, QVariantList args = {});
    QCoro::Task<qint64> insert(QString sql, QVariantList args = {});
    QCoro::Task<int> update(QString sql, QVariantList args = {});
    QCoro::Task<int> remove(QString table, QString where = {}, QVariantList args = {});
    QCoro::Task<void> execute(QString script);

    // Runs `work(SqlExecutor &)` on the worker inside one transaction:
    // committed when it returns, rolled back when it throws. Requests made
    // meanwhile wait for it.
    template <typename F>
    auto transaction(F work) -> QCoro::Task<std::invoke_result_t<F &, SqlExecutor &>>
    {
        return run([work = std::move(work)](SqlExecutor &executor) mutable {
            SqlTransactionGuard guard(executor);
            if constexpr (std::is_void_v<std::invoke_result_t<F &, SqlExecutor &>>) {
                work(executor);
                guard.commit();
            } else {
                auto result = work(executor);
                guard.commit();
                return result;
            }
        });
    }

    // Runs `work(SqlExecutor &)` on the worker as it is.
    template <typename F>
    auto run(F work) -> QCoro::Task<std::invoke_result_t<F &, SqlExecutor &>>
    {
        using Result = std::invoke_result_t<F &, SqlExecutor &>;
        using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
        auto connection = m_connection;
        QFuture<Outcome<Stored>> future = QtConcurrent::run(&m_worker, [connection, work = std::move(work)]() mutable {
            Outcome<Stored> outcome;
            try {
                SqlExecutor &executor = openConnection(connection);
                if constexpr (std::is_void_v<Result>) {
                    work(executor);
                    outcome.value = true;
                } else {
                    outcome.value = work(executor);
                }
            } catch (...) {
                outcome.failure = describeOn(*connection, std::current_exception());
            }
            return outcome;
        });
        Outcome<Stored> outcome = co_await future;
        if (!outcome.value)
            raise(outcome.failure);
        if constexpr (!std::is_void_v<Result>)
            co_return std::move(*outcome.value);
    }

private:
    struct Connection;
    struct Failure {
        QString message;
        int extendedCode = 0;
        bool newer = false;
    };
    template <typename T>
    struct Outcome {
        std::optional<T> value;
        Failure failure;
    };

    static SqlExecutor &openConnection(const std::shared_ptr<Connection> &connection);
    // Runs the upgrade's next slice, then puts the one after it behind the
    // requests made meanwhile; once nothing is left, starts the check.
    static void upgradeSlice(const std::shared_ptr<Connection> &connection);
    static void startCheck(Connection &connection);
    static Failure describe(std::exception_ptr error);
    static Failure describeOn(const Connection &connection, std::exception_ptr error);
    [[noreturn]] static void raise(const Failure &failure);

    std::shared_ptr<Connection> m_connection;
    QThreadPool m_worker;
};
