/*
 * Runs the program's modules in a window against the simulator and follows the block diagram from
 * the drawer entry that opens it to the moment it is left. The fixture starts the router with the
 * data folder redirected, and taps drawer entries by title. The test holds the page's objects only
 * through weak references, so it can see that leaving the route stops and destroys them.
 */
#include "block_monitoring/src/monitor_module.h"

#include "app/app_module.h"
#include "app/root/menu_item_widget.h"
#include "app/root/root_page.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/components/blocks_component.h"
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"
#include "block_monitoring/src/ui/widgets/animated_line.h"
#include "block_monitoring/src/ui/widgets/sweep_timeline.h"
#include "platform/modular/router.h"
#include "support/kit_host.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace BlockMonitoring;

namespace {

// The whole program's modules in a window against the simulator, with the
// program's files in a temporary folder.
class MonitorModuleTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // Set before the router starts, because on Linux Qt takes the folder for application data
        // from this variable; set later, files could already have gone to the user's own folder.
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        router = std::make_unique<Router>(std::make_unique<AppModule>());
        host.design()->setChild(router->view());
        ASSERT_TRUE(router->start());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The program goes first, while the variable still names the temporary folder and the
        // simulator still runs.
        router.reset();
        qputenv("XDG_DATA_HOME", savedDataHome);
        UpsSimulatorFixture::TearDown();
    }

    template <typename W>
    W *shown() const
    {
        // The page asked for may be the router's current page itself or a widget somewhere inside
        // it; both are tried, and null means neither.
        QWidget *page = router->currentPage();
        if (!page)
            return nullptr;
        if (auto *w = qobject_cast<W *>(page))
            return w;
        return page->findChild<W *>();
    }

    // Taps a top-level entry of the drawer, as a user does.
    bool tapInDrawer(const QString &title)
    {
        auto *frame = shown<RootPage>();
        if (!frame)
            return false;
        frame->openDrawer();
        // Lets the opened drawer handle its pending events before its entries are searched and
        // clicked.
        QCoreApplication::processEvents();
        for (MenuItemWidget *item : frame->drawer()->findChildren<MenuItemWidget *>()) {
            if (item->title() == title) {
                click(item);
                return true;
            }
        }
        return false;
    }

    KitHost host{1280};
    QTemporaryDir dataHome;
    QByteArray savedDataHome;
    std::unique_ptr<Router> router;
};

} // namespace

TEST_F(MonitorModuleTest, TheDrawersMonitorEntryOpensTheDiagramAndLeavingItStopsEverything)
{
    ASSERT_TRUE(tapInDrawer("Monitor"));
    ASSERT_TRUE(waitUntil([&] { return shown<BlockMonitoringPage>() != nullptr; }));
    EXPECT_EQ(router->currentPath(), "/block_monitoring/");
    BlockMonitoringPage *page = shown<BlockMonitoringPage>();
    // A weak pointer, so that the test does not itself keep the bloc alive; otherwise the last
    // check could never see it expire.
    const std::weak_ptr<BlockMonitoringBloc> bloc = page->bloc();
    ASSERT_TRUE(waitUntil([&] { return page->bloc()->stateIs<ConnectedState>(); }, std::chrono::seconds(90)));
    QPointer<AnimatedLine> line = page->blocks()->line();
    QPointer<SweepTimeline> animation = line->timeline();
    EXPECT_TRUE(line->isRunning());
    EXPECT_TRUE(bloc.lock()->isSubscribed());

    // In the tray the diagram is not on screen: nothing moves.
    host.window()->hide();
    EXPECT_FALSE(line->isRunning());
    host.window()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(line->isRunning());

    ASSERT_TRUE(tapInDrawer(QStringLiteral("Início")));
    ASSERT_TRUE(waitUntil([&] { return line.isNull() && router->currentPath() == "/"; }));
    EXPECT_TRUE(animation.isNull());
    // The module is gone: its state holder was closed and let go of the
    // core's streams (and, held by nothing else, is gone too).
    if (const auto held = bloc.lock()) {
        // The locked pointer lives only inside this block. It is released before the final check,
        // which therefore sees only other owners.
        EXPECT_TRUE(held->isClosed());
        EXPECT_FALSE(held->isSubscribed());
    }
    EXPECT_TRUE(bloc.expired());
}
