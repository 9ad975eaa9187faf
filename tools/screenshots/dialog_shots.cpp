// The dialogs a user meets away from a route of their own, each opened as a
// user opens it and closed again without acting:
// - on the home page, "close_dialog" (the window's close button) and
//   "close_dialog_shutdown" (the same while a shutdown action runs, after
//   "Encerrar a aplicação": its warning offers "Cancelar evento e Encerrar");
// - on the home page, "storage_failure_settings_damaged" and
//   "storage_failure_disk_full": the app-wide errors a failing settings file
//   or a full disk raise, as the core reports them;
// - on the events log, "save_dialog" (an export's save dialog, from the
//   "Exportar" menu, CSV), drawn over the window as the desktop centres it.
#include "route_shots.h"
#include "shot_helpers.h"
#include "support/root_page_of.h"

#include "app/core/data/services/storage_failures/storage_failure_reporter.h"
#include "app/core/data/utils/export_type.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/utils/app_support_directory.h"
#include "app/app_widget.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/root/app_window.h"
#include "app/root/system_tray.h"
#include "app/root/ongoing_run_watcher.h"
#include "app/root/prevent_close_popup.h"
#include "app/root/root_page.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>

namespace {

RootPage *rootPage(Router &router)
{
    return rootPageOf(router.currentPage());
}

PreventClosePopup *closeDialog(Router &router)
{
    QWidget *current = router.currentPage();
    DialogHost *host = current ? DialogHost::of(current) : nullptr;
    DialogRoute *top = host ? host->top() : nullptr;
    return top && !top->isClosed() ? qobject_cast<PreventClosePopup *>(top->content()) : nullptr;
}

// The window's close button, then the dialog once its entrance is over.
void shootCloseDialog(Router &router, bool shutdownRuns, const std::function<void(const QString &)> &save)
{
    RootPage *page = rootPage(router);
    AppWindow *window = page ? AppWindow::of(page) : nullptr;
    if (!window)
        return;
    if (shutdownRuns) {
        // A stand-in for the running shutdown: its cancel is never pressed,
        // and nothing is started for real (no UPS command, no shutdown).
        page->setOngoingAction([] {
            return std::optional<RunningAction>(RunningAction{QStringLiteral("Desligar UPS"),
                                                              ApplicationClosingStatus::shutdownInProgress,
                                                              []() -> QCoro::Task<void> { co_return; }});
        });
    }
    window->close();
    PreventClosePopup *popup = nullptr;
    shots::waitFor([&] { return (popup = closeDialog(router)) != nullptr; }, 5000);
    if (popup) {
        if (shutdownRuns) // "Encerrar a aplicação" first shows the running action's warning
            shots::press(popup->popup()->secondaryButton());
        shots::settle(700);
        save(shutdownRuns ? QStringLiteral("close_dialog_shutdown") : QStringLiteral("close_dialog"));
    }
    shots::closeDialogs(page);
    if (shutdownRuns) {
        // Back to what the page reads without the stand-in.
        std::weak_ptr<OngoingRunWatcher> runs = router.rootInjector()->tryGet<OngoingRunWatcher>();
        page->setOngoingAction([runs]() -> std::optional<RunningAction> {
            auto watcher = runs.lock();
            return watcher ? watcher->ongoingAction() : std::nullopt;
        });
    }
    shots::settle(300);
}

// One failure as the core reports it, its dialog once its entrance is over;
// then the kind counts as working again, so the next run tells it afresh.
void shootStorageFailure(Router &router, StorageFailureKind kind, const QString &path, const QString &state,
                         const std::function<void(const QString &)> &save)
{
    RootPage *page = rootPage(router);
    auto reporter = router.rootInjector()->tryGet<StorageFailureReporter>();
    DialogHost *host = page ? DialogHost::of(page) : nullptr;
    if (!reporter || !host)
        return;
    reporter->report(kind, path, QStringLiteral("screenshot"));
    shots::waitFor([&] { return host->top() && !host->top()->isClosed(); }, 5000);
    shots::settle(700);
    save(state);
    shots::closeDialogs(page);
    reporter->recovered(kind);
    shots::settle(300);
}

QFileDialog *openFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// "Exportar", then "CSV": Qt's save dialog over the window, as the desktop
// centres it on its parent.
void shootSaveDialog(Router &router, const std::function<void(const QString &)> &save)
{
    RootPage *page = rootPage(router);
    AppWindow *window = page ? AppWindow::of(page) : nullptr;
    auto *exporter = page ? page->findChild<ExportOptionCore *>() : nullptr;
    if (!window || !exporter)
        return;
    // The dialog opens in the working folder: one of a user's own, not the checkout.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documentos"));
    QDir(home.path()).mkpath(QStringLiteral("Downloads"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(home.path());
    shots::press(exporter->button());
    shots::waitFor([&] { return exporter->menuEntry(ExportType::csv) != nullptr; }, 3000);
    shots::settle(500); // the menu's 400 ms opening
    if (QWidget *csv = exporter->menuEntry(ExportType::csv))
        QTest::mouseClick(csv, Qt::LeftButton, {}, csv->rect().center());
    QFileDialog *dialog = nullptr;
    shots::waitFor([&] { return (dialog = openFileDialog()) != nullptr; }, 10000);
    QDir::setCurrent(before);
    if (!dialog)
        return;
    shots::settle(700);
    // The dialog is a window of its own: its picture stands in the window
    // while the window's picture is taken.
    auto *shown = new QLabel(window);
    shown->setPixmap(dialog->grab());
    shown->adjustSize();
    shown->move((window->width() - shown->width()) / 2, (window->height() - shown->height()) / 2);
    shown->show();
    shown->raise();
    shots::settle(100);
    save(QStringLiteral("save_dialog"));
    delete shown;
    dialog->reject();
    shots::settle(300);
}

} // namespace

// "Minimizar" to the tray, a mains failure meanwhile, then a click on the
// tray icon: the dialog as the window comes back with it.
void shootMainsFailureAfterTray(Router &router, const std::function<void(const QString &)> &save)
{
    RootPage *page = rootPage(router);
    AppWindow *window = page ? AppWindow::of(page) : nullptr;
    auto notifier = router.rootInjector()->tryGet<AppNotifier>();
    auto *app = window ? window->findChild<AppWidget *>() : nullptr;
    DialogHost *host = page ? DialogHost::of(page) : nullptr;
    if (!window || !notifier || !app || !app->tray() || !host)
        return;
    const bool hadTray = window->trayAvailable();
    window->setTrayAvailable(true);
    window->hideWindow();
    shots::settle(200);
    (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
    shots::waitFor([&] { return host->top() && !host->top()->isClosed(); }, 5000);
    shots::settle(300);
    app->tray()->handleEvent(QStringLiteral("click"));
    shots::waitFor([&] { return window->isVisible(); }, 5000);
    shots::settle(700);
    save(QStringLiteral("mains_failure_after_tray"));
    shots::closeDialogs(page);
    window->setTrayAvailable(hadTray);
    shots::settle(300);
}

RouteShots closeDialogShots()
{
    return {QStringLiteral("/"), {}, [](Router &router, const std::function<void(const QString &)> &save) {
                shootMainsFailureAfterTray(router, save);
                shootCloseDialog(router, false, save);
                shootCloseDialog(router, true, save);
                shootStorageFailure(router, StorageFailureKind::settingsDamaged,
                                    AppSupportDirectory::preferencesPath() + QStringLiteral(".damaged"),
                                    QStringLiteral("storage_failure_settings_damaged"), save);
                shootStorageFailure(router, StorageFailureKind::diskFull,
                                    AppSupportDirectory::databasePath(),
                                    QStringLiteral("storage_failure_disk_full"), save);
            }};
}

RouteShots saveDialogShots()
{
    return {QStringLiteral("/events_and_failures/"), {},
            [](Router &router, const std::function<void(const QString &)> &save) { shootSaveDialog(router, save); }};
}
