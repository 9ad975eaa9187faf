#include "app/core/core_module.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/utils/app_support_directory.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"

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
    // The one shared cron-style scheduler.
    binder.singleton<CronScheduler>([](Injector &) { return std::make_shared<CronScheduler>(); });

    binder.singleton<LocalStorage>([](Injector &) -> std::shared_ptr<LocalStorage> {
              return std::make_shared<SharedPreferencesStorage>(preferencesPath());
          })
        .onDispose([](LocalStorage &storage) {
            // Whatever is still pending reaches the disk before the core goes.
            if (auto *preferences = dynamic_cast<SharedPreferencesStorage *>(&storage))
                preferences->flush();
        });
    binder.instance<SecureStorage>(std::make_shared<SecureStorage>());
}
