#include "server/src/server_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void ServerModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
