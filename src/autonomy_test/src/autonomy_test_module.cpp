#include "autonomy_test/src/autonomy_test_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void AutonomyTestModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
