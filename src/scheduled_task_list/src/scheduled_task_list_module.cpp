/*
 * Sets up the task list's services and its state holder, and is the mounting point for the screens
 * that create and edit tasks. The list's own export, delete and restore services are bound as
 * factories over shared core services, and the singleton state holder receives them together with
 * the loader and the scheduler. Routing places the two child modules beneath the list page.
 */
#include "scheduled_task_list/src/scheduled_task_list_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "scheduled_task_list/src/data/services/delete_scheduled_task_list_service_impl.h"
#include "scheduled_task_list/src/data/services/export_scheduled_task_list_service_impl.h"
#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service_impl.h"
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"
#include "scheduled_task_list/src/modules/edit_tasks/edit_tasks_module.h"
#include "scheduled_task_list/src/modules/schedule_tasks/schedule_task_module.h"
#include "scheduled_task_list/src/ui/pages/scheduled_task_list_page.h"

// Every call builds new module objects and hands their ownership to the caller.
std::vector<std::unique_ptr<Module>> ScheduledTaskListModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void ScheduledTaskListModule::binds(Binder &binder) const
{
    binder.factory<ExportScheduledTaskListService>([](Injector &i) -> std::shared_ptr<ExportScheduledTaskListService> {
        auto sqlite = i.get<SQLiteService>();
        auto exportData = i.get<ExportDataService>();
        // The exporter works through references to both services, so both shared pointers go along
        // with it. A dependency added to the constructor needs adding to this list too, or nothing
        // here would keep it alive.
        return holding<ExportScheduledTaskListService>(new ExportScheduledTaskListServiceImpl(*sqlite, *exportData),
                                                       sqlite, exportData);
    });
    binder.factory<DeleteScheduledTaskListService>([](Injector &i) -> std::shared_ptr<DeleteScheduledTaskListService> {
        auto sqlite = i.get<SQLiteService>();
        auto load = i.get<LoadScheduledTasksService>();
        auto tasks = i.get<ScheduleTasksService>();
        // Deletion needs the scheduler besides the database and the loader, and all three are held
        // for the lifetime of the result.
        return holding<DeleteScheduledTaskListService>(new DeleteScheduledTaskListServiceImpl(*sqlite, *load, *tasks),
                                                       sqlite, load, tasks);
    });
    binder.factory<RestoreScheduledTasksService>([](Injector &i) -> std::shared_ptr<RestoreScheduledTasksService> {
        auto sqlite = i.get<SQLiteService>();
        return holding<RestoreScheduledTasksService>(new RestoreScheduledTasksServiceImpl(*sqlite), sqlite);
    });
    binder
        .singleton<ScheduledTaskListBloc>([](Injector &i) {
            // Asking for the state holder resolves the three factories above in passing. Load and
            // tasks are not bound here and must come from another module.
            return std::make_shared<ScheduledTaskListBloc>(ScheduledTaskListBloc::Services{
                .load = i.get<LoadScheduledTasksService>(),
                .exporter = i.get<ExportScheduledTaskListService>(),
                .remover = i.get<DeleteScheduledTaskListService>(),
                .restorer = i.get<RestoreScheduledTasksService>(),
                .tasks = i.get<ScheduleTasksService>(),
            });
        })
        .onDispose([](ScheduledTaskListBloc &bloc) { bloc.close(); });
}

void ScheduledTaskListModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new ScheduledTaskListPage(context));
    });
    // Child paths are joined to this module's own. With the list at "/scheduled_task_list", the
    // child's "/" becomes "/scheduled_task_list/schedule_tasks/". The "Cancelar" button of the
    // new-task page pushes "/scheduled_task_list/", so moving the list means changing that path as
    // well.
    routes.module(QStringLiteral("/schedule_tasks"), std::make_unique<ScheduleTaskModule>());
    routes.module(QStringLiteral("/edit_tasks"), std::make_unique<EditTasksModule>());
}
