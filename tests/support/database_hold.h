#pragma once

// Keeps the database's one worker busy, so that every request made meanwhile
// waits behind it in the order it was made: a test holds a handler's read or
// write back, leaves the route while it waits, then lets it go. A request's
// answer can otherwise be ready before the handler even waits for it, and the
// handler then ends at once. Never wait for a database request while holding:
// it would wait behind the hold. Released at the latest when the hold goes
// (and after 30 s, so that a forgotten release cannot hang a run).

#include "app/core/data/services/sqlite/sqlite_database.h"
#include "support/wait_for_task.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class DatabaseHold
{
public:
    explicit DatabaseHold(std::shared_ptr<SqliteDatabase> database)
        : m_database(std::move(database)),
          m_released(std::make_shared<std::atomic<bool>>(false)),
          m_busy(m_database->run([released = m_released](SqlExecutor &) {
              for (int i = 0; i < 15000 && !*released; ++i)
                  QThread::msleep(2);
          }))
    {
    }
    ~DatabaseHold() { release(); }
    DatabaseHold(const DatabaseHold &) = delete;
    DatabaseHold &operator=(const DatabaseHold &) = delete;

    // Lets the waiting requests go; returns once the worker is free of the hold.
    void release()
    {
        if (!m_busy)
            return;
        *m_released = true;
        QCoro::Task<void> busy = std::move(*m_busy);
        m_busy.reset();
        waitForTask(std::move(busy));
    }

private:
    std::shared_ptr<SqliteDatabase> m_database;
    std::shared_ptr<std::atomic<bool>> m_released;
    std::optional<QCoro::Task<void>> m_busy;
};
