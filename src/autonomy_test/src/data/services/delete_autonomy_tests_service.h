#pragma once

#include <qcoro/qcorotask.h>

// Deletes every stored autonomy test.
class DeleteAutonomyTestsService
{
public:
    virtual ~DeleteAutonomyTestsService() = default;

    // True when at least one row was deleted. Database failures are thrown.
    virtual QCoro::Task<bool> call() = 0;
};
