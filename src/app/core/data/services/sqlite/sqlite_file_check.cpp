/*
 * Runs SQLite's quick_check once over a database file on a thread of its own, after a delay, and
 * hands any damage to a callback. The constructor starts the thread, which waits in run and then
 * goes on to check; the destructor cuts either short and joins. The two threads meet at m_mutex,
 * which guards m_checking and the setting of m_stopping.
 */
#include "app/core/data/services/sqlite/sqlite_file_check.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

// m_thread is declared last in the class, so the mutex, flag and pointer are ready before the new
// thread uses them. onEnd also runs when the wait was cut short.
SqliteFileCheck::SqliteFileCheck(QString path, std::chrono::milliseconds delay, std::function<void(QString)> onDamage,
                                 std::function<void()> onEnd)
    : m_thread([this, path = std::move(path), delay, onDamage = std::move(onDamage), onEnd = std::move(onEnd)] {
          run(path, delay, onDamage);
          if (onEnd)
              onEnd();
      })
{
}

SqliteFileCheck::~SqliteFileCheck()
{
    {
        // Set under the lock, the flag cannot slip in between the waiting thread's test and its
        // sleep, and check cannot close the connection during the interrupt.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_checking)
            sqlite3_interrupt(m_checking);
    }
    m_wake.notify_all();
    m_thread.join();
}

void SqliteFileCheck::run(const QString &path, std::chrono::milliseconds delay,
                          const std::function<void(QString)> &onDamage)
{
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, delay, [this] { return m_stopping.load(); }))
            return;
    }
    check(path, onDamage);
}

void SqliteFileCheck::check(const QString &path, const std::function<void(QString)> &onDamage)
{
    sqlite3 *connection = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        qWarning("database check not run: %s", connection ? sqlite3_errmsg(connection) : "no memory");
        // A failed open can still leave a handle to close; closing null does nothing.
        sqlite3_close(connection);
        return;
    }
    sqlite3_busy_timeout(connection, 5000);
    // A quit ends the check: interrupted while it runs, or stopped at its
    // next steps when the quit came just before it began.
    sqlite3_progress_handler(
        connection, 1000, [](void *self) { return static_cast<SqliteFileCheck *>(self)->m_stopping.load() ? 1 : 0; }, this);
    {
        // Under one lock, either this sees the stop or the destructor sees a connection to
        // interrupt.
        const std::lock_guard lock(m_mutex);
        if (m_stopping) {
            sqlite3_close(connection);
            return;
        }
        m_checking = connection;
    }

    sqlite3_stmt *statement = nullptr;
    QString verdict;
    int code = sqlite3_prepare_v2(connection, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    // Read before the finalize and close, which can change or free them. An extended code holds
    // its primary code in the low byte: SQLITE_CORRUPT_INDEX, 779, masked with 0xff gives 11,
    // SQLITE_CORRUPT.
    const int failure = sqlite3_extended_errcode(connection);
    const QString message = QString::fromUtf8(sqlite3_errmsg(connection));
    sqlite3_finalize(statement);

    bool stopped = false;
    {
        const std::lock_guard lock(m_mutex);
        m_checking = nullptr;
        stopped = m_stopping;
    }
    sqlite3_close(connection);

    if (code == SQLITE_ROW) {
        if (verdict != QLatin1String("ok"))
            onDamage(QStringLiteral("The database fails its check: ") + shortVerdict(verdict));
    } else if ((failure & 0xff) == SQLITE_CORRUPT || (failure & 0xff) == SQLITE_NOTADB) {
        onDamage(QStringLiteral("The database fails its check: ") + message);
    } else if (!stopped) {
        qWarning("database check not finished: %s", qPrintable(message));
    }
}

QString SqliteFileCheck::shortVerdict(const QString &verdict)
{
    // Five non-empty lines become the first three and "(2 more lines)"; three or fewer stay whole.
    constexpr int kept = 3;
    const QStringList lines = verdict.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() <= kept)
        return lines.join(QLatin1Char('\n'));
    return lines.mid(0, kept).join(QLatin1Char('\n')) + QStringLiteral("\n(%1 more lines)").arg(lines.size() - kept);
}
