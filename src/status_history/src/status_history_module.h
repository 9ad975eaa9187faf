#pragma once

#include "platform/di/module.h"

// The status history: its state holder (closed when the module goes) over
// the core's load and export services, and its page at "/".
class StatusHistoryModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
