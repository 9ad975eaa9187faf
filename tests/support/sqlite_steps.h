#pragma once

#include <sqlite3.h>

#include <QtGlobal>

#include <atomic>

// Counts the instructions SQLite's virtual machine runs on every connection
// opened while it lives: how many rows a statement reads, told apart from
// how fast the machine is. Make it before the database is opened (or reopen
// the database after); one at a time.
class SqliteSteps
{
public:
    SqliteSteps() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    ~SqliteSteps() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    SqliteSteps(const SqliteSteps &) = delete;
    SqliteSteps &operator=(const SqliteSteps &) = delete;

    // The instructions run since the last call, and starts counting afresh.
    qint64 take() { return s_steps.exchange(0); }

private:
    static int install(sqlite3 *database, const char **, const sqlite3_api_routines *)
    {
        sqlite3_progress_handler(database, 1, &onStep, nullptr);
        return SQLITE_OK;
    }
    static int onStep(void *)
    {
        s_steps.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    static inline std::atomic<qint64> s_steps{0};
};
