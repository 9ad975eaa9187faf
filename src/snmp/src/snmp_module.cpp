/*
 * Imports the app and core modules and puts an SnmpPage, wrapped in a RootPage, at the module's
 * root route. The page receives the route context and looks up its database service there.
 */
#include "snmp/src/snmp_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/root/root_page.h"
#include "platform/modular/route_table.h"
#include "snmp/src/ui/pages/snmp_page.h"

std::vector<std::unique_ptr<Module>> SnmpModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void SnmpModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new SnmpPage(context));
    });
}
