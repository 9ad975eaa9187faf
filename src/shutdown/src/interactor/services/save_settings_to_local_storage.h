#pragma once

#include "shutdown/src/interactor/entities/shutdown_entity.h"
#include "shutdown/src/interactor/states/shutdown_state.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace Shutdown {

// Writes the four automatic-shutdown keys with observer notification and
// tells how it went as a state (it never throws).
class SaveSettingsToLocalStorage
{
public:
    virtual ~SaveSettingsToLocalStorage() = default;
    virtual QCoro::Task<std::shared_ptr<const ShutdownState>> call(ShutdownEntity entity) = 0;
};

} // namespace Shutdown
