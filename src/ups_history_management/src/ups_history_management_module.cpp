/*
 * Tells the injector how to build what the UPS history settings need and puts their page at "/".
 * Services over LocalStorage and SQLiteService come first, and one state holder then receives them
 * all, together with functions for the data folder and the clock. SQLiteService, LocalStorage and
 * ExportStatusHistoryService are asked for but not bound here, so another module, such as an
 * imported one, has to provide them. Each builder asks the injector for its dependencies when it
 * is itself run.
 */
#include "ups_history_management/src/ups_history_management_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/disk_space/free_disk_space_service_impl.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/utils/app_support_directory.h"
#include "app/root/root_page.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "ups_history_management/src/data/services/clean_status_history_data_service_impl.h"
#include "ups_history_management/src/data/services/load_automatic_export_settings_impl.h"
#include "ups_history_management/src/data/services/load_database_size_service_impl.h"
#include "ups_history_management/src/data/services/load_settings_from_local_storage_impl.h"
#include "ups_history_management/src/data/services/save_automatic_export_settings_impl.h"
#include "ups_history_management/src/data/services/save_settings_to_local_storage_impl.h"
#include "ups_history_management/src/interactor/services/status_exporting_enabled_state_service.h"
#include "ups_history_management/src/interactor/services/status_recording_enabled_state_service.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"

std::vector<std::unique_ptr<Module>> UpsHistoryManagementModule::imports() const
{
    // Filled with push_back because a braced list would have to copy its elements, and a
    // unique_ptr cannot be copied.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void UpsHistoryManagementModule::binds(Binder &binder) const
{
    // The written return type makes the lambda yield the interface pointer, so the Impl class is
    // named nowhere but in its own builder. The other interface bindings below follow the same
    // pattern.
    binder.factory<LoadDatabaseSizeService>([](Injector &i) -> std::shared_ptr<LoadDatabaseSizeService> {
        return std::make_shared<LoadDatabaseSizeServiceImpl>(i.get<SQLiteService>());
    });
    binder.factory<LoadSettingsFromLocalStorage>([](Injector &i) -> std::shared_ptr<LoadSettingsFromLocalStorage> {
        // Loading takes the database size service besides the storage, and so does saving below; a
        // change to how the size is found therefore reaches both of them as well as the state
        // holder.
        return std::make_shared<LoadSettingsFromLocalStorageImpl>(i.get<LocalStorage>(),
                                                                  i.get<LoadDatabaseSizeService>());
    });
    binder.factory<SaveSettingsToLocalStorage>([](Injector &i) -> std::shared_ptr<SaveSettingsToLocalStorage> {
        return std::make_shared<SaveSettingsToLocalStorageImpl>(i.get<LocalStorage>(),
                                                                i.get<LoadDatabaseSizeService>());
    });
    binder.factory<CleanStatusHistoryDataService>([](Injector &i) -> std::shared_ptr<CleanStatusHistoryDataService> {
        return std::make_shared<CleanStatusHistoryDataServiceImpl>(i.get<SQLiteService>());
    });
    binder.factory<LoadAutomaticExportSettings>([](Injector &i) -> std::shared_ptr<LoadAutomaticExportSettings> {
        return std::make_shared<LoadAutomaticExportSettingsImpl>(i.get<LocalStorage>());
    });
    binder.factory<SaveAutomaticExportSettings>([](Injector &i) -> std::shared_ptr<SaveAutomaticExportSettings> {
        return std::make_shared<SaveAutomaticExportSettingsImpl>(i.get<LocalStorage>());
    });
    // This class and the next are bound as themselves, with no interface in front, so their
    // lambdas need no written return type.
    binder.factory<StatusRecordingEnabledStateService>(
        [](Injector &i) { return std::make_shared<StatusRecordingEnabledStateService>(i.get<LocalStorage>()); });
    binder.factory<StatusExportingEnabledStateService>(
        [](Injector &i) { return std::make_shared<StatusExportingEnabledStateService>(i.get<LocalStorage>()); });
    // Built on request from the services above. The onDispose hook calls close() on it, so work
    // that must stop with the module belongs in close().
    binder
        .lazySingleton<UpsHistoryManagementBloc>([](Injector &i) {
            // The desktop's free-space check when the host gives one.
            std::shared_ptr<FreeDiskSpaceService> freeSpace = i.tryGet<FreeDiskSpaceService>();
            // tryGet may come back empty, unlike the plain get calls below, whose results are used
            // unchecked. The fallback is made here and not bound, so asking the injector for
            // FreeDiskSpaceService elsewhere does not find this object.
            if (!freeSpace)
                freeSpace = std::make_shared<FreeDiskSpaceServiceImpl>();
            // Designated initialisers must keep the order in which Services declares its members,
            // so a new service goes in at its declared place. One left out here still compiles and
            // is merely default-initialised.
            return std::make_shared<UpsHistoryManagementBloc>(UpsHistoryManagementBloc::Services{
                .loadSettings = i.get<LoadSettingsFromLocalStorage>(),
                .saveSettings = i.get<SaveSettingsToLocalStorage>(),
                .cleanStatusHistory = i.get<CleanStatusHistoryDataService>(),
                .exportStatusHistory = i.get<ExportStatusHistoryService>(),
                .loadAutomaticExport = i.get<LoadAutomaticExportSettings>(),
                .saveAutomaticExport = i.get<SaveAutomaticExportSettings>(),
                .recordingEnabled = i.get<StatusRecordingEnabledStateService>(),
                .exportingEnabled = i.get<StatusExportingEnabledStateService>(),
                .freeDiskSpace = std::move(freeSpace),
                .databaseSize = i.get<LoadDatabaseSizeService>(),
                .dataFolder =
                    [] {
                        // The folder is looked up at each call of the function, not when the state
                        // holder is built. A std::exception from the lookup turns into an empty
                        // string, so the caller has to treat an empty path as "no folder known".
                        try {
                            return AppSupportDirectory::path();
                        } catch (const std::exception &) {
                            return QString();
                        }
                    },
                .now = [] { return QDateTime::currentDateTime(); },
            });
        })
        .onDispose([](UpsHistoryManagementBloc &bloc) { bloc.close(); });
}

void UpsHistoryManagementModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        // Each run of this builder makes a new page inside a new RootPage, and both get the same
        // context.
        return new RootPage(context, new UpsHistoryManagementPage(context));
    });
}
