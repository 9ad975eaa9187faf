#include "scheduled_task_list/src/modules/schedule_tasks/schedule_task_module.h"

#include "app/core/ui/placeholder_page.h"
#include "scheduled_task_list/src/scheduled_task_list_module.h"
#include "platform/modular/route_table.h"

std::vector<std::unique_ptr<Module>> ScheduleTaskModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<ScheduledTaskListModule>());
    return list;
}

void ScheduleTaskModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
