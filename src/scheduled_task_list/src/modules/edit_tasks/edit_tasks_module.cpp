#include "scheduled_task_list/src/modules/edit_tasks/edit_tasks_module.h"

#include "app/core/ui/placeholder_page.h"
#include "app/root/root_page.h"
#include "platform/modular/route_table.h"

void EditTasksModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/:id"), [](const RouteContext &context) -> QWidget * {
        bool isNumber = false;
        context.route.param(QStringLiteral("id")).value_or(QString()).toInt(&isNumber);
        return new RootPage(context, new PlaceholderPage(context.route, isNumber ? QString() : QStringLiteral("Tarefa não encontrada.")));
    });
}
