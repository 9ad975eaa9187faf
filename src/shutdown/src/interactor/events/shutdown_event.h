#pragma once

#include "shutdown/src/interactor/entities/shutdown_entity.h"

namespace Shutdown {

// What the automatic-shutdown page asks of its state holder.
class ShutdownEvent
{
public:
    virtual ~ShutdownEvent() = default;
};

class LoadSettingsEvent : public ShutdownEvent
{
};

class SaveSettingsEvent : public ShutdownEvent
{
public:
    explicit SaveSettingsEvent(ShutdownEntity entity) : entity(entity) {}
    const ShutdownEntity entity;
};

// Stops the automatic shutdown under way.
class CancelShutdown : public ShutdownEvent
{
};

} // namespace Shutdown
