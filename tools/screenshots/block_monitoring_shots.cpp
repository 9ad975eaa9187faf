// The block diagram on the mains with its sweep held halfway through a
// cycle, and during a mains failure, from the simulator's live readings,
// each also after "Contraste" switched into the walk's theme; its plain
// picture is the diagram on the mains.
#include "route_shots.h"
#include "shot_helpers.h"
#include "simulator_control.h"

#include "app/core/ui/controls/button_core.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/components/blocks_component.h"
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"
#include "block_monitoring/src/ui/widgets/animated_line.h"
#include "block_monitoring/src/ui/widgets/sweep_timeline.h"

namespace {

// Two readings after a change, so the whole diagram shows it.
bool twoReadings(BlockMonitoringPage *page)
{
    const auto seen = std::make_shared<int>(0);
    const QMetaObject::Connection counting =
        QObject::connect(page->bloc().get(), &BlocBase::stateChanged, page, [seen] { ++*seen; });
    const bool done = shots::waitFor(
        [&] { return page->bloc()->stateIs<BlockMonitoring::ConnectedState>() && *seen >= 2; }, 20000);
    QObject::disconnect(counting);
    return done;
}

// "Contraste" pressed twice, as a user would: the diagram after a switch
// into the walk's theme from the other one.
void afterContraste(Router &router, const std::function<void(const QString &)> &save, const QString &state)
{
    QWidget *frame = router.currentPage();
    QWidget *contraste = frame ? frame->findChild<QWidget *>(QStringLiteral("appBarButton:Contraste")) : nullptr;
    if (!contraste)
        return;
    shots::press(contraste);
    shots::settle(600);
    shots::press(contraste);
    shots::settle(600);
    save(state);
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<BlockMonitoringPage>(router);
    if (!page)
        return;
    if (page->bloc()->stateIs<BlockMonitoring::ConnectedState>())
        afterContraste(router, save, QStringLiteral("after_contraste"));
    if (page->bloc()->stateIs<BlockMonitoring::ConnectedState>()) {
        // One second into the two-second sweep, every picture alike.
        SweepTimeline *sweep = page->blocks()->line()->timeline();
        sweep->pause();
        sweep->setCurrentTime(1000);
        shots::settle(100);
        save(QStringLiteral("mid_sweep"));
        sweep->start();
    }
    if (simulatorControl(QStringLiteral("mains fail")) && simulatorControl(QStringLiteral("set load 078"))
        && twoReadings(page)) {
        // The mains-failure notice stands over the page: closed, as a user would.
        shots::settle(300);
        shots::closeDialogs(page);
        shots::settle(300);
        save(QStringLiteral("on_battery"));
        afterContraste(router, save, QStringLiteral("on_battery_after_contraste"));
    }
    simulatorControl(QStringLiteral("mains return"));
    simulatorControl(QStringLiteral("set load 034"));
    twoReadings(page);
    shots::settle(300);
    shots::closeDialogs(page);
}

} // namespace

RouteShots blockMonitoringShots() { return {QStringLiteral("/block_monitoring/"), {}, states}; }
