/*
 * Wires up the edit screen: factories for the two database-backed services, a single state holder
 * that receives them with the scheduling services and the clock, and one route that builds the
 * page.
 */
#include "scheduled_task_list/src/modules/edit_tasks/edit_tasks_module.h"

#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "platform/timing/timekeeper.h"
#include "scheduled_task_list/src/modules/edit_tasks/data/services/delete_scheduled_task_by_date_service_impl.h"
#include "scheduled_task_list/src/modules/edit_tasks/data/services/load_edit_tasks_service_impl.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/edit_tasks_bloc.h"
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"

void EditTasksModule::binds(Binder &binder) const
{
    binder.factory<LoadEditTasksService>([](Injector &i) -> std::shared_ptr<LoadEditTasksService> {
        auto sqlite = i.get<SQLiteService>();
        // The new service stores just a reference to the database service, so the shared pointer
        // is handed to holding along with it.
        return holding<LoadEditTasksService>(new LoadEditTasksServiceImpl(*sqlite), sqlite);
    });
    binder.factory<DeleteScheduledTaskByDateService>([](Injector &i) -> std::shared_ptr<DeleteScheduledTaskByDateService> {
        auto sqlite = i.get<SQLiteService>();
        return holding<DeleteScheduledTaskByDateService>(new DeleteScheduledTaskByDateServiceImpl(*sqlite), sqlite);
    });
    // A singleton matters here because the state holder remembers the loaded task and consults it
    // again when saving; a second instance would not know it.
    binder
        .singleton<EditTasksBloc>([](Injector &i) {
            // Designated initializers must follow the order in which Services declares its fields.
            return std::make_shared<EditTasksBloc>(EditTasksBloc::Services{
                .load = i.get<LoadEditTasksService>(),
                .update = i.get<UpdateScheduledTaskService>(),
                .scheduler = i.get<ScheduleTasksService>(),
                .replace = i.get<DeleteScheduledTaskByDateService>(),
                .clock = i.get<Timekeeper>(),
            });
        })
        .onDispose([](EditTasksBloc &bloc) { bloc.close(); });
}

void EditTasksModule::routes(RouteTable &routes)
{
    // The id is not parsed here; the page and its surrounding RootPage both receive the whole
    // route context.
    routes.page(QStringLiteral("/:id"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new EditTasksPage(context));
    });
}
