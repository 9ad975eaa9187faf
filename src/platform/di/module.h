#pragma once

#include <memory>
#include <vector>

class Binder;
class RouteTable;

// A unit of wiring: the modules it imports, its registrations and, for a
// module that the router mounts, its routes.
//
// A module object is cheap and has no side effects: constructing one
// creates nothing. Its registrations become objects only when the module is
// built into an injector (at start-up for the root and its imports, on route
// entry for a feature module). An import names a module by its class: when
// an injector of that class is alive, the importer reaches that one instead
// of building a second copy, so importing the core or the root module from a
// feature never creates a second instance of their services.
class Module
{
public:
    virtual ~Module() = default;

    // Modules whose registrations this one reaches. Each is built (or the
    // live one found) and committed before this module's own singletons.
    virtual std::vector<std::unique_ptr<Module>> imports() const { return {}; }

    // Adds this module's registrations, in order.
    virtual void binds(Binder &binder) const { (void)binder; }

    // Adds this module's routes (defined by the router layer). Called once,
    // when the route tree is built.
    virtual void routes(RouteTable &routes) { (void)routes; }
};
