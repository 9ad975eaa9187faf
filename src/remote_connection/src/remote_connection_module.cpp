#include "remote_connection/src/remote_connection_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void RemoteConnectionModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
