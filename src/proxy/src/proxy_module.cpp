/*
 * Registers one controller for the whole module and builds the page for "/" inside a RootPage; the
 * page takes that same controller from the route context.
 */
#include "proxy/src/proxy_module.h"

#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/modular/route_table.h"
#include "proxy/src/interactor/proxy_controller.h"
#include "proxy/src/ui/pages/proxy_page.h"

void ProxyModule::binds(Binder &binder) const
{
    binder.singleton<ProxyController>([](Injector &) { return std::make_shared<ProxyController>(); });
}

void ProxyModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new ProxyPage(context));
    });
}
