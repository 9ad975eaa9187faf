/*
 * Declares the SQLite-backed service that clears the status history; it shares ownership of the
 * database service, so that stays alive with it.
 */
#pragma once

#include "ups_history_management/src/interactor/services/clean_status_history_data_service.h"

#include <memory>

class SQLiteService;

class CleanStatusHistoryDataServiceImpl : public CleanStatusHistoryDataService
{
public:
    explicit CleanStatusHistoryDataServiceImpl(std::shared_ptr<SQLiteService> sqlite) : m_sqlite(std::move(sqlite)) {}
    QCoro::Task<bool> call() override;

private:
    std::shared_ptr<SQLiteService> m_sqlite;
};
