#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

// Reads the whole database file once, some time after it was opened, to find
// damage that the checks at open (which read only the small tables) cannot
// see. It runs on a thread and a read-only connection of its own, so the
// database worker goes on serving requests: readers and the one writer never
// wait for each other in the write-ahead log.
//
// `onDamage` is called on the check's thread with SQLite's description when
// the file fails; nothing is called when it passes, or when the check is
// stopped or cannot read the file (a lock held past the busy time-out).
// `onEnd`, if given, is called on that thread last, whatever the outcome.
class SqliteFileCheck
{
public:
    SqliteFileCheck(QString path, std::chrono::milliseconds delay, std::function<void(QString)> onDamage,
                    std::function<void()> onEnd = {});
    // Stops a check under way and waits for its thread.
    ~SqliteFileCheck();
    SqliteFileCheck(const SqliteFileCheck &) = delete;
    SqliteFileCheck &operator=(const SqliteFileCheck &) = delete;

    // SQLite's verdict on a damaged file told in a few lines: the first
    // three, then how many more there were, so the file's name that follows
    // the verdict in a report stays in sight.
    static QString shortVerdict(const QString &verdict);

private:
    void run(const QString &path, std::chrono::milliseconds delay, const std::function<void(QString)> &onDamage);
    void check(const QString &path, const std::function<void(QString)> &onDamage);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stopping = false;
    sqlite3 *m_checking = nullptr;
    std::thread m_thread;
};
