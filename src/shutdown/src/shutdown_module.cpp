#include "shutdown/src/shutdown_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void ShutdownModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
