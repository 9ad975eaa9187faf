#include "app/core/core_module.h"

#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_specs_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/utils/app_support_directory.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "ups_serial/native_ups_serial_bindings.h"

namespace {

// Without an application folder the preferences live in memory only (an
// empty path is never read or written): that degrades the settings, it does
// not stop the program.
QString preferencesPath()
{
    try {
        return AppSupportDirectory::preferencesPath();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

void CoreModule::binds(Binder &binder) const
{
    // The UPS link: starts port discovery at once.
    binder.singleton<UpsSerialService>([](Injector &) -> std::shared_ptr<UpsSerialService> {
        return std::make_shared<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
    });

    // The one shared cron-style scheduler.
    binder.singleton<CronScheduler>([](Injector &) { return std::make_shared<CronScheduler>(); });

    binder.singleton<GetSpecsService>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        return holding<GetSpecsService>(new GetSpecsServiceImpl(*serial), serial);
    });

    binder.singleton<GetConnectionStateService>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        return holding<GetConnectionStateService>(new GetConnectionStateServiceImpl(*serial), serial);
    });

    // The heartbeat: schedules the one-second poll. Closing it cancels the
    // poll before the stream ends.
    binder
        .singleton<GetStatusService>([](Injector &i) {
            auto serial = i.get<UpsSerialService>();
            auto scheduler = i.get<CronScheduler>();
            return holding<GetStatusService>(new GetStatusServiceImpl(serial.get(), scheduler.get()), serial,
                                             scheduler);
        })
        .onDispose([](GetStatusService &status) { status.close(); });

    binder
        .singleton<LocalStorage>([](Injector &) -> std::shared_ptr<LocalStorage> {
            return std::make_shared<SharedPreferencesStorage>(preferencesPath());
        })
        .onDispose([](LocalStorage &storage) {
            // Whatever is still pending reaches the disk before the core goes.
            if (auto *preferences = dynamic_cast<SharedPreferencesStorage *>(&storage))
                preferences->flush();
        });
    binder.instance<SecureStorage>(std::make_shared<SecureStorage>());
}
