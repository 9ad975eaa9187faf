/*
 * Supplies what the new-task screen needs: two services that work on task rows, one state holder
 * wired from many services, and the page itself. The container calls the bindings lazily, so a
 * lambda here runs only when its type is asked for. Resolving the state holder pulls in both row
 * services, and the page in turn asks its route context for that state holder.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/schedule_task_module.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "platform/timing/timekeeper.h"
#include "scheduled_task_list/src/modules/schedule_tasks/data/services/delete_scheduled_task_service_impl.h"
#include "scheduled_task_list/src/modules/schedule_tasks/data/services/update_scheduled_task_by_date_service_impl.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/schedule_tasks_bloc.h"
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"
#include "scheduled_task_list/src/scheduled_task_list_module.h"

// The list module mounts this one in its routes() while this one imports the list module, so the
// two refer to each other. Code that followed imports and routes together would go round for ever
// unless it recognised a module it had seen.
std::vector<std::unique_ptr<Module>> ScheduleTaskModule::imports() const
{
    // Filled with push_back because an initializer list only gives const access to its elements,
    // and a unique_ptr cannot be copied out of it.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<ScheduledTaskListModule>());
    return list;
}

void ScheduleTaskModule::binds(Binder &binder) const
{
    binder.factory<UpdateScheduledTaskByDateService>([](Injector &i) -> std::shared_ptr<UpdateScheduledTaskByDateService> {
        // The implementation takes the database service by reference and so owns no share of it.
        // The shared pointer is handed to holding as well, to keep the database service alive as
        // long as the object that uses it.
        auto sqlite = i.get<SQLiteService>();
        return holding<UpdateScheduledTaskByDateService>(new UpdateScheduledTaskByDateServiceImpl(*sqlite), sqlite);
    });
    binder.factory<DeleteScheduledTaskService>([](Injector &i) -> std::shared_ptr<DeleteScheduledTaskService> {
        auto sqlite = i.get<SQLiteService>();
        return holding<DeleteScheduledTaskService>(new DeleteScheduledTaskServiceImpl(*sqlite), sqlite);
    });
    binder
        .singleton<ScheduleTasksBloc>([](Injector &i) {
            // The nine actions are matched by position, so their order must follow
            // ScheduleTaskActions. The named fields must keep the order in which Services declares
            // them, or the code does not compile. Apart from the two row services bound above, the
            // types asked for here have to be bound elsewhere.
            return std::make_shared<ScheduleTasksBloc>(ScheduleTasksBloc::Services{
                .addTask = i.get<AddScheduledTaskService>(),
                .scheduler = i.get<ScheduleTasksService>(),
                .shutdownObserver = i.get<ShutdownObserverService>(),
                .actions = ScheduleTaskActions{i.get<QuickTestEvent>(), i.get<MinutesTestEvent>(),
                                               i.get<LowBatteryTestEvent>(), i.get<ShutdownPCEvent>(),
                                               i.get<ShutdownUPSEvent>(), i.get<RestartUPSEvent>(),
                                               i.get<ShutdownPCAndUPSEvent>(), i.get<ShutdownPCAndRestartUPSEvent>(),
                                               i.get<ToggleBeepEvent>()},
                .mediator = i.get<EventMediator>(),
                .batteryCharge = i.get<BatteryChargeService>(),
                .updateByDate = i.get<UpdateScheduledTaskByDateService>(),
                .deleteTask = i.get<DeleteScheduledTaskService>(),
                .clock = i.get<Timekeeper>(),
            });
        })
        .onDispose([](ScheduleTasksBloc &bloc) { bloc.close(); });
}

void ScheduleTaskModule::routes(RouteTable &routes)
{
    // The path is relative to where the parent mounts this module. The form page is built first
    // and then passed to RootPage as its content.
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new ScheduleTasksPage(context));
    });
}
