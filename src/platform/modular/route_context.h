#pragma once

#include "platform/di/injector.h"
#include "platform/navigation/route_info.h"

#include <memory>
#include <string>

// What a page builder receives: the route (path, parameters, data map) and
// the injector of the module that owns the route, from which the page takes
// its state holder and services.
struct RouteContext
{
    RouteInfo route;
    std::shared_ptr<Injector> injector;

    template <typename T>
    std::shared_ptr<T> get(const std::string &name = {}) const
    {
        return injector->get<T>(name);
    }
};
