#pragma once

#include "platform/di/module.h"

// The autonomy tests: their load, export and delete services (one per
// request), the state holder (closed when the module goes) and the page at
// "/".
class AutonomyTestModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
