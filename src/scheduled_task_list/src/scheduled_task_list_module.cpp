#include "scheduled_task_list/src/scheduled_task_list_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"
#include "scheduled_task_list/src/modules/edit_tasks/edit_tasks_module.h"
#include "scheduled_task_list/src/modules/schedule_tasks/schedule_task_module.h"

void ScheduledTaskListModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
    routes.module(QStringLiteral("/schedule_tasks"), std::make_unique<ScheduleTaskModule>());
    routes.module(QStringLiteral("/edit_tasks"), std::make_unique<EditTasksModule>());
}
