/*
 * Exercises a RootPage in a real window: the drawer with its groups and entries, the app bar, the
 * breadcrumb, the support and close dialogs, and how the drawer and the scroll bars are drawn. The
 * Frame helper joins a navigator that only records, a window host and the page, so the page stays
 * in place after an entry has navigated. Clicks go through Frame::tap(), which finds its targets
 * by object name and drains pending events before the test looks at the result. The animation
 * tests fetch a QVariantAnimation by name and set its time themselves instead of waiting for it.
 */
#include "app/root/root_page.h"

#include "app/app_bloc/app_bloc.h"
#include "app/app_bloc/app_state.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/drawer_component.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/menu_item_widget.h"
#include "app/root/prevent_close_popup.h"
#include "shell_host.h"
#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <optional>

namespace {

// The navigator is declared first and therefore destroyed last, after the host. The Frame itself
// never deletes the page; it only keeps the pointer that host.put() returned.
struct Frame
{
    explicit Frame(int width = 1280, const QString &path = QStringLiteral("/")) : host(width)
    {
        // Set before the page is built, so whatever the constructor reads from the navigator is
        // already the path under test.
        navigator.current = path;
        page = host.put(new RootPage(navigator, nullptr, new QLabel(QStringLiteral("conteúdo"))));
    }

    // A null widget fails the ASSERT, but that returns only from this function: the calling test
    // goes on with the click not made.
    void tap(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        // Clicks near the left edge at half height, a point that also hits narrow widgets such as
        // the menu button.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, widget->height() / 2));
        QCoreApplication::processEvents();
        // processEvents() does not deliver deleteLater() requests, so they are flushed by hand.
        // Any widget the click scheduled for deletion is gone when this returns, and pointers to
        // it must not be used afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Several widgets can carry the same object name, so a visible one wins. With no visible match
    // the first hidden one is returned, and null comes back only when the name does not exist at
    // all.
    QWidget *named(const QString &name) const
    {
        for (QWidget *w : page->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return page->findChild<QWidget *>(name);
    }
    // The tap toggles rather than opens: a second call for the same group closes it again, which
    // the arrow test relies on.
    void expand(const QString &group)
    {
        tap(named(QStringLiteral("drawerHeader:") + group));
    }

    RecordingNavigator navigator;
    ShellHost host;
    RootPage *page;
};

} // namespace

TEST(RootPage, SizesFollowTheWidthClass)
{
    struct Case
    {
        int width;
        int appBar;
        int drawer;
        bool labels;
    };
    // One width for each size class. At 900 the bar is 72 px high, the drawer 280 px wide and the
    // buttons show no text; 1280 gives 80, 320 and text. Each width gets a new Frame, so the sizes
    // come from building the page and not from resizing it.
    for (const Case &c : {Case{900, 72, 280, false}, Case{1280, 80, 320, true}, Case{1920, 96, 400, true}}) {
        SCOPED_TRACE(c.width);
        Frame frame(c.width);
        frame.page->openDrawer();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.named("appBar")->height(), c.appBar);
        EXPECT_EQ(frame.page->drawer()->width(), c.drawer);
        EXPECT_EQ(frame.named("appBarButton:Contraste")->property("showsText").toBool(), c.labels);
        EXPECT_EQ(frame.named("appBarButton:Ajuda")->property("showsText").toBool(), c.labels);
    }
}

TEST(RootPage, MenuButtonOpensAndClosesTheDrawer)
{
    Frame frame;
    EXPECT_FALSE(frame.page->isDrawerOpen());
    auto *menu = frame.page->findChild<IconButton *>("menuButton");
    frame.tap(menu);
    // The open state is expected to change with the tap itself; nothing here waits for the drawer
    // to finish sliding.
    EXPECT_TRUE(frame.page->isDrawerOpen());
    frame.tap(menu);
    EXPECT_FALSE(frame.page->isDrawerOpen());
}

TEST(RootPage, TheGroupOfTheCurrentPageIsHighlighted)
{
    struct Case
    {
        const char *path;
        bool controlPanel;
        bool settings;
        const char *currentEntry; // drawn in the primary colour, "" for none
    };
    // A group can be highlighted without any of its entries being current: the edit page of task 7
    // belongs to the control panel and "/server/" to the settings, yet neither path has a row of
    // its own. "/block_monitoring/" belongs to neither group.
    const Case cases[] = {
        {"/", false, false, ""},
        {"/status_history/", true, false, "Histórico do UPS"},
        {"/scheduled_task_list/edit_tasks/7", true, false, ""},
        {"/server/", false, true, ""},
        {"/telegram/", false, true, "Alertas por Telegram"},
        {"/block_monitoring/", false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Frame frame(1280, QString::fromUtf8(c.path));
        frame.page->openDrawer();
        DrawerComponent *drawer = frame.page->drawer();
        EXPECT_EQ(drawer->controlPanelGroup()->highlighted(), c.controlPanel);
        EXPECT_EQ(drawer->settingsGroup()->highlighted(), c.settings);
        // The outer and the nested group are both opened because the loop below counts visible
        // rows only. A path that highlights neither group is checked against the control panel.
        frame.expand(c.settings ? "Configurações" : "Painel de Controle");
        frame.expand(c.settings ? "Conexão" : "Agendamento de tarefas");
        QStringList current;
        DrawerExpansionWidget *group = c.settings ? drawer->settingsGroup() : drawer->controlPanelGroup();
        for (QWidget *row : group->findChildren<QWidget *>()) {
            // The prefix "drawerEntry:" is 12 characters long, so mid(12) leaves the entry's
            // label.
            if (row->objectName().startsWith("drawerEntry:") && row->property("current").toBool() && row->isVisible())
                current << row->objectName().mid(12);
        }
        // Comparing whole lists also catches two rows marked current at once. An empty
        // currentEntry starts with the terminating zero, which selects the empty list.
        EXPECT_EQ(current, *c.currentEntry ? QStringList{QString::fromUtf8(c.currentEntry)} : QStringList{});
    }
}

TEST(RootPage, OpeningOneTopLevelGroupCollapsesTheOther)
{
    Frame frame;
    frame.page->openDrawer();
    frame.expand("Painel de Controle");
    // Checked before the second tap, so that the false at the end proves a collapse and not a
    // group that never opened.
    EXPECT_TRUE(frame.page->drawer()->controlPanelGroup()->isExpanded());
    frame.expand("Configurações");
    EXPECT_TRUE(frame.page->drawer()->settingsGroup()->isExpanded());
    EXPECT_FALSE(frame.page->drawer()->controlPanelGroup()->isExpanded());
}

TEST(RootPage, EntriesNavigateOrOnlyCloseTheDrawer)
{
    struct Case
    {
        const char *path;
        const char *group; // "" for a top-level entry
        const char *nested;
        const char *entry;
        QStringList navigations;
        bool drawerOpen;
    };
    // Tapping the entry of the page already shown records no navigation and closes the drawer. The
    // other cases record exactly one path and leave it open, and "Início" does so even from "/".
    const Case cases[] = {
        {"/scheduled_task_list/", "Painel de Controle", "Agendamento de tarefas", "Lista de Tarefas Agendadas", {}, false},
        {"/", "Painel de Controle", "Agendamento de tarefas", "Agendar Tarefas",
         {"/scheduled_task_list/schedule_tasks/"}, true},
        {"/", "", "", "Início", {"/"}, true},
        {"/", "Configurações", "", "Shutdown", {"/shutdown/"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        Frame frame(1280, QString::fromUtf8(c.path));
        frame.page->openDrawer();
        // The outer group has to be opened before the nested one, whose header lies inside it.
        if (*c.group)
            frame.expand(QString::fromUtf8(c.group));
        if (*c.nested)
            frame.expand(QString::fromUtf8(c.nested));
        frame.tap(frame.named(QStringLiteral("drawerEntry:") + QString::fromUtf8(c.entry)));
        EXPECT_EQ(frame.navigator.navigations, c.navigations);
        // A navigation replaces the page (and its drawer) in the real router.
        EXPECT_EQ(frame.page->isDrawerOpen(), c.drawerOpen);
    }
}

TEST(RootPage, NoEntryLeadsToThePagesReachableByPathOnly)
{
    Frame frame;
    frame.page->openDrawer();
    frame.expand("Configurações");
    frame.expand("Conexão");
    QStringList reached;
    for (QWidget *row : frame.page->drawer()->findChildren<QWidget *>()) {
        if (row->objectName().startsWith("drawerEntry:") && row->isVisible()) {
            // Cleared for each row, so that only the paths this tap records are added to reached.
            frame.navigator.navigations.clear();
            // A path that belongs to no entry: an entry for the current page would only close the
            // drawer and its path would never be recorded.
            frame.navigator.current = "/x/";
            frame.tap(row);
            reached << frame.navigator.navigations;
            // Some entries close the drawer, "Suporte" for one; it is reopened so that the
            // remaining rows can still be seen and clicked.
            if (!frame.page->isDrawerOpen())
                frame.page->openDrawer();
        }
    }
    for (const char *hidden : {"/server/", "/snmp/", "/remote_connection/", "/proxy/"})
        EXPECT_FALSE(reached.contains(hidden)) << hidden;
    // Guards the loop itself: had it tapped nothing, the checks for absent paths would all pass on
    // an empty list.
    EXPECT_TRUE(reached.contains("/oberix/"));
}

TEST(RootPage, SupportOpensAPopupTheBarrierDoesNotClose)
{
    Frame frame;
    frame.page->openDrawer();
    frame.tap(frame.named("drawerEntry:Suporte"));
    EXPECT_FALSE(frame.page->isDrawerOpen());
    DialogRoute *route = DialogHost::of(frame.page)->top();
    ASSERT_NE(route, nullptr);
    // This dialog must be left through its own controls, unlike the close dialog below, whose
    // barrier does dismiss it.
    EXPECT_FALSE(route->options().barrierDismissible);
    auto *popup = qobject_cast<PopupCore *>(route->content());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleLabel()->text(), "Suporte Corvane");
}

TEST(RootPage, TheCloseButtonOpensTheCloseDialog)
{
    Frame frame;
    // With this flag on, close() does not close the window: it stays visible and the request turns
    // into a dialog on the page.
    EXPECT_TRUE(frame.host.window.isPreventClose());
    frame.host.window.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.host.window.isVisible());
    DialogRoute *route = DialogHost::of(frame.page)->top();
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->options().barrierDismissible);
    auto *popup = qobject_cast<PreventClosePopup *>(route->content());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popup()->titleLabel()->text(), "Deseja fechar ou encerrar a aplicação?");

    // "Fechar a aplicação" closes the dialog and hides the window.
    frame.host.window.setTrayAvailable(true);
    popup->popup()->primaryButton()->props().onPressed();
    // Only ordinary events are processed here. Flushing deferred deletes as tap() does could free
    // the route before isClosed() is read below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.host.window.isVisible());
    EXPECT_TRUE(route->isClosed());
}

TEST(RootPage, TheBreadcrumbFollowsThePagesPath)
{
    for (const auto &[path, shown] : {std::pair{"/", false}, std::pair{"/status_history/", true}}) {
        SCOPED_TRACE(path);
        Frame frame(1280, path);
        // The breadcrumb exists on the home page as well and is merely hidden there, so the
        // pointer is checked apart from the visibility.
        ASSERT_NE(frame.page->breadcrumb(), nullptr);
        EXPECT_EQ(frame.page->breadcrumb()->isVisible(), shown);
    }
}

// "Ajuda" asks for the page's own tutorial (not an automatic one); a page
// without content asks nothing.
TEST(RootPage, HelpAsksForThePagesTutorial)
{
    struct Case
    {
        const char *path;
        // The title of the first tutorial page, or nullopt when the button must ask for nothing.
        std::optional<QString> firstTitle;
    };
    for (const Case &c : {Case{"/", QStringLiteral("Introdução")},
                          Case{"/scheduled_task_list/schedule_tasks/", QStringLiteral("Agendar Tarefas")},
                          Case{"/scheduled_task_list/edit_tasks/4", std::nullopt}, Case{"/proxy/", std::nullopt}}) {
        SCOPED_TRACE(c.path);
        Frame frame(1280, QString::fromLatin1(c.path));
        auto bloc = std::make_shared<AppBloc>(nullptr, nullptr, nullptr, nullptr);
        frame.page->setAppBloc(bloc);
        std::shared_ptr<const ShowTutorialState> shown;
        bloc->setListener([&](const std::shared_ptr<const AppState> &state) {
            // The cast yields null for any other state, so unrelated changes leave shown as it is.
            if (auto tutorial = std::dynamic_pointer_cast<const ShowTutorialState>(state))
                shown = tutorial;
        });
        frame.tap(frame.named(QStringLiteral("appBarButton:Ajuda")));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown != nullptr, c.firstTitle.has_value());
        // The EXPECT above does not end the test, so both sides are checked again before they are
        // dereferenced.
        if (shown && c.firstTitle) {
            EXPECT_FALSE(shown->automatic);
            EXPECT_EQ(shown->pages.front().title, *c.firstTitle);
        }
    }
}

TEST(RootPage, ASecondCloseRequestOpensNoSecondDialog)
{
    Frame frame;
    DialogHost *dialogs = DialogHost::of(frame.page);
    frame.host.window.close();
    QCoreApplication::processEvents();
    DialogRoute *first = dialogs->top();
    ASSERT_NE(first, nullptr);
    frame.host.window.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->top(), first);
    // The unchanged top() alone would miss a second popup lying underneath, so the popups in the
    // window are counted too.
    EXPECT_EQ(frame.page->window()->findChildren<PreventClosePopup *>().size(), 1);

    // Once it is closed, the next request opens one again.
    first->close();
    QCoreApplication::processEvents();
    // Removes what the closed dialog left for deferred deletion; otherwise the old popup could
    // still be counted together with the new one at the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.host.window.close();
    QCoreApplication::processEvents();
    ASSERT_NE(dialogs->top(), nullptr);
    EXPECT_FALSE(dialogs->top()->isClosed());
    EXPECT_EQ(frame.page->window()->findChildren<PreventClosePopup *>().size(), 1);
}

namespace {

// Searches all descendants. A missing name is reported here but does not stop the test, so callers
// must still assert the returned pointer.
QVariantAnimation *driven(QObject *in, const char *name)
{
    auto *found = in->findChild<QVariantAnimation *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    // Left running: its time moves only while events are processed, and the
    // test sets it directly in between.
    return found;
}

// Allows a difference of one per channel, since a halfway colour can be rounded either way:
// between 10 and 25 lies 17.5, which the integer division in the test turns into 17. Alpha is not
// compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
}

} // namespace

TEST(RootPage, TheGroupArrowTurnsHalfATurnIn300MsEachWay)
{
    Frame frame;
    frame.page->openDrawer();
    DrawerExpansionWidget *group = frame.page->drawer()->controlPanelGroup();
    EXPECT_EQ(group->arrowTurn(), 0.0);
    struct Step
    {
        int ms;
        qreal turn;
    };
    // The first round opens the group and the second closes the same one, so the second starts
    // from the state the first left behind.
    for (bool expand : {true, false}) {
        SCOPED_TRACE(expand ? "opening" : "closing");
        frame.expand("Painel de Controle");
        EXPECT_EQ(group->isExpanded(), expand);
        QVariantAnimation *turn = driven(group, "drawerArrowTurn");
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->duration(), 300);
        EXPECT_EQ(turn->easingCurve().type(), QEasingCurve::Linear);
        const qreal end = expand ? 1.0 : 0.0;
        // Opening runs through 0, 0.5 and 1, closing through 1, 0.5 and 0.
        for (const Step &s : {Step{0, 1 - end}, Step{150, 0.5}, Step{300, end}}) {
            turn->setCurrentTime(s.ms);
            EXPECT_DOUBLE_EQ(group->arrowTurn(), s.turn) << s.ms << " ms";
        }
        // Setting the time to the full duration ends the animation, just as if it had run out.
        EXPECT_EQ(turn->state(), QAbstractAnimation::Stopped);
    }
}

TEST(RootPage, AGroupRowEasesIntoTheHoverColourAndBackIn200Ms)
{
    Frame frame;
    frame.page->openDrawer();
    frame.expand("Painel de Controle");
    QWidget *row = frame.named(QStringLiteral("drawerEntry:Histórico do UPS"));
    ASSERT_NE(row, nullptr);
    const AppDesign &d = AppDesign::dark();
    // Close to the top right corner, where the row's background is expected to show without icon
    // or text.
    const QPoint blank(row->width() - 3, 3);
    const auto mid = QColor((d.background.red() + d.hover.red()) / 2, (d.background.green() + d.hover.green()) / 2,
                            (d.background.blue() + d.hover.blue()) / 2);
    EXPECT_EQ(pixelAt(row, blank), d.background);

    // The events are sent straight to the row, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    QVariantAnimation *hover = driven(row, "drawerRowHover");
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->duration(), 200);
    hover->setCurrentTime(100);
    EXPECT_TRUE(near(pixelAt(row, blank), mid)) << pixelAt(row, blank).name().toStdString();
    hover->setCurrentTime(200);
    EXPECT_EQ(pixelAt(row, blank), d.hover);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    // The animation found on entering is used again for the way back. Its midpoint is the same
    // colour from either side, so mid serves for both directions.
    EXPECT_EQ(hover->duration(), 200);
    hover->setCurrentTime(100);
    EXPECT_TRUE(near(pixelAt(row, blank), mid));
    hover->setCurrentTime(200);
    EXPECT_EQ(pixelAt(row, blank), d.background);
}

// The page's and the drawer's scroll bars are the theme's, in both themes:
// a light grey thumb on a dark track, drawn where the window shows them.
TEST(RootPage, ThePageAndDrawerScrollBarsAreTheThemes)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Built by hand because Frame offers no choice of theme or page content.
        RecordingNavigator navigator;
        navigator.current = QStringLiteral("/ups_history_management/");
        ShellHost host(800, dark);
        host.window.resize(800, 600);
        auto *tall = new QWidget;
        tall->setMinimumSize(400, 3000);
        // A scrolling part of a page (a table, a column of cards) shows the
        // page's background too.
        auto *inner = new QScrollArea(tall);
        inner->setFrameShape(QFrame::NoFrame);
        inner->setGeometry(0, 0, 200, 200);
        inner->setWidget(new QWidget);
        // Smaller than the 200 x 200 area around it, so the inner area has nothing to scroll and
        // adds no bar to the list below.
        inner->widget()->resize(180, 100);
        auto *page = host.put(new RootPage(navigator, nullptr, tall));
        page->openDrawer();
        QTest::qWait(600); // the drawer slides in
        // A menu longer than the window, as in a short window with a group open.
        auto *menu = page->drawer()->findChild<QScrollArea *>();
        ASSERT_NE(menu, nullptr);
        menu->widget()->setMinimumHeight(3000);
        QTest::qWait(100);
        QList<QScrollBar *> bars;
        for (QScrollBar *bar : page->findChildren<QScrollBar *>()) {
            // maximum() is above zero only when the content is longer than its view, so bars with
            // nothing to scroll are left out.
            if (bar->orientation() == Qt::Vertical && bar->isVisible() && bar->maximum() > 0)
                bars << bar;
        }
        ASSERT_GE(bars.size(), 1);
        {
            const QImage drawn = host.window.grab().toImage();
            const qreal ratio = host.window.devicePixelRatioF();
            const QPoint insideArea = inner->mapTo(&host.window, QPoint(100, 50));
            const QPoint besideArea = inner->mapTo(&host.window, QPoint(300, 50));
            // The image is in device pixels while the points are logical, hence the factor: at a
            // ratio of 1.5 the point (100, 50) is read at (150, 75). The two colours are compared
            // with each other, one inside the 200 px wide area and one 100 px to its right.
            EXPECT_EQ(QColor(drawn.pixel(insideArea * ratio)), QColor(drawn.pixel(besideArea * ratio)));
        }
        bool drawerBar = false;
        const qreal ratio = host.window.devicePixelRatioF();
        for (QScrollBar *bar : bars) {
            drawerBar = drawerBar || page->drawer()->isAncestorOf(bar);
            SCOPED_TRACE(page->drawer()->isAncestorOf(bar) ? "drawer" : "page");
            EXPECT_EQ(bar->width(), 7);
            // At value 0 the thumb lies at the top. With 3000 px of content in a window 600 px
            // high it covers roughly a fifth of the bar, so 12 px down is thumb and 4 px above the
            // lower end is track.
            bar->setValue(0);
            QCoreApplication::processEvents();
            const QImage drawn = host.window.grab().toImage();
            const QPoint at = bar->mapTo(&host.window, QPoint(bar->width() / 2, 0));
            const QPoint thumb = at + QPoint(0, 12);
            const QPoint track = at + QPoint(0, bar->height() - 4);
            EXPECT_EQ(QColor(drawn.pixel(thumb * ratio)).rgba(), 0xFFBCBCBCu);
            EXPECT_EQ(QColor(drawn.pixel(track * ratio)).rgba(), 0xFF444444u);
        }
        // The list may hold only the page's bar and still pass the size check above, so the
        // drawer's bar is required separately.
        EXPECT_TRUE(drawerBar) << "the open drawer did not scroll";
    }
}
