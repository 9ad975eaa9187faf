#pragma once

#include <QLockFile>
#include <QString>

// Tells whether this process is the first running instance: the first one
// holds a lock file in the program's own folder for as long as it lives. A
// lock left by a crashed instance is taken over.
class SingleInstanceGuard
{
public:
    // `lockPath` empty: "vantelo.lock" in the application-support folder.
    explicit SingleInstanceGuard(const QString &lockPath = {});

    bool isFirstInstance();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
    bool m_locked = false;
};
