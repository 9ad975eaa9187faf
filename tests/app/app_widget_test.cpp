/*
 * Drives the application's widget in a window and checks which dialogs stand on the current page
 * and which messages the tray gives. The first test builds router, module and window by hand, so
 * that an event can reach the bloc before a page exists. The others take router, window and
 * simulator from their fixture. There a mains failure comes in through the notifier or from the
 * simulator, and the helpers look for its dialog by title on the current page. Opening, closing
 * and messages arrive through the event loop, so the tests poll for them before they compare.
 */
#include "app/app_widget.h"

#include "app/app_bloc/app_bloc.h"
#include "app/app_module.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/root/app_window.h"
#include "app/root/battery_change_dialog_widget.h"
#include "platform/modular/router.h"

#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/system_tray.h"
#include "support/app_route_host.h"
#include "support/kit_tree_check.h"
#include "support/pointer.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Redirects the data directory to a temporary one for as long as the object lives. It has to be
// declared before whatever reads or writes there, so that it is destroyed after it.
struct DataHome
{
    // Both members are initialised before the body runs, so the old value is read before qputenv
    // replaces it.
    DataHome() : saved(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    // The body runs before the members are destroyed, so the variable stops naming the temporary
    // directory before that directory is removed.
    ~DataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

} // namespace

TEST(AppWidget, AStateFromBeforeTheFirstPageIsShownOverItAndTheRouterPopsIt)
{
    DataHome home;
    // Held outside the router's scope so that the bloc can still be asked about its state once the
    // router is gone.
    std::shared_ptr<AppBloc> bloc;
    {
        Router router(std::make_unique<AppModule>());
        bloc = router.rootInjector()->get<AppBloc>();
        ASSERT_NE(bloc, nullptr);
        // The home page's first-start tutorial would open in the same layer and
        // could end above the reminder; this test is about the reminder alone.
        waitForTask(router.rootInjector()->get<TutorialStatusService>()->markAsPresented(QStringLiteral("/")));
        // As a reminder found due at start-up would: before any page stands.
        bloc->add<ShowBatteryChangeEvent>();
        {
            // The inner scope destroys the window before the router, which the widget in it was
            // constructed with.
            AppWindow window;
            new AppWidget(router, &window);
            router.start();
            window.show();
            // Gives null at the first missing link: no page, no host, no dialog, or a top dialog
            // with other content. The page is looked up again on each call because polling may
            // begin before one stands.
            auto dialog = [&]() -> DialogRoute * {
                QWidget *page = router.currentPage();
                DialogHost *host = page ? DialogHost::of(page) : nullptr;
                DialogRoute *top = host ? host->top() : nullptr;
                return top && qobject_cast<BatteryChangeDialogWidget *>(top->content()) ? top : nullptr;
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 10000));
            QPointer<DialogRoute> route = dialog();
            EXPECT_FALSE(route->options().barrierDismissible);
            // The path is "/" here, so it is the open dialog that has to make a pop possible.
            EXPECT_TRUE(router.canPop());
            router.pop();
            // A QPointer turns null when its object is deleted, so a route that is closed and one
            // already destroyed both end the wait.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !route || route->isClosed(); }, 5000));
            EXPECT_EQ(router.currentPath(), "/"); // the pop closed the dialog, not the page
        }
        // Destroying the window must leave the bloc open, since its lifetime belongs to the
        // router's module and not to the widget.
        EXPECT_FALSE(bloc->isClosed());
    }
    EXPECT_TRUE(bloc->isClosed()); // the root module's dispose hook
}

namespace {

// The whole program in its window, against the simulator, with a tray.
class WindowFromTheTrayTest : public AppRouteHost
{
protected:
    QStringList presentedTutorials() const override { return {QStringLiteral("/")}; }

    // Raises the mains-failure dialog as the core tells it.
    DialogRoute *raiseMainsFailure()
    {
        auto notifier = router->rootInjector()->get<AppNotifier>();
        (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
        // Written by the polling lambda. After a timeout it may be null or some other dialog,
        // which is why callers check it.
        DialogRoute *route = nullptr;
        // EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(waitUntil([&] {
            route = topDialog();
            // A closed route is passed over, so a second call cannot mistake the dismissed dialog
            // of the first for a new one.
            auto *popup = route && !route->isClosed() ? qobject_cast<PopupCore *>(route->content()) : nullptr;
            return popup && popup->titleLabel()->text() == QStringLiteral("Falha na rede elétrica!");
        }, 5s));
        return route;
    }
};

} // namespace

TEST_F(WindowFromTheTrayTest, AMainsFailureDialogRaisedInTheTrayIsWholeWhenTheWindowComesBack)
{
    ASSERT_TRUE(waitUntil([&] { return router->currentPage() && router->currentPage()->isVisible(); }));
    window->setTrayAvailable(true);
    // Over the shown window: how the dialog stands.
    DialogRoute *overShown = raiseMainsFailure();
    ASSERT_NE(overShown, nullptr);
    pumpEvents(400ms);
    // The reference for the later comparison, taken after 400 ms of events so that the dialog has
    // settled.
    const QRect whole = overShown->contentRect();
    QPointer<DialogRoute> first = overShown;
    pointerClick(qobject_cast<PopupCore *>(overShown->content())->primaryButton());
    ASSERT_TRUE(waitUntil([&] { return !first || first->isClosed(); }, 5s));

    // "Minimizar", the failure, then a click on the tray icon.
    window->hideWindow();
    ASSERT_FALSE(window->isVisible());
    DialogRoute *route = raiseMainsFailure();
    ASSERT_NE(route, nullptr);
    // The dialog gets these events while the window is still hidden, which is the situation under
    // test.
    pumpEvents(400ms);
    widget->tray()->handleEvent(QStringLiteral("click"));
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    pumpEvents(400ms);

    auto *popup = qobject_cast<PopupCore *>(route->content());
    // Position and size must both match. The content is measured separately, because the route's
    // rectangle alone does not show that the popup fills it.
    EXPECT_EQ(route->contentRect(), whole);
    EXPECT_EQ(popup->size(), whole.size());
    for (QScrollBar *bar : popup->findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible()) << "the dialog scrolls";
    const AppDesign &design = widget->themeBloc()->showsDark() ? AppDesign::dark() : AppDesign::light();
    for (const QString &p : kit_tree_check::problems(popup, design, widthTierFor(window->width())))
        ADD_FAILURE() << p.toStdString();
    // "Ok" and the close icon are where the pointer reaches them.
    QWidget *ok = popup->primaryButton();
    EXPECT_TRUE(ok->isVisible() && widgetUnder(window.get(), ok->mapTo(window.get(), ok->rect().center())) != nullptr);
    QPointer<DialogRoute> guard = route;
    pointerClick(popup->closeButton());
    EXPECT_TRUE(waitUntil([&] { return !guard || guard->isClosed(); }, 5s));
}

namespace {

// The mains dialogs open now, by title.
QStringList openMainsDialogs(QWidget *page)
{
    QStringList titles;
    DialogHost *host = page ? DialogHost::of(page) : nullptr;
    if (!host)
        return titles;
    // The titles keep the host's order, and a closed route counts as absent even while the host
    // still lists it.
    for (DialogRoute *route : host->routes()) {
        auto *popup = route->isClosed() ? nullptr : qobject_cast<PopupCore *>(route->content());
        const QString title = popup ? popup->titleLabel()->text() : QString();
        if (title == QStringLiteral("Falha na rede elétrica!") || title == QStringLiteral("Rede elétrica reestabelecida"))
            titles << title;
    }
    return titles;
}

} // namespace

TEST_F(WindowFromTheTrayTest, TheMainsSeenFromTheTrayAreTheTraysMessagesAndTheNewestDialogAlone)
{
    ASSERT_TRUE(waitUntil([&] { return router->currentPage() && router->currentPage()->isVisible(); }));
    SystemTray *tray = widget->tray();
    ASSERT_TRUE(tray->init(SystemTray::Desktop::assumeTray));
    ASSERT_NE(tray->icon(), nullptr);
    EXPECT_TRUE(tray->icon()->isVisible());
    QList<QPair<QString, QString>> messages;
    QObject::connect(tray, &SystemTray::messageShown, tray,
                     [&](const QString &title, const QString &text) { messages.append({title, text}); });
    // Waits for a first command containing Q1, so that the program is already talking to the
    // simulator when the mains changes.
    ASSERT_TRUE(waitUntil([&] { return !simulator.receivedCommands().filter(QStringLiteral("Q1")).isEmpty(); }));

    // "Minimizar": the window goes to the tray.
    window->hideWindow();
    ASSERT_FALSE(window->isVisible());
    const QPair<QString, QString> failure{
        QStringLiteral("Falha na rede elétrica!"),
        QStringLiteral("O UPS detectou uma anomalia na rede elétrica e vai operar no modo Bateria até que a rede seja "
                       "normalizada.")};
    const QPair<QString, QString> back{QStringLiteral("Rede elétrica reestabelecida"),
                                       QStringLiteral("As baterias estão em processo de carregamento.")};
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(waitUntil([&] { return messages.contains(failure); }, 15s));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    ASSERT_TRUE(waitUntil([&] { return messages.contains(back); }, 15s));
    // Comparing the whole list also rejects a failure dialog left open beside the new one.
    EXPECT_EQ(openMainsDialogs(router->currentPage()), QStringList{back.first});
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    // The first failure message is still recorded, so contains() would be true at once. A count of
    // 2 waits for the second one.
    ASSERT_TRUE(waitUntil([&] { return messages.count(failure) == 2; }, 15s));
    EXPECT_EQ(messages.last(), failure);
    // What the user finds is what the UPS does now: the failure, alone.
    EXPECT_EQ(openMainsDialogs(router->currentPage()), QStringList{failure.first});

    // A click on the message opens the window, the dialog on it.
    emit tray->icon()->messageClicked();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(openMainsDialogs(router->currentPage()), QStringList{failure.first});

    // While the window is shown, its dialogs are enough.
    const qsizetype told = messages.size();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    ASSERT_TRUE(waitUntil([&] { return openMainsDialogs(router->currentPage()) == QStringList{back.first}; }, 15s));
    // A message that must not come can only be ruled out by giving it time to arrive.
    pumpEvents(300ms);
    EXPECT_EQ(messages.size(), told);
}
