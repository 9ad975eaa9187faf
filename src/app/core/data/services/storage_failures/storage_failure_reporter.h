#pragma once

#include "app/core/data/errors/storage_failure_error.h"

#include <QString>

#include <exception>
#include <functional>
#include <set>

class DatabaseException;

// Tells the user about failures of the program's own files: one in-app error
// per kind of failure, however often it happens, and again only after that
// kind has worked once more. The English detail goes to the log, once per
// report that raises an error.
class StorageFailureReporter
{
public:
    using Raise = std::function<void(std::exception_ptr)>;

    // `raise` hands the user-facing error on (the in-app error stream).
    explicit StorageFailureReporter(Raise raise);

    void report(StorageFailureKind kind, const QString &path, const QString &detail);
    // A database failure, sorted into its kind.
    void report(const DatabaseException &error, const QString &path);
    // That kind works again: its next failure is told again.
    void recovered(StorageFailureKind kind);

    bool isReported(StorageFailureKind kind) const { return m_reported.count(kind) > 0; }

    static StorageFailureKind kindOf(const DatabaseException &error);

private:
    Raise m_raise;
    std::set<StorageFailureKind> m_reported;
};
