#include "ups_status_monitoring/src/ups_status_monitoring_module.h"

#include "app/core/ui/placeholder_page.h"
#include "app/app_module.h"
#include "app/core/core_module.h"
#include "platform/modular/route_table.h"

std::vector<std::unique_ptr<Module>> UpsStatusMonitoringModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void UpsStatusMonitoringModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
