#pragma once

#include "platform/di/module.h"

// The server settings: one observable controller (the module's only
// binding, gone with the route) and the page at "/".
class ServerModule : public Module
{
public:
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
