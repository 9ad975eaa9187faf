#pragma once

#include <QCoroTask>

#include <optional>

// The link to the Oberix server: signs in, keeps the session alive and
// drops it.
class OberixMediator
{
public:
    virtual ~OberixMediator() = default;

    // True when signed in and running; false when the integration is stored
    // as off (nothing is sent). Otherwise throws an OberixException.
    virtual QCoro::Task<bool> start() = 0;

    // Drops the link. With a reply code other than 1000 the reason goes to
    // the in-app error stream; without one nothing is reported.
    virtual QCoro::Task<void> stop(std::optional<int> code = std::nullopt) = 0;

    // The dispose step: stop without a code.
    virtual void dispose() = 0;
};
