#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "autonomy_test/src/data/services/load_autonomy_test_service.h"

// The page and the count of the filters, in one database request.
class LoadAutonomyTestServiceImpl : public LoadAutonomyTestService
{
public:
    explicit LoadAutonomyTestServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    using LoadAutonomyTestService::load;
    QCoro::Task<ListResponseModel<AutonomyTestModel>> load(QList<FilterQuery> filters,
                                                           TablePageRequest request) override;

private:
    SQLiteService &m_sqlite;
};
