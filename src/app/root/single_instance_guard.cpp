#include "app/root/single_instance_guard.h"

#include "app/core/utils/app_support_directory.h"

// Next to the database and the preferences: two instances on one set of
// files is what must never happen.
static QString defaultLockPath()
{
    return AppSupportDirectory::path() + QStringLiteral("/vantelo.lock");
}

SingleInstanceGuard::SingleInstanceGuard(const QString &lockPath)
    : m_path(lockPath.isEmpty() ? defaultLockPath() : lockPath), m_lock(m_path)
{
    // Only a dead owner makes the lock stale, however long the first instance runs.
    m_lock.setStaleLockTime(0);
}

bool SingleInstanceGuard::isFirstInstance()
{
    if (!m_locked)
        m_locked = m_lock.tryLock(0);
    return m_locked;
}
