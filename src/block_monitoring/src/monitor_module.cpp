#include "block_monitoring/src/monitor_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void MonitorModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
