// The history-management page's own states: the recording tab with stored
// settings, the export tab with a stored monthly schedule and with a weekly one
// whose day is not chosen yet, the data-loss and
// free-space warnings and the clear-data question. What it stores (without
// telling the core, so nothing is recorded or exported for it) is removed
// again at the end.
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/models/status_exporting_model.h"
#include "app/core/models/status_recording_model.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/components/data_export_component.h"
#include "ups_history_management/src/ui/components/data_recording_component.h"
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"

#include <QDir>

namespace {

const QString route = QStringLiteral("/ups_history_management/");

UpsHistoryManagementPage *reenter(Router &router)
{
    // A new visit builds a new module, whose flags are read again.
    router.navigate(QStringLiteral("/"));
    shots::settle(300);
    router.navigate(route);
    UpsHistoryManagementPage *page = nullptr;
    shots::waitFor([&] {
        page = shots::pageOf<UpsHistoryManagementPage>(router);
        return page && page->isVisible() && page->recording() && page->recording()->isBuilt();
    });
    shots::settle(400);
    return page;
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    auto storage = router.rootInjector()->get<LocalStorage>();
    const auto store = [&](const QString &key, const QVariant &value) {
        shots::awaitTask([](std::shared_ptr<LocalStorage> s, QString k, QVariant v) -> QCoro::Task<bool> {
            QCoro::Task<void> writing = s->set(k, v, false);
            co_await writing;
            co_return true;
        }(storage, key, value));
    };
    const StatusRecordingModel stored{RecordingInterval::week, 2, 10, std::nullopt};
    store(StorageKeys::statusRecording, stored.toJson());
    store(StorageKeys::isDataRecordingEnabled, true);
    // The last day of last month: the next export is on the last day of this one.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    const StatusExportingModel exporting{
        QDir::homePath(), ExportType::csv, ExportingFrequency::monthly,
        QDateTime(QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth()), QTime(23, 30))};
    store(StorageKeys::statusExporting, exporting.toJson());
    store(StorageKeys::isAutomaticExportEnabled, true);

    if (UpsHistoryManagementPage *page = reenter(router)) {
        save(QStringLiteral("recording"));
        // A shorter retention than the stored one.
        page->bloc()->add<ValidateRecordingStatusSettingsEvent>(
            StatusRecordingModel{RecordingInterval::day, 3, 10, std::nullopt}, qint64(1000));
        shots::settle(700);
        save(QStringLiteral("warning"));
        shots::closeDialogs(page);
        page->bloc()->add<ValidateRecordingStatusSettingsEvent>(stored, qint64(1) << 62);
        shots::settle(700);
        save(QStringLiteral("no_space"));
        shots::closeDialogs(page);
        page->bloc()->add<PreventCleanDatabaseDataEvent>();
        shots::settle(700);
        save(QStringLiteral("clear_dialog"));
        shots::closeDialogs(page);
        page->changePage(1);
        shots::waitFor([&] { return page->exporting() && page->exporting()->isBuilt(); });
        shots::settle(700);
        save(QStringLiteral("export"));
        shots::closeDialogs(page);
    }
    // A weekly export with no day chosen yet: the day field's label.
    store(StorageKeys::statusExporting,
          StatusExportingModel{QDir::homePath(), ExportType::csv, ExportingFrequency::weekly, std::nullopt}.toJson());
    if (UpsHistoryManagementPage *page = reenter(router)) {
        page->changePage(1);
        shots::waitFor([&] { return page->exporting() && page->exporting()->isBuilt(); });
        shots::settle(700);
        save(QStringLiteral("export_weekly"));
    }
    for (const QLatin1String key : {StorageKeys::statusRecording, StorageKeys::isDataRecordingEnabled,
                                    StorageKeys::statusExporting, StorageKeys::isAutomaticExportEnabled}) {
        shots::awaitTask([](std::shared_ptr<LocalStorage> s, QString k) -> QCoro::Task<bool> {
            QCoro::Task<void> removing = s->remove(k);
            co_await removing;
            co_return true;
        }(storage, QString(key)));
    }
    // Back on a fresh visit with nothing stored.
    reenter(router);
}

} // namespace

RouteShots upsHistoryManagementShots()
{
    return {route, {}, &states};
}
