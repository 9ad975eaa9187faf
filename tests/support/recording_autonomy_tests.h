/*
 * Stands in for the service that saves autonomy test results, holding them in memory in call order
 * for a test to read.
 */
#pragma once

#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"

#include <QList>
#include <QPair>

// Keeps every autonomy test result it is given.
class RecordingAutonomyTests : public AutonomyTestsHandlerService
{
public:
    QCoro::Task<void> save(QString testPerformed, QString duration) override
    {
        // A QCoro task starts at once, so the row is there even before the caller awaits.
        rows.append({testPerformed, duration});
        co_return;
    }

    QList<QPair<QString, QString>> rows;
};
