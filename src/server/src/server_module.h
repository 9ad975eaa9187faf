#pragma once

#include "platform/di/module.h"

// The feature's module: its bindings and its page at "/". Until the screen
// is built, the page is a placeholder that names its route.
class ServerModule : public Module
{
public:
    void routes(RouteTable &routes) override;
};
