/*
 * Passes storage failures on, one error per kind at a time: both report overloads end in the same
 * set of reported kinds, and recovered takes a kind out of it again.
 */
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"

#include "app/core/data/errors/database_exception.h"

#include <QtGlobal>

#include <sqlite3.h>

StorageFailureReporter::StorageFailureReporter(Raise raise) : m_raise(std::move(raise)) {}

void StorageFailureReporter::report(StorageFailureKind kind, const QString &path, const QString &detail)
{
    // The second member is false when the kind is already in the set, so a repeat is neither
    // logged nor raised.
    if (!m_reported.insert(kind).second)
        return;
    qWarning("storage failure: %s (%s)", qUtf8Printable(detail), qUtf8Printable(path));
    if (m_raise)
        m_raise(std::make_exception_ptr(StorageFailureError(kind, path)));
}

void StorageFailureReporter::report(const DatabaseException &error, const QString &path)
{
    report(kindOf(error), path, QString::fromUtf8(error.what()));
}

void StorageFailureReporter::recovered(StorageFailureKind kind)
{
    if (m_reported.erase(kind) > 0)
        qInfo("storage works again");
}

StorageFailureKind StorageFailureReporter::kindOf(const DatabaseException &error)
{
    if (dynamic_cast<const NewerDatabaseVersionException *>(&error))
        return StorageFailureKind::databaseNewer;
    // The low byte of an extended SQLite code is its primary code: SQLITE_CORRUPT_VTAB (267) &
    // 0xff gives 11, SQLITE_CORRUPT.
    switch (error.extendedCode() & 0xff) {
    case SQLITE_FULL:
        return StorageFailureKind::diskFull;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return StorageFailureKind::databaseDamaged;
    default:
        return StorageFailureKind::databaseUnavailable;
    }
}
