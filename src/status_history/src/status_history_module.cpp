#include "status_history/src/status_history_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void StatusHistoryModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
