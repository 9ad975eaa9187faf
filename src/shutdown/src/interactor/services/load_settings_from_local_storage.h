#pragma once

#include "shutdown/src/interactor/entities/shutdown_entity.h"

#include <qcoro/qcorotask.h>

namespace Shutdown {

// Reads the four automatic-shutdown keys; a failure propagates.
class LoadSettingsFromLocalStorage
{
public:
    virtual ~LoadSettingsFromLocalStorage() = default;
    virtual QCoro::Task<ShutdownEntity> call() = 0;
};

} // namespace Shutdown
