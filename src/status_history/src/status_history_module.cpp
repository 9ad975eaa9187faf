/*
 * Puts the status history together for the injector and the router. The imported modules come
 * first, the bloc is then built from services the injector resolves, and the route builds a page
 * that asks its context for that bloc.
 */
#include "status_history/src/status_history_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/schedule_status_saving/schedule_status_saving_service.h"
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "status_history/src/interactor/status_history_bloc.h"
#include "status_history/src/ui/pages/status_history_page.h"

std::vector<std::unique_ptr<Module>> StatusHistoryModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void StatusHistoryModule::binds(Binder &binder) const
{
    // One bloc serves each page built on this route, so a page must not close it when it goes.
    // Closing is left to the dispose callback, which ends the saving signal and then the list
    // itself.
    binder
        .singleton<StatusHistoryBloc>([](Injector &i) {
            // The order of these arguments is that of the constructor: load, export, saving,
            // charge.
            return std::make_shared<StatusHistoryBloc>(i.get<LoadStatusHistoryService>(),
                                                       i.get<ExportStatusHistoryService>(),
                                                       i.get<ScheduleStatusSavingService>(),
                                                       i.get<BatteryChargeService>());
        })
        .onDispose([](StatusHistoryBloc &bloc) { bloc.close(); });
}

void StatusHistoryModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        // The history page is created without a parent and handed to the root page, which wraps
        // it.
        return new RootPage(context, new StatusHistoryPage(context));
    });
}
