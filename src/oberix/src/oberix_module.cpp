#include "oberix/src/oberix_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void OberixModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
