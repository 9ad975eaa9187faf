/*
 * Finds the database file's path, makes one SqliteDatabase for it on first need and hands that
 * same handle to later callers. Only openDatabase waits for the file to open; a path that cannot
 * be found leaves no handle, so the next request looks again.
 */
#include "app/core/data/services/sqlite/sqlite_service.h"

#include "app/core/utils/app_support_directory.h"

#include <stdexcept>

SQLiteService::SQLiteService(std::function<QString()> locate, std::function<QString()> intended)
    : m_locate(std::move(locate)), m_intended(std::move(intended))
{
    // The default intended path goes only with the default locate: with a caller's own locate and
    // no intended, filePath is empty when locate throws.
    if (!m_locate) {
        m_locate = &AppSupportDirectory::databasePath;
        if (!m_intended)
            m_intended = &AppSupportDirectory::intendedDatabasePath;
    }
}

std::shared_ptr<SqliteDatabase> SQLiteService::handle()
{
    if (!m_database) {
        QString path;
        try {
            path = m_locate();
        } catch (const std::exception &e) {
            throw DatabaseException(QString::fromUtf8(e.what()));
        }
        m_database = std::make_shared<SqliteDatabase>(path);
    }
    return m_database;
}

QCoro::Task<std::shared_ptr<SqliteDatabase>> SQLiteService::openDatabase()
{
    std::shared_ptr<SqliteDatabase> database = handle();
    // Nothing of this service is touched after the wait: a request still in
    // flight when the service goes (at quit) must not reach it.
    std::shared_ptr<bool> opened = m_opened;
    // Overlapping first calls can each get here before the flag is set; open does nothing once the
    // file is open.
    if (!*opened) {
        co_await database->open();
        *opened = true;
    }
    co_return database;
}

QString SQLiteService::filePath() const
{
    if (m_database)
        return m_database->filePath();
    try {
        return m_locate();
    } catch (const std::exception &) {
        return m_intended ? m_intended() : QString();
    }
}
