#include "email_server/src/email_server_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void EmailServerModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
