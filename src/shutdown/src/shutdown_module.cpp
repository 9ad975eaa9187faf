/*
 * Wires the shutdown feature together. The bindings are recipes: the bloc is built from the two
 * settings services, which in turn stand on a LocalStorage that this module does not bind itself.
 * The route at "/" makes the page, the page's constructor asks for the bloc, and that request sets
 * the chain going.
 */
#include "shutdown/src/shutdown_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "shutdown/src/data/services/load_settings_from_local_storage_impl.h"
#include "shutdown/src/data/services/save_settings_to_local_storage_impl.h"
#include "shutdown/src/interactor/shutdown_bloc.h"
#include "shutdown/src/ui/pages/shutdown_page.h"

using namespace Shutdown;

std::vector<std::unique_ptr<Module>> ShutdownModule::imports() const
{
    // A unique_ptr cannot be copied, so the modules are pushed one by one; an initializer list
    // would need copies.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void ShutdownModule::binds(Binder &binder) const
{
    binder.factory<LoadSettingsFromLocalStorage>([](Injector &i) -> std::shared_ptr<LoadSettingsFromLocalStorage> {
        return std::make_shared<LoadSettingsFromLocalStorageImpl>(i.get<LocalStorage>());
    });
    binder.factory<SaveSettingsToLocalStorage>([](Injector &i) -> std::shared_ptr<SaveSettingsToLocalStorage> {
        return std::make_shared<SaveSettingsToLocalStorageImpl>(i.get<LocalStorage>());
    });
    // The observer is asked for with tryGet and the two services with get, so the observer is the
    // dependency that may be absent. The dispose hook belongs to this binding and has to move with
    // it.
    binder
        .lazySingleton<ShutdownBloc>([](Injector &i) {
            return std::make_shared<ShutdownBloc>(i.get<LoadSettingsFromLocalStorage>(),
                                                  i.get<SaveSettingsToLocalStorage>(),
                                                  i.tryGet<ShutdownObserverService>());
        })
        .onDispose([](ShutdownBloc &bloc) { bloc.close(); });
}

void ShutdownModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new ShutdownPage(context));
    });
}
