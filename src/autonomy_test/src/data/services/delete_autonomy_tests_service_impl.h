/*
 * Implements the deletion on a borrowed SQLite service, which this object does not own and which
 * must outlive it.
 */
#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "autonomy_test/src/data/services/delete_autonomy_tests_service.h"

class DeleteAutonomyTestsServiceImpl : public DeleteAutonomyTestsService
{
public:
    explicit DeleteAutonomyTestsServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<bool> call() override;

private:
    SQLiteService &m_sqlite;
};
