/*
 * Wires the log together: it names the modules it builds on, registers the load and export
 * services and the bloc, and maps the page. Services are registered under their interfaces, so the
 * bloc never names an implementation. The bloc is a singleton, so everything that asks for it
 * shares one state, while each request for a service runs its factory again.
 */
#include "events_and_failures/src/events_and_failures_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/root/root_page.h"
#include "events_and_failures/src/data/services/export_events_and_failures_service_impl.h"
#include "events_and_failures/src/data/services/load_events_and_failures_service_impl.h"
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/pages/events_and_failures_page.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"

std::vector<std::unique_ptr<Module>> EventsAndFailuresModule::imports() const
{
    // Filled with push_back because an initializer list would have to copy the unique_ptrs.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void EventsAndFailuresModule::binds(Binder &binder) const
{
    binder.factory<LoadEventsAndFailuresService>([](Injector &i) -> std::shared_ptr<LoadEventsAndFailuresService> {
        // The implementation stores a plain reference, so the shared pointer goes to holding()
        // along with it to keep the database service alive. The export service below does the same
        // for both of its dependencies.
        auto sqlite = i.get<SQLiteService>();
        return holding<LoadEventsAndFailuresService>(new LoadEventsAndFailuresServiceImpl(*sqlite), sqlite);
    });
    binder.factory<ExportEventsAndFailuresService>([](Injector &i) -> std::shared_ptr<ExportEventsAndFailuresService> {
        auto sqlite = i.get<SQLiteService>();
        auto exportData = i.get<ExportDataService>();
        return holding<ExportEventsAndFailuresService>(new ExportEventsAndFailuresServiceImpl(*sqlite, *exportData),
                                                       sqlite, exportData);
    });
    // The bloc keeps the load and export services it gets here for its whole life. On disposal
    // close() runs, which also cuts its link to the stored-row signal.
    binder
        .singleton<EventsAndFailuresBloc>([](Injector &i) {
            return std::make_shared<EventsAndFailuresBloc>(i.get<LoadEventsAndFailuresService>(),
                                                           i.get<ExportEventsAndFailuresService>(),
                                                           i.get<AddEventsAndFailuresToDatabaseService>());
        })
        .onDispose([](EventsAndFailuresBloc &bloc) { bloc.close(); });
}

void EventsAndFailuresModule::routes(RouteTable &routes)
{
    // Each call builds a new page inside a new RootPage and returns it as a raw pointer.
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new EventsAndFailuresPage(context));
    });
}
