/*
 * Binds the server controller and routes "/" to its page, wrapped in the root page. The page asks
 * its route context for the controller while it is being built, so the binding must be known by
 * then.
 */
#include "server/src/server_module.h"

#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/modular/route_table.h"
#include "server/src/interactor/server_controller.h"
#include "server/src/ui/pages/server_page.h"

void ServerModule::binds(Binder &binder) const
{
    binder.singleton<ServerController>([](Injector &) { return std::make_shared<ServerController>(); });
}

void ServerModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new ServerPage(context));
    });
}
