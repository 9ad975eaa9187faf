#include "ups_history_management/src/ups_history_management_module.h"

#include "app/core/ui/placeholder_page.h"
#include "app/app_module.h"
#include "platform/modular/route_table.h"

std::vector<std::unique_ptr<Module>> UpsHistoryManagementModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    return list;
}

void UpsHistoryManagementModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
