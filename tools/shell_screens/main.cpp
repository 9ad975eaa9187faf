// Renders the real window (root module, app widget, frame) at the three
// width classes in both themes, with the drawer open on one of them.
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/root/app_window.h"
#include "app/root/drawer_component.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/root_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/modular/router.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Every combination of the three sizes and two themes gives one picture, six in all, named like
// frame_narrow_dark.png. The drawer is opened for each of them.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // These are set before the application object and the router exist, so paths resolved through
    // XDG land in a directory that is deleted when main returns.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);

    // Declared before the window and so destroyed after it, because the AppWidget below is handed
    // a reference to this router.
    std::unique_ptr<Router> router = std::make_unique<Router>(std::make_unique<AppModule>());
    AppWindow window;
    auto *root = new AppWidget(*router, &window);
    router->start(QStringLiteral("/status_history/"));
    window.show();
    auto bloc = root->themeBloc();
    if (!QTest::qWaitFor([&] { return bloc->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }
    for (bool dark : {true, false}) {
        // The event can only toggle, so it is sent just when the shown theme differs from the
        // wanted one.
        if (bloc->showsDark() != dark) {
            bloc->add<ToggleAppThemeEvent>();
            QTest::qWaitFor([&] { return bloc->showsDark() == dark; }, 10000);
        }
        for (const auto &[name, size] : {std::pair{"narrow", QSize(900, 640)}, std::pair{"medium", QSize(1280, 800)},
                                         std::pair{"wide", QSize(1920, 1080)}}) {
            window.resize(size);
            QTest::qWait(100);
            // findChild() looks at descendants and not at the page itself, hence the cast as a
            // second try.
            auto *page = router->currentPage()->findChild<RootPage *>();
            if (!page)
                page = qobject_cast<RootPage *>(router->currentPage());
            if (page) {
                page->openDrawer();
                QTest::qWait(50);
                if (auto *group = page->drawer()->controlPanelGroup())
                    group->setExpanded(true);
                QTest::qWait(100);
            }
            const QString file =
                QStringLiteral("%1/frame_%2_%3.png").arg(out, QLatin1String(name), dark ? "dark" : "light");
            window.grab().save(file);
            // Closed again so that the next size starts from a closed drawer.
            if (page)
                page->closeDrawer();
        }
    }
    window.setPreventClose(false);
    return 0;
}
