#pragma once

#include "platform/di/module.h"

// The root module: imports the core module (one injector, committed before
// the root's own singletons), registers the app-wide singletons of the
// shell, and mounts every feature module on its path. It holds the route "/"
// for the whole run and is disposed only when the router goes.
class AppModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
