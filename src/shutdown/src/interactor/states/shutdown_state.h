#pragma once

#include "shutdown/src/interactor/entities/shutdown_entity.h"

#include <QString>

namespace Shutdown {

class ShutdownState
{
public:
    virtual ~ShutdownState() = default;
};

class InitialShutdownState : public ShutdownState
{
public:
    explicit InitialShutdownState(ShutdownEntity entity) : entity(entity) {}
    const ShutdownEntity entity;
};

class SuccessShutdownState : public ShutdownState
{
public:
    SuccessShutdownState(ShutdownEntity entity, bool isShutdownActive)
        : entity(entity), isShutdownActive(isShutdownActive)
    {
    }
    const ShutdownEntity entity;
    // An automatic shutdown is under way.
    const bool isShutdownActive;
};

class SuccessSavingSettingsState : public ShutdownState
{
};

// A load or a save failed; `message` is what the user is told.
class ErrorShutdownState : public ShutdownState
{
public:
    enum class Kind { load, save };
    ErrorShutdownState(Kind kind, QString message) : kind(kind), message(std::move(message)) {}
    const Kind kind;
    const QString message;
};

} // namespace Shutdown
