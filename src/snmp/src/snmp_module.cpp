#include "snmp/src/snmp_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void SnmpModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
