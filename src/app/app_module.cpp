/*
 * Wires the shell together in three steps: the imported core supplies shared services, binds()
 * registers factories that look those services up through the injector, and routes() hands one
 * module object per path to the route table. The factories resolve dependencies when they run, not
 * when they are registered. A required dependency is fetched with get, an optional one with
 * tryGet, whose result may be null. The theme service feeds the theme bloc, while the app bloc and
 * the run watcher draw on the core's services directly.
 */
#include "app/app_module.h"

#include "app/app_bloc/app_bloc.h"
#include "app/core/core_module.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/root/ongoing_run_watcher.h"
#include "app/core/data/services/battery_change/battery_change_service.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/app_theme_service_impl.h"
#include "autonomy_test/src/autonomy_test_module.h"
#include "block_monitoring/src/monitor_module.h"
#include "email_server/src/email_server_module.h"
#include "events_and_failures/src/events_and_failures_module.h"
#include "oberix/src/oberix_module.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "proxy/src/proxy_module.h"
#include "remote_connection/src/remote_connection_module.h"
#include "scheduled_task_list/src/scheduled_task_list_module.h"
#include "server/src/server_module.h"
#include "shutdown/src/shutdown_module.h"
#include "snmp/src/snmp_module.h"
#include "status_history/src/status_history_module.h"
#include "telegram/src/telegram_module.h"
#include "ups_history_management/src/ups_history_management_module.h"
#include "ups_status_monitoring/src/ups_status_monitoring_module.h"

std::vector<std::unique_ptr<Module>> AppModule::imports() const
{
    // Filled by push_back because a braced initializer list would have to copy its elements, and a
    // unique_ptr cannot be copied.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void AppModule::binds(Binder &binder) const
{
    // The theme is stored through the LocalStorage that the core binds, so this binding depends on
    // the import above.
    binder.singleton<AppThemeService>([](Injector &i) -> std::shared_ptr<AppThemeService> {
        return std::make_shared<AppThemeServiceImpl>(i.get<LocalStorage>());
    });
    // The bloc is closed by its dispose hook, not merely released, since other owners may still
    // hold a shared pointer to it at that time.
    binder.singleton<AppThemeBloc>([](Injector &i) { return std::make_shared<AppThemeBloc>(i.get<AppThemeService>()); })
        .onDispose([](AppThemeBloc &bloc) { bloc.close(); });
    // Sources the core does not offer (yet) are left out, not an error.
    binder
        .singleton<AppBloc>([](Injector &i) {
            // Each of the four arguments may be null independently of the others: without a
            // BatteryChangeService, for example, the bloc still receives the other three.
            return std::make_shared<AppBloc>(i.tryGet<ShowTutorialService>(), i.tryGet<AppNotifier>(),
                                             i.tryGet<ExportDataService>(), i.tryGet<BatteryChangeService>());
        })
        .onDispose([](AppBloc &bloc) { bloc.close(); });
    // Tells one run of the mediator's action from the next, for the dialogs
    // that act on "their" run.
    binder.singleton<OngoingRunWatcher>([](Injector &i) {
        auto mediator = i.tryGet<EventMediator>();
        // The watcher takes a bare pointer, so the mediator's shared pointer is passed along with
        // it to keep the mediator alive as long as the watcher. Without a mediator, the watcher is
        // built on null.
        return holding<OngoingRunWatcher>(new OngoingRunWatcher(mediator.get()), mediator);
    });
}

// The table takes ownership of each module. The path strings are the addresses that navigation
// uses, so a changed path must be changed wherever it is navigated to.
void AppModule::routes(RouteTable &routes)
{
    routes.module(QStringLiteral("/"), std::make_unique<UpsStatusMonitoringModule>());
    routes.module(QStringLiteral("/block_monitoring"), std::make_unique<MonitorModule>());
    routes.module(QStringLiteral("/scheduled_task_list"), std::make_unique<ScheduledTaskListModule>());
    routes.module(QStringLiteral("/events_and_failures"), std::make_unique<EventsAndFailuresModule>());
    routes.module(QStringLiteral("/status_history"), std::make_unique<StatusHistoryModule>());
    routes.module(QStringLiteral("/autonomy_test"), std::make_unique<AutonomyTestModule>());
    routes.module(QStringLiteral("/ups_history_management"), std::make_unique<UpsHistoryManagementModule>());
    routes.module(QStringLiteral("/server"), std::make_unique<ServerModule>());
    routes.module(QStringLiteral("/snmp"), std::make_unique<SnmpModule>());
    routes.module(QStringLiteral("/remote_connection"), std::make_unique<RemoteConnectionModule>());
    routes.module(QStringLiteral("/oberix"), std::make_unique<OberixModule>());
    routes.module(QStringLiteral("/email_server"), std::make_unique<EmailServerModule>());
    routes.module(QStringLiteral("/telegram"), std::make_unique<TelegramModule>());
    routes.module(QStringLiteral("/shutdown"), std::make_unique<ShutdownModule>());
    routes.module(QStringLiteral("/proxy"), std::make_unique<ProxyModule>());
}
