#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

// The bytes the status history takes by the screen's estimate (rows × 38);
// 0 when it cannot be counted.
class LoadDatabaseSizeService
{
public:
    virtual ~LoadDatabaseSizeService() = default;
    virtual QCoro::Task<qint64> call() = 0;
};
