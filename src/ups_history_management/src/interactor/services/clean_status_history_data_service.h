#pragma once

#include <qcoro/qcorotask.h>

// Deletes every stored reading: true when at least one row went, false when
// there was none or the database failed.
class CleanStatusHistoryDataService
{
public:
    virtual ~CleanStatusHistoryDataService() = default;
    virtual QCoro::Task<bool> call() = 0;
};
