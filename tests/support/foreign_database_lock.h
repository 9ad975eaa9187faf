#pragma once

// Another program holding the database file: a connection of its own in
// exclusive locking mode, inside a write transaction, so that no other
// connection can read or write the file until release(). Header-only.

#include <QString>

#include <SQLiteCpp/Database.h>

#include <memory>

class ForeignDatabaseLock
{
public:
    explicit ForeignDatabaseLock(const QString &path)
        : m_database(std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE))
    {
        m_database->exec("PRAGMA locking_mode = EXCLUSIVE");
        m_database->exec("BEGIN EXCLUSIVE");
        // A write takes the file's lock for good; it is rolled back.
        m_database->exec("CREATE TABLE foreign_hold (x)");
    }
    ~ForeignDatabaseLock() { release(); }
    ForeignDatabaseLock(const ForeignDatabaseLock &) = delete;
    ForeignDatabaseLock &operator=(const ForeignDatabaseLock &) = delete;

    void release()
    {
        if (!m_database)
            return;
        m_database->exec("ROLLBACK");
        m_database.reset();
    }

private:
    std::unique_ptr<SQLite::Database> m_database;
};
