/*
 * Wires the settings feature into the application: it names the modules it builds on, tells the
 * injector how to create the services, the state holder and the tutorial controller, and puts the
 * page at its route. The page later asks the injector for the state holder and controller, which
 * pulls in the services. Clean-up hooks stop a running test when the module's objects are
 * disposed.
 */
#include "oberix/src/oberix_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/oberix/heartbeat_service.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/root/root_page.h"
#include "oberix/src/data/services/load_settings_service_impl.h"
#include "oberix/src/data/services/save_settings_service_impl.h"
#include "oberix/src/data/services/test_connection_service_impl.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/interactor/oberix_controller.h"
#include "oberix/src/ui/pages/oberix_page.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"

using namespace Oberix;

std::vector<std::unique_ptr<Module>> OberixModule::imports() const
{
    // SecureStorage, OberixMediator and HeartbeatService are requested below but not bound in this
    // module, so the injector has to find them through these imports.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void OberixModule::binds(Binder &binder) const
{
    binder.singleton<OberixController>([](Injector &) { return std::make_shared<OberixController>(); });
    binder.factory<LoadSettingsService>([](Injector &i) -> std::shared_ptr<LoadSettingsService> {
        return std::make_shared<LoadSettingsServiceImpl>(i.get<SecureStorage>());
    });
    binder.factory<SaveSettingsService>([](Injector &i) -> std::shared_ptr<SaveSettingsService> {
        return std::make_shared<SaveSettingsServiceImpl>(i.get<SecureStorage>());
    });
    // The page, its stepper and its step views need the same holder, because the current model and
    // the test counter live in it. Closing it on disposal also cancels a running test.
    binder
        .singleton<OberixBloc>([](Injector &i) {
            return std::make_shared<OberixBloc>(i.get<LoadSettingsService>(), i.get<SaveSettingsService>(),
                                                i.get<OberixMediator>(), i.get<TestConnectionService>());
        })
        .onDispose([](OberixBloc &bloc) { bloc.close(); });
    // Bound as a shared instance because cancel() must reach the very object whose call() is
    // running; a fresh one per request would leave the hook below with nothing to stop.
    binder
        .lazySingleton<TestConnectionService>([](Injector &i) -> std::shared_ptr<TestConnectionService> {
            return std::make_shared<TestConnectionServiceImpl>(i.get<HeartbeatService>());
        })
        .onDispose([](TestConnectionService &test) { test.cancel(); });
}

void OberixModule::routes(RouteTable &routes)
{
    // The page gets the route context too, since it reads the starting step and field from the
    // route's data.
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new OberixPage(context));
    });
}
