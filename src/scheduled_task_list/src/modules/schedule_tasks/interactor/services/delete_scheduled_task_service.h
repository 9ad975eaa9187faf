#pragma once

#include <qcoro/qcorotask.h>

// Deletes one task row by its id.
class DeleteScheduledTaskService
{
public:
    virtual ~DeleteScheduledTaskService() = default;

    // True when the row was deleted. Database failures are thrown.
    virtual QCoro::Task<bool> call(int id) = 0;
};
