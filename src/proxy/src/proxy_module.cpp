#include "proxy/src/proxy_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void ProxyModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
