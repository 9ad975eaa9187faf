#include "events_and_failures/src/events_and_failures_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void EventsAndFailuresModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
