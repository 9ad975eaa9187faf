#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "support/wait_for_task.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A real database file in a temporary folder, with the program's service on it.
struct TemporaryDatabase {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("corvane_nobreak_management_service.db"));
    std::unique_ptr<SQLiteService> service = std::make_unique<SQLiteService>([p = path] { return p; });

    std::shared_ptr<SqliteDatabase> database() { return waitForTask(service->openDatabase()); }
    QList<SqlRow> query(const QString &sql, const QVariantList &args = {})
    {
        const auto handle = database();
        return waitForTask(handle->query(sql, args));
    }
    qint64 insert(const QString &sql, const QVariantList &args = {})
    {
        const auto handle = database();
        return waitForTask(handle->insert(sql, args));
    }
    // Starts afresh on the same file, as a new run of the program would.
    void reopen() { service = std::make_unique<SQLiteService>([p = path] { return p; }); }
};
