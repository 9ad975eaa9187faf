#pragma once

#include "platform/di/module.h"

// The feature's module: its bindings and its page at "/". Until the screen
// is built, the page is a placeholder that names its route.
class UpsStatusMonitoringModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void routes(RouteTable &routes) override;
};
