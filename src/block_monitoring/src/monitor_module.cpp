/*
 * Wires the block diagram screen: one shared state holder, built from three injected services, and
 * the page that shows it at the root path.
 */
#include "block_monitoring/src/monitor_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/root/root_page.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"

std::vector<std::unique_ptr<Module>> MonitorModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void MonitorModule::binds(Binder &binder) const
{
    // The page and any other user get the same holder. The dispose hook calls close() explicitly,
    // so the subscriptions end even while someone still keeps a shared pointer to it.
    binder
        .singleton<BlockMonitoringBloc>([](Injector &i) {
            // The services are looked up when this factory runs, not while the binds are being
            // declared.
            return std::make_shared<BlockMonitoringBloc>(i.get<GetConnectionStateService>(), i.get<GetStatusService>(),
                                                         i.get<BatteryChargeService>());
        })
        .onDispose([](BlockMonitoringBloc &bloc) { bloc.close(); });
}

void MonitorModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        // The page's body inside the frame every page shares.
        return new RootPage(context, new BlockMonitoringPage(context));
    });
}
