#pragma once

#include "platform/di/module.h"

// The events and failures log: its load and export services (one per
// request), its state holder (closed when the module goes) and its page at
// "/".
class EventsAndFailuresModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
