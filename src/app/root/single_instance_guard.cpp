#include "app/root/single_instance_guard.h"

#include "app/core/utils/app_support_directory.h"

#include <QDir>

#include <stdexcept>

SingleInstanceGuard::SingleInstanceGuard(const QString &lockPath)
{
    // Next to the database and the preferences: two instances on one set of
    // files is what must never happen.
    try {
        m_path = lockPath.isEmpty() ? AppSupportDirectory::path() + QStringLiteral("/vantelo.lock") : lockPath;
    } catch (const std::exception &error) {
        m_failure = QString::fromUtf8(error.what());
        return;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes the lock stale, however long the first instance runs.
    m_lock->setStaleLockTime(0);
}

SingleInstanceGuard::Outcome SingleInstanceGuard::acquire()
{
    if (m_locked)
        return Outcome::firstInstance;
    if (!m_lock)
        return Outcome::failed;
    m_locked = m_lock->tryLock(0);
    if (m_locked)
        return Outcome::firstInstance;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        return Outcome::anotherInstance;
    case QLockFile::PermissionError:
        m_failure = QStringLiteral("Cannot create the lock file %1: permission denied").arg(m_path);
        return Outcome::failed;
    default:
        m_failure = QStringLiteral("Cannot create the lock file %1").arg(m_path);
        return Outcome::failed;
    }
}
