/*
 * Wires the feature together: the modules it imports, the bloc with the four services it is built
 * from, and the page served at "/". The page fetches the bloc from its route context, so the type
 * bound here has to match the one requested there.
 */
#include "ups_status_monitoring/src/ups_status_monitoring_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/root/root_page.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/internet_connection/internet_connection_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

std::vector<std::unique_ptr<Module>> UpsStatusMonitoringModule::imports() const
{
    // Filled by push_back because an initializer list would have to copy its unique_ptr elements,
    // which cannot be copied.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void UpsStatusMonitoringModule::binds(Binder &binder) const
{
    // One shared bloc is registered, and it is closed when the binding is disposed of.
    binder
        .singleton<UpsStatusMonitoringBloc>([](Injector &i) {
            return std::make_shared<UpsStatusMonitoringBloc>(
                i.get<GetConnectionStateService>(), i.get<GetStatusService>(), i.get<BatteryChargeService>(),
                i.get<InternetConnectionService>());
        })
        .onDispose([](UpsStatusMonitoringBloc &bloc) { bloc.close(); });
}

void UpsStatusMonitoringModule::routes(RouteTable &routes)
{
    // The inner page is created without a parent and handed to the RootPage that wraps it.
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        // The page's body inside the frame every page shares.
        return new RootPage(context, new UpsStatusMonitoringPage(context));
    });
}
