#pragma once

#include "platform/di/module.h"

// The Oberix integration settings: the tutorial's controller, the settings
// services over the secure store, the state holder (closed when the module
// goes) over the core's link, the connection test over the core's heartbeat,
// and the page at "/".
class OberixModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
