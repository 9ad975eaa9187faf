#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/autonomy_test_model.h"

#include <QCoroTask>

#include <stdexcept>

// An autonomy test could not be stored; the message tells the cause.
class AutonomyTestStorageException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Stores one autonomy_tests row; the result is the model with the current
// local time and the new id. Every failure throws AutonomyTestStorageException.
class AddAutonomyTestToDatabaseService
{
public:
    explicit AddAutonomyTestToDatabaseService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<AutonomyTestModel> call(AutonomyTestModel test);

private:
    SQLiteService &m_sqlite;
};
