/*
 * Declares the row-counting size estimate, which shares the database service so that a running
 * call can hold its own reference.
 */
#pragma once

#include "ups_history_management/src/interactor/services/load_database_size_service.h"

#include <memory>

class SQLiteService;

class LoadDatabaseSizeServiceImpl : public LoadDatabaseSizeService
{
public:
    explicit LoadDatabaseSizeServiceImpl(std::shared_ptr<SQLiteService> sqlite) : m_sqlite(std::move(sqlite)) {}
    QCoro::Task<qint64> call() override;

private:
    std::shared_ptr<SQLiteService> m_sqlite;
};
