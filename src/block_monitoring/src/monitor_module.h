#pragma once

#include "platform/di/module.h"

// The block diagram screen: its state holder (closed when the module goes)
// and its page at "/".
class MonitorModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
