#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database, with SQLite's own message.
class DatabaseException : public std::runtime_error
{
public:
    explicit DatabaseException(const QString &message, int extendedCode = 0)
        : std::runtime_error(message.toStdString()), m_extendedCode(extendedCode) {}

    int extendedCode() const { return m_extendedCode; }

    // SQLite's message for a violated UNIQUE constraint.
    static bool isUniqueViolation(const QString &message)
    {
        return message.contains(QLatin1String("UNIQUE constraint failed: "), Qt::CaseInsensitive);
    }

private:
    int m_extendedCode;
};

// A row would repeat a value of a UNIQUE column (only scheduled_tasks.date_time
// has one): the task screens tell a duplicate date from other failures by it.
class UniqueConstraintException : public DatabaseException
{
public:
    using DatabaseException::DatabaseException;
};

// The file was written by a newer version of the program: it is opened
// read-only and nothing is ever written into it.
class NewerDatabaseVersionException : public DatabaseException
{
public:
    using DatabaseException::DatabaseException;
};
