// The real program in its window, against the UPS simulator: every route is
// entered as a user enters it (from the drawer where it has an entry), at
// the three width classes and in both themes, and what the window shows is
// walked widget by widget.
#include "app/app_bloc/app_bloc.h"
#include "app/app_module.h"
#include "app/app_widget.h"
#include "support/root_page_of.h"
#include "app/core/data/errors/email_exception.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/tutorial/tutorial_content_core.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/app_window.h"
#include "app/root/drawer_component.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/root_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "block_monitoring/src/ui/components/blocks_component.h"
#include "block_monitoring/src/ui/widgets/line_painter.h"
#include "platform/di/injector.h"
#include "platform/modular/router.h"
#include "support/contrast_check.h"
#include "support/diagram_pixels.h"
#include "support/kit_tree_check.h"
#include "support/pointer.h"
#include "route_walk_checks.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The group, nested and entry texts are also the ends of the object names the walk looks up, such
// as "drawerGroup:Conexão", so they must match the drawer's labels exactly. They are UTF-8 and
// need QString::fromUtf8.
struct DrawerRoute
{
    const char *path;
    const char *group;  // "" for a top-level entry
    const char *nested; // "" outside a nested group
    const char *entry;
};

// The order counts: index 5, "/status_history/", is picked by number for the app-wide dialogs, so
// an entry inserted before it changes the page they open over.
const DrawerRoute kDrawerRoutes[] = {
    {"/", "", "", "Início"},
    {"/block_monitoring/", "", "", "Monitor"},
    {"/scheduled_task_list/schedule_tasks/", "Painel de Controle", "Agendamento de tarefas", "Agendar Tarefas"},
    {"/scheduled_task_list/", "Painel de Controle", "Agendamento de tarefas", "Lista de Tarefas Agendadas"},
    {"/events_and_failures/", "Painel de Controle", "", "Histórico de Eventos e Falhas"},
    {"/status_history/", "Painel de Controle", "", "Histórico do UPS"},
    {"/autonomy_test/", "Painel de Controle", "", "Histórico de Testes de Autonomia"},
    {"/ups_history_management/", "Configurações", "", "Gestão do Histórico do UPS"},
    {"/oberix/", "Configurações", "Conexão", "Conexão Oberix"},
    {"/email_server/", "Configurações", "Conexão", "Alertas por E-mail"},
    {"/telegram/", "Configurações", "Conexão", "Alertas por Telegram"},
    {"/shutdown/", "Configurações", "", "Shutdown"},
};

// Pages no menu entry leads to: entered by path.
const char *const kPathOnlyRoutes[] = {"/server/", "/snmp/", "/remote_connection/", "/proxy/",
                                       "/scheduled_task_list/edit_tasks/7"};

WidthTier tierOf(int width) { return widthTierFor(width); }

// The three widths under test give 800x600, 1280x800 and 1920x1080.
QSize windowSize(int width) { return {width, width >= 1920 ? 1080 : width >= 1280 ? 800 : 600}; }

// Starts the whole program for each test at the width given as parameter. The helpers use fatal
// assertions, which leave only the helper itself: a caller carries on after a failed tap or wait,
// so one cause can produce several failures.
class RouteWalk : public UpsSimulatorFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        saved = {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")};
        // Set before the router and its module are created, so that they start with empty data and
        // configuration folders. That is also why the home tutorial opens in every test.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        router = std::make_unique<Router>(std::make_unique<AppModule>());
        window = std::make_unique<AppWindow>();
        root = new AppWidget(*router, window.get());
        router->start();
        // Sized before it is shown, so the first layout is already the one for the width under
        // test.
        window->resize(windowSize(GetParam()));
        window->show();
        theme = root->themeBloc();
        ASSERT_TRUE(waitUntil([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10s));
        // Waiting for the link here means every test begins with a connected UPS; the 30 s leave
        // room for a slow start.
        auto connection = router->rootInjector()->tryGet<GetConnectionStateService>();
        ASSERT_NE(connection, nullptr);
        ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }, 30s));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, so the window may not exist
        // yet.
        if (window)
            window->setPreventClose(false);
        // The window goes before the router because the AppWidget created for it was given a
        // reference to that router.
        window.reset();
        router.reset();
        qputenv("XDG_DATA_HOME", saved.first);
        qputenv("XDG_CONFIG_HOME", saved.second);
        UpsSimulatorFixture::TearDown();
    }

    // Read from the theme in force at each call, so checks made after a switch compare with the
    // new design.
    const AppDesign &design() const { return theme->showsDark() ? AppDesign::dark() : AppDesign::light(); }
    WidthTier tier() const { return tierOf(GetParam()); }
    RootPage *page() const { return rootPageOf(router->currentPage()); }
    // Null covers three cases: no current page, a page without a dialog host, and a host whose top
    // dialog is already closed. The last one keeps a dialog that is on its way out from being
    // taken for an open one.
    DialogRoute *topDialog() const
    {
        QWidget *current = router->currentPage();
        DialogHost *host = current ? DialogHost::of(current) : nullptr;
        DialogRoute *top = host ? host->top() : nullptr;
        return top && !top->isClosed() ? top : nullptr;
    }
    void settle() { pumpEvents(150ms); }
    void walkResizes(const std::function<route_walk::Layout(RootPage *frame)> &look);
    // Clicks near the left edge at mid height: a widget 300 wide is hit at x = 10, one 12 wide at
    // x = 6. A null widget is reported here, so callers pass lookup results on unchecked.
    void tap(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        pointerClick(widget, QPoint(qMin(10, widget->width() / 2), widget->height() / 2));
        settle();
    }
    // Several widgets may share an object name, and only a visible one can be clicked. Null when
    // none is visible.
    QWidget *named(QWidget *in, const QString &name) const
    {
        for (QWidget *w : in->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    void expand(const char *group)
    {
        RootPage *frame = page();
        auto *widget = frame->drawer()->findChild<DrawerExpansionWidget *>(QStringLiteral("drawerGroup:") +
                                                                           QString::fromUtf8(group));
        ASSERT_NE(widget, nullptr) << group;
        // A group that is already open is left alone, since a tap on its header would close it.
        if (!widget->isExpanded())
            tap(named(frame->drawer(), QStringLiteral("drawerHeader:") + QString::fromUtf8(group)));
    }
    void enterFromDrawer(const DrawerRoute &route)
    {
        RootPage *frame = page();
        ASSERT_NE(frame, nullptr);
        tap(frame->findChild<IconButton *>(QStringLiteral("menuButton")));
        ASSERT_TRUE(frame->isDrawerOpen());
        // An empty text means there is no such level. The outer group has to be opened first,
        // because the nested header can be tapped only while it is visible.
        if (*route.group)
            expand(route.group);
        if (*route.nested)
            expand(route.nested);
        tap(named(page()->drawer(), QStringLiteral("drawerEntry:") + QString::fromUtf8(route.entry)));
        // The path alone is not enough: page() must also find the new frame, since the checks that
        // follow work on it.
        ASSERT_TRUE(waitUntil([&] { return router->currentPath() == QString::fromUtf8(route.path) && page(); }, 10s));
        settle();
    }

    // What the window shows: the page, its top bar and any dialog over it.
    void check(const QString &where)
    {
        SCOPED_TRACE(where.toStdString());
        for (const QString &p : kit_tree_check::problems(window.get(), design(), tier()))
            ADD_FAILURE() << p.toStdString();
        RootPage *frame = page();
        ASSERT_NE(frame, nullptr);
        // The status and running-events slots get an extra check for clipped content, on top of
        // the walk through the whole window.
        for (QWidget *slot : {frame->statusSlot(), frame->runningEventsSlot()}) {
            for (const QString &p : kit_tree_check::clipped(slot))
                ADD_FAILURE() << p.toStdString();
        }
        // The status widgets are all there once the UPS has answered.
        EXPECT_GE(frame->statusSlot()->height(), byTier(tier(), 25, 32, 48));
        checkContrast();
    }

    // Every label and icon the user is meant to read stands out from what
    // is under it: in the dialog on top, or in the page when none is open.
    void checkContrast()
    {
        DialogRoute *route = topDialog();
        for (const QString &p : contrast_check::problems(window.get(), route ? route->content() : nullptr))
            ADD_FAILURE() << p.toStdString();
    }

    // The block diagram's lines fill under them with the page's background:
    // inside the mains line's loop, where no line or block stands, the
    // window shows it.
    void checkDiagramBackground(const QString &where)
    {
        auto *blocks = router->currentPage()->findChild<BlocksComponent *>();
        ASSERT_NE(blocks, nullptr) << where.toStdString();
        const QPolygonF &mains = LinePainter::polylines(tier())[0];
        // The point lies 12 to the right of the line's fourth vertex and halfway in height between
        // its third and fourth. A change to the points in LinePainter can put it on a line or
        // block and make this check fail.
        const QPointF inside(mains[3].x() + 12, (mains[2].y() + mains[3].y()) / 2);
        const QPoint point = blocks->mapTo(window.get(), (blocks->origin() + inside).toPoint());
        // The grabbed image is in device pixels while point is in logical ones: at a ratio of 2,
        // point (100, 50) is read at pixel (200, 100).
        const QColor shown = window->grab().toImage().pixelColor(point * window->devicePixelRatioF());
        EXPECT_TRUE(DiagramPixels::sameColor(shown, design().background))
            << where.toStdString() << ": the diagram shows " << shown.name().toStdString() << " under its lines, not "
            << design().background.name().toStdString();
    }

    // An open tutorial: checked, then closed with its close icon.
    void checkTutorial(const QString &where)
    {
        DialogRoute *route = nullptr;
        // The condition stores the dialog in route as it polls, so route is set once the wait
        // succeeds.
        ASSERT_TRUE(waitUntil([&] { return (route = topDialog()) != nullptr; }, 5s)) << where.toStdString();
        auto *popup = qobject_cast<TutorialPopupCore *>(route->content());
        ASSERT_NE(popup, nullptr) << where.toStdString();
        pumpEvents(600ms); // the 500 ms entrance
        check(where + QStringLiteral(" tutorial"));
        TutorialContentCore *current = popup->page(popup->currentPage());
        // The card and its parts are all mapped to window coordinates, since rectangles relative
        // to different parents could not be compared.
        const QRect card(current->mapTo(window.get(), QPoint()), current->size());
        for (QWidget *part : {static_cast<QWidget *>(current->textBox()), static_cast<QWidget *>(current->mainButton())}) {
            const QRect r(part->mapTo(window.get(), QPoint()), part->size());
            EXPECT_TRUE(card.contains(r)) << where.toStdString() << ": a part of the tutorial runs past its card";
        }
        // Closing may delete the dialog, so the wait goes through a QPointer: a null guard counts
        // as closed and the bare pointer is not touched again.
        QPointer<DialogRoute> guard = route;
        tap(current->closeButton());
        ASSERT_TRUE(waitUntil([&] { return !guard || guard->isClosed(); }, 5s));
        settle();
    }
    // Tells a tutorial from the other dialogs by its content, so an error or event dialog on top
    // does not count.
    bool tutorialOpen() const
    {
        DialogRoute *route = topDialog();
        return route && qobject_cast<TutorialPopupCore *>(route->content());
    }

    // An app-wide dialog: checked, then closed through the router.
    void checkDialog(const QString &what, const std::function<void()> &open)
    {
        // The action only has to lead to a dialog within 5 s; it may send a notification, go
        // through the drawer or close the window. A dialog left open by an earlier step would be
        // taken for the new one, so each call closes its own.
        open();
        DialogRoute *route = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (route = topDialog()) != nullptr; }, 5s)) << what.toStdString();
        pumpEvents(300ms);
        check(what);
        QPointer<DialogRoute> guard = route;
        route->close();
        ASSERT_TRUE(waitUntil([&] { return !guard || guard->isClosed(); }, 5s));
        settle();
    }

    void useTheme(bool dark)
    {
        // The button switches between the two themes, so it is tapped only when the wanted one is
        // not showing.
        if (theme->showsDark() != dark) {
            tap(page()->findChild<QWidget *>(QStringLiteral("appBarButton:Contraste")));
            ASSERT_TRUE(waitUntil([&] { return theme->showsDark() == dark; }, 5s));
            settle();
        }
    }

    QTemporaryDir home;
    std::pair<QByteArray, QByteArray> saved;
    std::unique_ptr<Router> router;
    std::unique_ptr<AppWindow> window;
    AppWidget *root = nullptr;
    std::shared_ptr<AppThemeBloc> theme;
};

} // namespace

// One run covers both themes and then the app-wide dialogs. The steps build on each other:
// tutorials appear on first visits, so they are met in the first theme pass, and each dialog must
// be closed before the next tap can reach the page.
TEST_P(RouteWalk, EveryRouteAndDialogTakesTheWindowsDesignAndWidthClass)
{
    const QString width = QString::number(GetParam());
    // First start: the home page's own tutorial opens by itself.
    ASSERT_TRUE(waitUntil([&] { return tutorialOpen(); }, 10s));
    // On a loaded machine the tutorial can open before the UPS's first
    // answer, which the status widgets wait for to take their size.
    ASSERT_TRUE(waitUntil([&] {
        RootPage *frame = page();
        auto *beep = frame ? frame->statusSlot()->findChild<QWidget *>(QStringLiteral("beepButton")) : nullptr;
        return beep && !beep->size().isEmpty();
    }, 10s));
    checkTutorial(width + QStringLiteral(" first start"));

    // Dark comes first so that the loop ends in the light theme, in which the dialogs after it are
    // checked.
    for (bool dark : {true, false}) {
        useTheme(dark);
        const QString look = width + (dark ? QStringLiteral(" dark ") : QStringLiteral(" light "));
        for (const DrawerRoute &route : kDrawerRoutes) {
            enterFromDrawer(route);
            const QString where = look + QString::fromUtf8(route.path);
            // A page's first visit brings its tutorial.
            if (waitUntil([&] { return tutorialOpen(); }, 300ms))
                checkTutorial(where);
            // Runs after any tutorial has been closed, so it looks at the bare page; the tutorial
            // had its own check while open.
            check(where);
            if (QString::fromUtf8(route.path) == QStringLiteral("/block_monitoring/"))
                checkDiagramBackground(where);
        }
        for (const char *path : kPathOnlyRoutes) {
            ASSERT_TRUE(router->navigate(QString::fromUtf8(path)));
            ASSERT_TRUE(waitUntil([&] { return router->currentPath() == QString::fromUtf8(path) && page(); }, 10s));
            settle();
            check(look + QString::fromUtf8(path));
        }
        // The open drawer with each top-level group and its nested one
        // expanded (opening one top-level group closes the other).
        for (const auto &[group, nested] :
             {std::pair{"Painel de Controle", "Agendamento de tarefas"}, std::pair{"Configurações", "Conexão"}}) {
            // The drawer stays open between the two groups, and tapping the menu button again
            // would close it.
            if (!page()->isDrawerOpen())
                tap(page()->findChild<IconButton *>(QStringLiteral("menuButton")));
            expand(group);
            expand(nested);
            pumpEvents(400ms); // the arrows' half turn
            check(look + QStringLiteral("drawer, ") + QString::fromUtf8(group));
        }
        // Closes the drawer again, so the next theme pass or the dialogs start from an uncovered
        // page.
        tap(page()->findChild<IconButton *>(QStringLiteral("menuButton")));
    }

    // App-wide dialogs, over the status history, in the light theme.
    enterFromDrawer(kDrawerRoutes[5]);
    // This page's tutorial was already seen during the walk; the help button must open it again
    // all the same.
    tap(page()->findChild<QWidget *>(QStringLiteral("appBarButton:Ajuda")));
    checkTutorial(width + QStringLiteral(" \"Ajuda\""));
    auto notifier = router->rootInjector()->tryGet<AppNotifier>();
    ASSERT_NE(notifier, nullptr);
    // Event and error dialogs are raised through the notifier, as no click leads to them. The
    // exceptions are built with make_exception_ptr without being thrown; the runtime_error stands
    // for any error outside the app's own types.
    checkDialog(QStringLiteral("event dialog"), [&] { (void)notifier->send(Event{EventType::quickTestSuccess, {}}); });
    checkDialog(QStringLiteral("e-mail error"),
                [&] { notifier->addError(std::make_exception_ptr(EmailAuthenticationError())); });
    checkDialog(QStringLiteral("link error"),
                [&] { notifier->addError(std::make_exception_ptr(SourceError())); });
    checkDialog(QStringLiteral("other error"),
                [&] { notifier->addError(std::make_exception_ptr(std::runtime_error("disco cheio"))); });
    // This action opens the dialog through the drawer, so the drawer's own route to it is tested
    // as well.
    checkDialog(QStringLiteral("battery change"), [&] {
        tap(page()->findChild<IconButton *>(QStringLiteral("menuButton")));
        expand("Configurações");
        tap(named(page()->drawer(), QStringLiteral("drawerEntry:Aviso de Troca da Bateria")));
    });
    checkDialog(QStringLiteral("support"), [&] {
        tap(page()->findChild<IconButton *>(QStringLiteral("menuButton")));
        tap(named(page()->drawer(), QStringLiteral("drawerEntry:Suporte")));
    });
    // With closing prevented, the request to close must bring up a dialog instead of ending the
    // window. It comes last, and TearDown lifts the prevention before destroying the window.
    checkDialog(QStringLiteral("close dialog"), [&] { window->close(); });
}

// Each route's drop-downs (selects, the export and rows-per-page menus, the
// language list), opened as low in the window as the page scrolls: every
// entry inside the window and under the pointer where it is drawn.
TEST_P(RouteWalk, EveryDropDownOpensInsideTheWindow)
{
    ASSERT_TRUE(waitUntil([&] { return tutorialOpen(); }, 10s));
    checkTutorial(QStringLiteral("first start"));
    // The trace adds the width and path to each failure, since the problems found name neither.
    // The page is looked up anew on each visit because navigation replaces it.
    const auto visit = [&](const QString &path) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(GetParam()).arg(path).toStdString());
        for (const QString &p : route_walk::dropDownsLeaveTheWindow(
                 window.get(), page()->child(), page()->findChild<QScrollArea *>(QStringLiteral("pageScroll"))))
            ADD_FAILURE() << p.toStdString();
    };
    for (const DrawerRoute &route : kDrawerRoutes) {
        enterFromDrawer(route);
        // A tutorial left open would cover the page and take the clicks meant for its drop-downs.
        if (waitUntil([&] { return tutorialOpen(); }, 300ms))
            checkTutorial(QString::fromUtf8(route.path));
        visit(QString::fromUtf8(route.path));
    }
    for (const char *path : kPathOnlyRoutes) {
        ASSERT_TRUE(router->navigate(QString::fromUtf8(path)));
        ASSERT_TRUE(waitUntil([&] { return router->currentPath() == QString::fromUtf8(path) && page(); }, 10s));
        settle();
        visit(QString::fromUtf8(path));
    }
}

// Shrinks and enlarges the window on every route (1920 to 800 and back, and
// a change of height alone) and compares what `look` finds with a fresh
// entry at that size.
void RouteWalk::walkResizes(const std::function<route_walk::Layout(RootPage *frame)> &look)
{
    ASSERT_TRUE(waitUntil([&] { return tutorialOpen(); }, 10s));
    checkTutorial(QStringLiteral("first start"));
    // Waits up to 30 s for a steady result, so a page still loading or animating is not taken for
    // a difference. The frame is passed as a function because reenter() replaces the page.
    const auto layout = [&] {
        return route_walk::steadyLayout(
            [&] { return page(); }, [&](QWidget *frame) { return look(static_cast<RootPage *>(frame)); }, 30s);
    };
    // The first layout is the reference from a fresh entry and the second is what the resized page
    // shows; swapping them would turn the reported differences round.
    const auto compare = [&](const QString &where, const route_walk::Layout &fresh, const route_walk::Layout &now) {
        for (const QString &p : route_walk::layoutDifferences(fresh, now))
            ADD_FAILURE() << where.toStdString() << ": " << p.toStdString();
    };
    // Relies on navigate() building the page anew even for the path already shown; otherwise the
    // resized page would be compared with itself.
    const auto reenter = [&](const QString &path) {
        ASSERT_TRUE(router->navigate(path));
        ASSERT_TRUE(waitUntil([&] { return router->currentPath() == path && page() && page()->isVisible(); }, 10s));
    };
    const auto resizeTo = [&](QSize size) {
        window->resize(size);
        pumpEvents(50ms);
    };
    // The page must be freshly entered at 1920x1080, since wide is the reference for the way back
    // up. Each resized layout is recorded before reenter(), as that discards the page it belongs
    // to.
    const auto walk = [&](const QString &path) {
        SCOPED_TRACE(path.toStdString());
        const route_walk::Layout wide = layout();
        resizeTo({800, 600});
        const route_walk::Layout shrunk = layout();
        reenter(path);
        compare(QStringLiteral("1920 to 800"), layout(), shrunk);
        resizeTo({1920, 1080});
        // The page was re-entered at 800x600 just before, so this checks one laid out small and
        // then enlarged against the one first entered wide.
        compare(QStringLiteral("800 to 1920"), wide, layout());
        resizeTo({1920, 800});
        const route_walk::Layout lower = layout();
        reenter(path);
        compare(QStringLiteral("1080 to 800 high"), layout(), lower);
        // Restores the starting size and enters the page once more, so the next route does not
        // begin from a resized frame.
        resizeTo({1920, 1080});
        reenter(path);
    };
    for (const DrawerRoute &route : kDrawerRoutes) {
        enterFromDrawer(route);
        if (waitUntil([&] { return tutorialOpen(); }, 300ms))
            checkTutorial(QString::fromUtf8(route.path));
        walk(QString::fromUtf8(route.path));
    }
    for (const char *path : kPathOnlyRoutes) {
        // walk() does not enter the route itself; it expects the page to be open already, as
        // enterFromDrawer() leaves it in the loop above.
        reenter(QString::fromUtf8(path));
        walk(QString::fromUtf8(path));
    }
}

// After a resize every route's frame (app bar, breadcrumb band, the page's
// view) and every list's footer stand where a fresh entry at that size puts
// them.
TEST_P(RouteWalk, EveryRouteAfterAResizeKeepsItsFrameAsAtAFreshEntry)
{
    // The sizes in walkResizes() are fixed, so the runs at 800 and 1280 would only break its
    // assumption of a wide start. The skip must stand in the test body, because it returns from
    // the function it is in.
    if (GetParam() != 1920)
        GTEST_SKIP() << "the walk starts at 1920";
    // Compares the frame and the page's child as a whole, so a failure here points to the
    // surroundings of the page rather than to one of its widgets.
    walkResizes([](RootPage *frame) {
        return route_walk::frameLayoutOf(frame->window(), frame, {frame->statusSlot(), frame->runningEventsSlot()},
                                         frame->child());
    });
}

// The same for every widget of the page.
TEST_P(RouteWalk, EveryRouteAfterAResizeIsLaidOutAsAtAFreshEntry)
{
    if (GetParam() != 1920)
        GTEST_SKIP() << "the walk starts at 1920";
    // Goes through the same sizes with a finer look, so it can fail on a single widget where the
    // frame test passes.
    walkResizes([](RootPage *frame) {
        return route_walk::layoutOf(frame->window(), frame, {frame->statusSlot(), frame->runningEventsSlot()});
    });
}

// The width becomes the end of each test's name, as in
// "Widths/RouteWalk.EveryDropDownOpensInsideTheWindow/800", which lets one width be run alone with
// a filter.
INSTANTIATE_TEST_SUITE_P(Widths, RouteWalk, ::testing::Values(800, 1280, 1920),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param); });
