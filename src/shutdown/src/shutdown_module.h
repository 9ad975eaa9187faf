#pragma once

#include "platform/di/module.h"

// The automatic-shutdown settings: the two settings services, the state
// holder (made when the page first asks, closed when the module goes) and
// the page at "/".
class ShutdownModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
