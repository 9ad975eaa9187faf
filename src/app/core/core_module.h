#pragma once

#include "platform/di/module.h"

// Creates and connects the core services. Its registrations form one list;
// committing it is the core's start-up, in list order (unnamed singletons,
// then named ones, each after its inputs), so the order below is the order in
// which services start their work. Registrations that nothing requests are
// left out.
//
// At quit the injector is disposed: the dispose hooks run in reverse order of
// creation, then the objects are dropped in that order, so every service
// goes before the services it uses. No dispose step sends a UPS command or
// cancels a scheduled system shutdown.
class CoreModule : public Module
{
public:
    // A host may hand in the engine's clock and timers under this name (tests
    // run hours of engine time by hand); the system clock otherwise.
    static constexpr const char *hostClockName = "host_clock";

    void binds(Binder &binder) const override;
};
