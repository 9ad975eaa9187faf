/*
 * Wires the autonomy test screen together. The three data services come from factories that fetch
 * the SQLite and export services from the injector, and the state holder is a singleton that
 * receives those three plus the handler service. The page at "/" then works on that one state
 * holder, so what it shows and what the services read or delete meet there.
 */
#include "autonomy_test/src/autonomy_test_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/root/root_page.h"
#include "autonomy_test/src/data/services/delete_autonomy_tests_service_impl.h"
#include "autonomy_test/src/data/services/export_autonomy_test_service_impl.h"
#include "autonomy_test/src/data/services/load_autonomy_test_service_impl.h"
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"
#include "autonomy_test/src/ui/pages/autonomy_test_page.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"

// The SQLite, export and handler services requested in `binds` are not bound by this module, so
// they have to come in through these two imports.
std::vector<std::unique_ptr<Module>> AutonomyTestModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void AutonomyTestModule::binds(Binder &binder) const
{
    binder.factory<ExportAutonomyTestService>([](Injector &i) -> std::shared_ptr<ExportAutonomyTestService> {
        auto sqlite = i.get<SQLiteService>();
        auto exportData = i.get<ExportDataService>();
        // The implementation stores plain references, so the owning pointers are handed along to
        // keep both services alive as long as the object that refers to them.
        return holding<ExportAutonomyTestService>(new ExportAutonomyTestServiceImpl(*sqlite, *exportData), sqlite,
                                                  exportData);
    });
    binder.factory<LoadAutonomyTestService>([](Injector &i) -> std::shared_ptr<LoadAutonomyTestService> {
        auto sqlite = i.get<SQLiteService>();
        return holding<LoadAutonomyTestService>(new LoadAutonomyTestServiceImpl(*sqlite), sqlite);
    });
    binder.factory<DeleteAutonomyTestsService>([](Injector &i) -> std::shared_ptr<DeleteAutonomyTestsService> {
        auto sqlite = i.get<SQLiteService>();
        return holding<DeleteAutonomyTestsService>(new DeleteAutonomyTestsServiceImpl(*sqlite), sqlite);
    });
    // As a singleton it outlasts a single page, which is why closing is tied to disposal here and
    // not to the page's destructor.
    binder
        .singleton<AutonomyTestBloc>([](Injector &i) {
            return std::make_shared<AutonomyTestBloc>(i.get<LoadAutonomyTestService>(),
                                                      i.get<ExportAutonomyTestService>(),
                                                      i.get<DeleteAutonomyTestsService>(),
                                                      i.get<AutonomyTestsHandlerService>());
        })
        .onDispose([](AutonomyTestBloc &bloc) { bloc.close(); });
}

void AutonomyTestModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new AutonomyTestPage(context));
    });
}
