#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Tells whether this process is the first running instance: the first one
// holds a lock file in the program's own folder for as long as it lives. A
// lock left by a crashed instance is taken over. Only a lock held by a
// running copy means "another instance"; a lock that cannot be taken for any
// other reason (no folder, a read-only folder) is a failure with its reason.
class SingleInstanceGuard
{
public:
    enum class Outcome { firstInstance, anotherInstance, failed };

    // `lockPath` empty: "vantelo.lock" in the application-support folder.
    explicit SingleInstanceGuard(const QString &lockPath = {});

    Outcome acquire();
    bool isFirstInstance() { return acquire() == Outcome::firstInstance; }
    QString lockPath() const { return m_path; }
    // Why the lock failed (English, for the log).
    QString failure() const { return m_failure; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
    QString m_failure;
};
