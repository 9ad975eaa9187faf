/*
 * Declares the handler that saves a test result through the inserter and then announces the stored
 * row to listeners.
 */
#pragma once

#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"

class AddAutonomyTestToDatabaseService;

// Stores through the autonomy_tests inserter and publishes the stored row.
class AutonomyTestsHandlerServiceImpl : public AutonomyTestsHandlerService
{
    Q_OBJECT

public:
    explicit AutonomyTestsHandlerServiceImpl(AddAutonomyTestToDatabaseService &insert, QObject *parent = nullptr)
        : AutonomyTestsHandlerService(parent), m_insert(insert)
    {
    }

    QCoro::Task<void> save(QString testPerformed, QString duration) override;

private:
    // Held by reference and not owned, so the inserter must outlive this object and any save still
    // running.
    AddAutonomyTestToDatabaseService &m_insert;
};
