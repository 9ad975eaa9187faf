#pragma once

#include "platform/di/module.h"

// The proxy settings: one observable controller (the module's only binding,
// gone with the route) and the page at "/".
class ProxyModule : public Module
{
public:
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
