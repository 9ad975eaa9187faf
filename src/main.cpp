#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"
#include "app/core/utils/app_support_directory.h"
#include "app/root/app_window.h"
#include "app/root/application_identity.h"
#include "app/root/autostart_entry.h"
#include "app/root/command_line.h"
#include "app/root/desktop_host_bindings.h"
#include "app/root/qt_translations.h"
#include "app/root/running_instance_link.h"
#include "app/root/single_instance_guard.h"
#include "platform/modular/router.h"
#include "platform/posix/termination_signals.h"
#include "vantelo_install_layout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The icon an installation puts beside the program (the build tree mirrors
// it); empty when there is none.
QString installedIcon()
{
    const QString path = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                             .absoluteFilePath(QString::fromUtf8(VANTELO_ICON_FROM_BINDIR)));
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the application object exists: it needs no display,
    // and neither the start-at-login entry nor a running copy is touched.
    switch (CommandLine::read(argc, argv)) {
    case CommandLine::Request::help:
        std::fputs(CommandLine::helpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Request::version:
        std::fputs(CommandLine::versionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Request::run:
        break;
    }

    QApplication app(argc, argv);
    ApplicationIdentity::apply();
    QtTranslations::install(app);
    // Hiding the window (to the tray) never ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // exit(), not quit(): quit() would first ask the window, whose close
    // button only opens the close dialog.
    auto end = [] { QCoreApplication::exit(0); };
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app, end);

    // Declared before the window so that the window and its pages go first.
    std::unique_ptr<Router> router;
    AppWindow window;
    QObject::connect(&window, &AppWindow::destroyRequested, &app, end, Qt::QueuedConnection);

    // Registered on every start, a second one included. A read-only
    // configuration folder does not keep the program from running.
    try {
        AutostartEntry(QStringLiteral("Vantelo"), QCoreApplication::applicationFilePath(), {}, installedIcon())
            .enable();
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
    }

    window.applyStartOptions();

    SingleInstanceGuard guard;
    const SingleInstanceGuard::Outcome instance = guard.acquire();
    const QString linkPath = RunningInstanceLink::pathBeside(guard.lockPath());
    if (instance == SingleInstanceGuard::Outcome::anotherInstance) {
        // Started again from the menu while it runs in the tray: the running
        // one shows its window, so the start is seen to do something.
        if (!RunningInstanceLink::askToShow(linkPath))
            qWarning("another instance runs, but it did not answer at %s", qUtf8Printable(linkPath));
        return 0;
    }
    RunningInstanceLink link(linkPath);
    if (instance == SingleInstanceGuard::Outcome::firstInstance && !link.listen())
        qWarning("a later start cannot reach this one: %s", qUtf8Printable(link.failure()));
    QObject::connect(&link, &RunningInstanceLink::showRequested, &window, [&window] {
        qInfo("showing the window: the program was started again");
        window.showWindow();
        window.focusWindow();
    });
    // Any other failure of the lock is no reason to leave the UPS unwatched:
    // the program runs on what it can read and says why it cannot keep its
    // files.
    if (instance == SingleInstanceGuard::Outcome::failed)
        qWarning("cannot take the single-instance lock: %s", qUtf8Printable(guard.failure()));

    // Committing the root module starts the core services.
    // The desktop's dialogs over the window, and its other services.
    router = std::make_unique<Router>(std::make_unique<AppModule>(), nullptr,
                                      [&window](Binder &host) { bindDesktopServices(host, &window); });
    new AppWidget(*router, &window);
    if (instance == SingleInstanceGuard::Outcome::failed) {
        if (auto reporter = router->rootInjector()->tryGet<StorageFailureReporter>())
            reporter->report(StorageFailureKind::dataFolder, AppSupportDirectory::intendedPath(), guard.failure());
    }
    router->start();
    window.showWindow();
    window.focusWindow();

    // Teardown runs in reverse: the window with its pages, then the router
    // (feature modules, the root module, the core), then signal handling.
    return QApplication::exec();
}
