#pragma once

// The real program (root module, core, window and frame) against the UPS
// simulator, for widget tests of pages through their routes. Its files live
// in a temporary folder; the tutorials a host names count as presented, so
// no tutorial dialog covers the page. Header-only; GUI test folders only.

#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/root/app_window.h"
#include "app/root/drawer_component.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/root_page.h"
#include "support/pointer.h"
#include "support/root_page_of.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/di/binder.h"
#include "platform/modular/router.h"
#include "support/kit_host.h"
#include "support/shutdown_log.h"
#include "support/simulator_process.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"
#include "support/wait_until_still.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <memory>

// Every toast the window shows, in order (sampled: a toast stays 6 s).
class ToastRecorder : public QObject
{
public:
    explicit ToastRecorder(QWidget *window) : m_window(window)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { sample(); });
        timer->start(5);
    }
    void sample()
    {
        const QList<SnackBarCore *> toasts = m_window->findChildren<SnackBarCore *>();
        for (SnackBarCore *toast : toasts) {
            if (!m_seen.contains(toast)) {
                m_seen.append(toast);
                messages.append(toast->props().message);
            }
        }
    }
    QStringList messages;

private:
    QWidget *m_window;
    QList<QPointer<SnackBarCore>> m_seen;
};

class AppRouteHost : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        router = std::make_unique<Router>(std::make_unique<AppModule>(), nullptr,
                                          [this](Binder &host) { bindHost(host); });
        window = std::make_unique<AppWindow>();
        widget = new AppWidget(*router, window.get());
        auto tutorials = router->rootInjector()->get<TutorialStatusService>();
        for (const QString &path : presentedTutorials())
            waitForTask(tutorials->markAsPresented(path));
        router->start();
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return widget->themeBloc()->stateIs<AppThemeLoadedState>(); }));
        toasts = std::make_unique<ToastRecorder>(window.get());
    }

    void TearDown() override
    {
        toasts.reset();
        if (window)
            window->setPreventClose(false);
        window.reset();
        router.reset();
        qputenv("XDG_DATA_HOME", saved);
        UpsSimulatorFixture::TearDown();
    }

    // The host's own services for every module (a clock, a save dialog).
    virtual void bindHost(Binder &) {}
    // The routes whose tutorials count as presented (the home page's too).
    virtual QStringList presentedTutorials() const = 0;

    template <typename P>
    P *go(const QString &path)
    {
        QString failure;
        const QMetaObject::Connection failed =
            QObject::connect(router.get(), &Router::navigationFailed, router.get(),
                             [&failure](const QString &, const QString &message) { failure = message; });
        EXPECT_TRUE(router->navigate(path)) << path.toStdString();
        P *page = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QWidget *current = router->currentPage();
            page = current ? current->findChild<P *>() : nullptr;
            return page && page->isVisible();
        })) << path.toStdString() << " " << failure.toStdString() << " at " << router->currentPath().toStdString()
            << " page " << (router->currentPage() ? router->currentPage()->metaObject()->className() : "none")
            << " found " << (page != nullptr) << " visible " << (page && page->isVisible());
        QObject::disconnect(failed);
        return page;
    }

    // Enters a page as a user does: the menu button, then each of `groups`
    // (opened unless open already), then the entry `entry`, every one
    // clicked where the pointer would. True once the router stands on `path`.
    bool enterFromDrawer(const QString &entry, const QString &path, const QStringList &groups = {})
    {
        RootPage *frame = rootPage();
        if (!frame)
            return false;
        const auto tap = [](QWidget *w) {
            if (!w || !waitUntil([&] { return w->isVisible() && !w->rect().isEmpty(); }))
                return false;
            pointerClick(w, QPoint(qMin(10, w->width() / 2), w->height() / 2));
            pumpEvents(std::chrono::milliseconds(150));
            return true;
        };
        const auto shown = [&](const QString &name) -> QWidget * {
            for (QWidget *w : frame->drawer()->findChildren<QWidget *>(name))
                if (w->isVisible())
                    return w;
            return nullptr;
        };
        if (!frame->isDrawerOpen() && !tap(frame->findChild<QWidget *>(QStringLiteral("menuButton"))))
            return false;
        if (!waitUntil([&] { return frame->isDrawerOpen(); }))
            return false;
        for (const QString &group : groups) {
            auto *widget = frame->drawer()->findChild<DrawerExpansionWidget *>(QStringLiteral("drawerGroup:") + group);
            if (!widget || (!widget->isExpanded() && !tap(shown(QStringLiteral("drawerHeader:") + group))))
                return false;
        }
        if (!waitUntil([&] { return shown(QStringLiteral("drawerEntry:") + entry) != nullptr; })
            || !tap(shown(QStringLiteral("drawerEntry:") + entry)))
            return false;
        return waitUntil([&] { return router->currentPath() == path && rootPage() && router->currentPage()->isVisible(); },
                         std::chrono::seconds(10));
    }

    // The page frame standing on the current route.
    RootPage *rootPage() const { return rootPageOf(router->currentPage()); }

    DialogRoute *topDialog() const
    {
        QWidget *page = router->currentPage();
        DialogHost *host = page ? DialogHost::of(page) : nullptr;
        return host ? host->top() : nullptr;
    }

    // The topmost dialog while it is open (not while it is leaving).
    DialogRoute *openDialog() const
    {
        DialogRoute *top = topDialog();
        return top && !top->isClosed() ? top : nullptr;
    }

    template <typename W>
    W *dialogContent() const
    {
        DialogRoute *open = openDialog();
        return open ? qobject_cast<W *>(open->content()) : nullptr;
    }

    // The open dialog whose PopupCore has this title (app-wide dialogs, such
    // as the one of a cancelled test, may stand above it).
    template <typename W = PopupCore>
    W *dialogTitled(const QString &title) const
    {
        QWidget *page = router->currentPage();
        DialogHost *host = page ? DialogHost::of(page) : nullptr;
        if (!host)
            return nullptr;
        for (DialogRoute *route : host->routes()) {
            auto *popup = route->isClosed() ? nullptr : qobject_cast<W *>(route->content());
            if (popup && popup->titleLabel()->text() == title)
                return popup;
        }
        return nullptr;
    }

    bool toastSaid(const QString &message, int times = 1)
    {
        return waitUntil([&] { return toasts->messages.count(message) >= times; }, std::chrono::seconds(10));
    }

    // Clicks where the pointer would (the middle, or `at`) once the widget
    // is laid out, then lets the page answer.
    static void press(QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(waitUntil([&] { return widget->isVisible() && !widget->rect().isEmpty(); }));
        ::click(widget, at);
        QCoreApplication::processEvents();
    }

    // A dialog's button, pressed once the dialog has slid in and stands still.
    static void pressInDialog(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitUntilStill(button));
        press(button);
    }
    // Waits until no dialog, leaving ones included, lies over the page.
    bool dialogsGone() const
    {
        return waitUntil([&] { return topDialog() == nullptr; }, std::chrono::seconds(5));
    }

    // The program's own database.
    std::shared_ptr<SqliteDatabase> database()
    {
        return waitForTask(router->rootInjector()->get<SQLiteService>()->openDatabase());
    }

    QTemporaryDir home;
    QByteArray saved;
    ShutdownLog shutdownLog;
    std::unique_ptr<Router> router;
    std::unique_ptr<AppWindow> window;
    AppWidget *widget = nullptr;
    std::unique_ptr<ToastRecorder> toasts;
};
