#pragma once

#include "app/core/data/services/sqlite/sqlite_database.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

// Owns the program's one database file. Every database service holds the one
// SQLiteService and asks it for the open database before each operation.
class SQLiteService
{
public:
    // `locate` gives the file path (by default the database file in the
    // application-support folder); it may throw when no folder can be had.
    // `intended` names the file for messages meanwhile (by default where the
    // default file would be).
    explicit SQLiteService(std::function<QString()> locate = {}, std::function<QString()> intended = {});

    // The open database. The first call opens (and on first use creates) the
    // file; later calls, also overlapping ones, get the same handle. A failed
    // open throws and is tried again by the next call.
    QCoro::Task<std::shared_ptr<SqliteDatabase>> openDatabase();

    // The file's path, for messages: where it would be while its folder
    // cannot be had; empty when even that is unknown.
    QString filePath() const;

private:
    std::shared_ptr<SqliteDatabase> handle();

    std::function<QString()> m_locate;
    std::function<QString()> m_intended;
    std::shared_ptr<SqliteDatabase> m_database;
    std::shared_ptr<bool> m_opened = std::make_shared<bool>(false);
};
