/*
 * Tests the round button that lists what is running, with the card it opens, the question it asks
 * before stopping an event, and its animations. Two sources feed it: the mediator of the inherited
 * event engine, seen through an OngoingRunWatcher, and a fake export service whose states the
 * tests set by hand. Two further tests ask the watcher directly for the running action and use the
 * cancel function that comes with it. Most steps depend on order, since a run has to be started,
 * and in some tests ended and started again, before a dialog or a handle is used. The animation
 * tests pause an animation and set its time, so what they check does not depend on the speed of
 * the machine.
 */
#include "app/root/running_event_button_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/ongoing_run_watcher.h"
#include "shell_host.h"
#include "support/event_engine_fixture.h"
#include "support/fake_export_data_service.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVariantAnimation>

namespace {

// GoogleTest builds a new fixture for each test, so runs and exports never carry over from one
// test to the next.
struct RunningEventsTest : ::testing::Test, EventEngine
{
    ShellHost host;
    std::shared_ptr<OngoingRunWatcher> runs;
    std::shared_ptr<FakeExportDataService> exports = std::make_shared<FakeExportDataService>();

    void SetUp() override
    {
        // The watcher receives the mediator as a raw pointer, so the engine is started first.
        start();
        runs = std::make_shared<OngoingRunWatcher>(mediator.get());
    }
    // Each call puts a new page into the window. Tests may call it after something has started, to
    // see how a new page picks up what is already running.
    RunningEventButtonWidget *button()
    {
        // On a page, as the frame places it: it shows itself only while
        // something runs.
        QWidget *page = host.put(new QWidget);
        return new RunningEventButtonWidget(runs, exports, page);
    }
    // Flattens each event to its description, with "|stop" added for the ones that can be
    // interrupted, so that content and order are compared in one step.
    static QStringList listed(RunningEventButtonWidget *widget)
    {
        QStringList out;
        for (const OnGoingEvent &e : widget->ongoingEvents())
            out << e.description + (e.isEvent ? "|stop" : "");
        return out;
    }
    // Reads the same notation from the widgets of the card, so listed() and cardRows() can be held
    // against one list. A closed card gives an empty list.
    static QStringList cardRows(RunningEventButtonWidget *widget)
    {
        QStringList out;
        if (!widget->card())
            return out;
        for (QWidget *row : widget->card()->findChildren<QWidget *>()) {
            // The colon keeps out the parts inside a row, such as "runningEntryStop". The prefix
            // is 13 characters long, which mid(13) removes.
            if (row->objectName().startsWith("runningEntry:"))
                out << row->objectName().mid(13) +
                           (row->findChild<IconButton *>("runningEntryStop") ? "|stop" : "");
        }
        return out;
    }
};

} // namespace

TEST_F(RunningEventsTest, FollowsTheMediatorAndTheExport)
{
    auto *widget = button();
    EXPECT_FALSE(widget->isVisible());

    execute(quick);
    EXPECT_TRUE(widget->isVisible());
    exports->exporting(ExportingTable::statusHistory);
    // The event carries a stop icon and the export does not.
    const QStringList both{quick.description() + "|stop", "Exportando Histórico do UPS"};
    EXPECT_EQ(listed(widget), both);
    widget->toggle();
    EXPECT_EQ(cardRows(widget), both);

    // A refused second export leaves the running one listed.
    exports->fail(std::make_shared<ConcurrentExportError>());
    EXPECT_EQ(listed(widget), both);

    exports->succeed("/tmp/x.csv");
    EXPECT_EQ(listed(widget), QStringList{quick.description() + "|stop"});

    mediator->cancelLastEvent();
    // With the export finished and the event cancelled nothing is left to list, so the button
    // hides and the card, still open until now, closes without another toggle.
    EXPECT_TRUE(listed(widget).isEmpty());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(widget->isOpen());
}

TEST_F(RunningEventsTest, ANewPageListsTheActionFirstWithTheCardClosed)
{
    // The export starts before the event, yet the event is expected first: the order follows the
    // kind of entry and not the time it began.
    exports->exporting(ExportingTable::autonomyTests);
    execute(quick);
    auto *widget = button();
    EXPECT_EQ(listed(widget), (QStringList{quick.description() + "|stop", "Exportando Testes de Autonomia"}));
    EXPECT_FALSE(widget->isOpen());
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(RunningEventsTest, TheStopIconAsksBeforeInterrupting)
{
    auto *widget = button();
    execute(quick);
    struct Case
    {
        const char *button;
        bool stillRunning;
    };
    // The order matters: "Cancelar" leaves the event running, and the second case needs that same
    // run to interrupt.
    for (const Case &c : {Case{"Cancelar", true}, Case{"Interromper Evento", false}}) {
        SCOPED_TRACE(c.button);
        widget->onCancel();
        QCoreApplication::processEvents();
        DialogRoute *route = DialogHost::of(widget)->top();
        ASSERT_NE(route, nullptr);
        EXPECT_FALSE(route->options().barrierDismissible);
        auto *popup = qobject_cast<PopupCore *>(route->content());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleLabel()->text(), "Deseja interromper o evento em andamento?");
        // The dialog's secondary button keeps the event and its primary one stops it; the label
        // check below confirms that the right one was picked.
        ButtonCore *pressed = QString(c.button) == "Cancelar" ? popup->secondaryButton() : popup->primaryButton();
        EXPECT_EQ(pressed->props().label, c.button);
        // Calls the handler directly instead of clicking, so the button's position and visibility
        // play no part.
        pressed->props().onPressed();
        QCoreApplication::processEvents();
        EXPECT_TRUE(route->isClosed());
        EXPECT_EQ(mediator->ongoingEvent() != nullptr, c.stillRunning);
    }
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(RunningEventsTest, AConfirmationForAnEndedRunStopsNothingLater)
{
    auto *widget = button();
    execute(quick);
    widget->onCancel();
    QCoreApplication::processEvents();
    DialogRoute *route = DialogHost::of(widget)->top();
    ASSERT_NE(route, nullptr);
    // The test ends and a new one starts before the user answers.
    mediator->cancelLastEvent();
    // The same event object runs again, so its address cannot tell the two runs apart. The open
    // dialog has to remember the run it was opened for.
    execute(quick);
    qobject_cast<PopupCore *>(route->content())->primaryButton()->props().onPressed();
    QCoreApplication::processEvents();
    EXPECT_EQ(mediator->ongoingEvent(), &quick);
}

TEST_F(RunningEventsTest, TheCloseDialogLearnsTheRunningActionsFamily)
{
    // With nothing running there is no action at all, not an empty one.
    EXPECT_FALSE(runs->ongoingAction().has_value());
    execute(quick);
    std::optional<RunningAction> test = runs->ongoingAction();
    ASSERT_TRUE(test.has_value());
    EXPECT_EQ(test->description, quick.description());
    EXPECT_EQ(test->warning, ApplicationClosingStatus::testInProgress);
    mediator->cancelLastEvent();

    execute(shutdownPC);
    // The shutdown call reaches the log some time after execute() returns, so the test waits for
    // it before it cancels; otherwise the order of the entries would not be certain.
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList{"+1"}; }));
    std::optional<RunningAction> shutdown = runs->ongoingAction();
    ASSERT_TRUE(shutdown.has_value());
    EXPECT_EQ(shutdown->warning, ApplicationClosingStatus::shutdownInProgress);
    // cancel() hands back a task, which is waited for before the log is checked for the added
    // "-c".
    waitForTask(shutdown->cancel());
    EXPECT_TRUE(settle([this] { return shutdownLog.calls() == QStringList({"+1", "-c"}); }));
}

TEST_F(RunningEventsTest, TheCloseDialogsCancelLeavesALaterRunAlone)
{
    execute(shutdownPC);
    // Keeps the handle of the first run beyond its end, as a close dialog left open would.
    std::optional<RunningAction> first = runs->ongoingAction();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList{"+1"}; }));
    mediator->cancelLastEvent();
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList({"+1", "-c"}); }));
    execute(shutdownPC);
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList({"+1", "-c", "+1"}); }));
    waitForTask(first->cancel());
    QCoreApplication::processEvents();
    // The late cancel must add no entry. A second "-c" here would mean that the handle of the
    // first run had stopped the second one.
    EXPECT_EQ(shutdownLog.calls(), QStringList({"+1", "-c", "+1"}));
    EXPECT_EQ(mediator->ongoingEvent(), &shutdownPC);
    mediator->cancelLastEvent();
    // Waits for the fourth log entry, so that the second run's cancellation is through before the
    // fixture is torn down.
    EXPECT_TRUE(settle([this] { return shutdownLog.calls().size() == 4; }));
}

namespace {

QVariantAnimation *animation(QWidget *in, const char *name)
{
    auto *found = in->findChild<QVariantAnimation *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    // Once paused, an animation moves only through setCurrentTime(). Whatever restarts it, such as
    // a toggle, also ends the pause, so tests pause it again after that. Null is returned when the
    // name is not found.
    if (found)
        found->pause(); // driven by the test from here on
    return found;
}

int lightness(const QImage &image, QPoint at) { return image.pixelColor(at).lightness(); }

} // namespace

TEST_F(RunningEventsTest, SlidesInOnceFromOneSizeRightAndDown)
{
    execute(quick);
    auto *widget = button();
    QVariantAnimation *slide = animation(widget, "runningEventsSlideIn");
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->duration(), 700);
    EXPECT_EQ(slide->loopCount(), 1);
    QWidget *round = widget->roundButton();
    // The resting place is the bottom right corner of the widget.
    const QPoint rest(widget->width() - round->width(), widget->height() - round->height());
    const QSize size = widget->size();
    struct Step
    {
        int ms;
        QPoint at;
    };
    // The slide starts one full widget size to the right and down and closes the distance evenly:
    // at 350 of 700 ms half the width and half the height remain.
    for (const Step &s : {Step{0, rest + QPoint(size.width(), size.height())},
                          Step{350, rest + QPoint(qRound(size.width() / 2.0), qRound(size.height() / 2.0))},
                          Step{700, rest}}) {
        slide->setCurrentTime(s.ms);
        EXPECT_EQ(round->pos(), s.at) << s.ms << " ms";
    }
    EXPECT_EQ(slide->state(), QAbstractAnimation::Stopped);
    EXPECT_FALSE(widget->isSlidingIn());
}

TEST_F(RunningEventsTest, TheCardScalesOpenAndClosedFromItsBottomRightCornerIn200Ms)
{
    execute(quick);
    // A second window in the light theme beside the fixture's own; the widget in it shares the
    // same runs and exports.
    ShellHost light(1280, false);
    QWidget *page = light.put(new QWidget);
    auto *widget = new RunningEventButtonWidget(runs, exports, page);
    widget->show();
    QCoreApplication::processEvents();
    // The slide is finished first, so that the button and the card stand still in the images
    // compared below.
    animation(widget, "runningEventsSlideIn")->setCurrentTime(700);
    const AppDesign &design = AppDesign::light();

    widget->toggle();
    QVariantAnimation *scale = animation(widget, "runningEventsCardScale");
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->duration(), 200);
    EXPECT_EQ(scale->easingCurve().type(), QEasingCurve::Linear);
    EXPECT_DOUBLE_EQ(scale->endValue().toReal(), 1.0);
    ASSERT_NE(widget->card(), nullptr);
    // The visible card, found on the open card by its surface colour.
    scale->setCurrentTime(200);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(widget->cardScale(), 1.0);
    const QImage open = light.window.grab().toImage();
    const QPoint cardAt = widget->card()->mapTo(&light.window, QPoint());
    const int midX = cardAt.x() + widget->card()->width() / 2;
    // Walks down the middle column of the card: top keeps the first surface pixel and bottom the
    // last. If none is found both stay -1, and the height check after the loop fails.
    int top = -1, bottom = -1;
    for (int y = cardAt.y(); y < cardAt.y() + widget->card()->height(); ++y) {
        if (open.pixelColor(midX, y) == design.surface) {
            bottom = y;
            if (top < 0)
                top = y;
        }
    }
    ASSERT_GT(bottom - top, 40);
    // Steps to the right from the middle, 16 px above the lower edge, until the surface colour
    // ends.
    const int right = [&] {
        int x = midX;
        while (open.pixelColor(x + 1, bottom - 16) == design.surface)
            ++x;
        return x;
    }();

    // Its two 10 % black shadows: the one 8 px down reaches further below
    // than the other reaches above; well away the page is untouched.
    const QPoint far(5, 5);
    EXPECT_LT(lightness(open, {midX, bottom + 8}), lightness(open, far) - 8);
    EXPECT_LT(lightness(open, {midX, bottom + 8}), lightness(open, {midX, top - 4}));
    EXPECT_LE(lightness(open, {midX, top - 4}), lightness(open, far));

    // Closing: the same 200 ms backwards. Halfway, the card is drawn at half
    // size against its bottom-right corner.
    widget->toggle();
    EXPECT_TRUE(widget->isCardAnimating());
    // The toggle started the same animation again, now from 1 to 0, so it has to be paused once
    // more.
    scale->pause();
    EXPECT_DOUBLE_EQ(scale->startValue().toReal(), 1.0);
    EXPECT_DOUBLE_EQ(scale->endValue().toReal(), 0.0);
    scale->setCurrentTime(100);
    QCoreApplication::processEvents();
    EXPECT_NEAR(widget->cardScale(), 0.5, 0.01);
    const QImage half = light.window.grab().toImage();
    const int height = bottom - top;
    // At half size the card keeps its bottom right corner. For a height of 200 it covers the lower
    // 100 px: the pixel 94 px above the bottom is still card, while the one 10 px below the old
    // top is not. The last check does the same for the width, just inside the old left edge.
    EXPECT_EQ(half.pixelColor(right - 4, bottom - 6), design.surface);
    EXPECT_EQ(half.pixelColor(right - 4, bottom - height / 2 + 6), design.surface);
    EXPECT_NE(half.pixelColor(right - 4, top + 10), design.surface);
    EXPECT_NE(half.pixelColor(right - (right - midX) * 2 + 10, bottom - 10), design.surface);
    // At the end the card is gone and the round button back to its size.
    scale->setCurrentTime(200);
    EXPECT_EQ(widget->card(), nullptr);
    EXPECT_FALSE(widget->isOpen());
}

TEST_F(RunningEventsTest, TheRoundButtonGrowsToATenthMoreWhileHoveredOrOpen)
{
    execute(quick);
    auto *widget = button();
    animation(widget, "runningEventsSlideIn")->setCurrentTime(700);
    QWidget *round = widget->roundButton();
    const AppDesign &design = AppDesign::dark();
    // Radius 28 at 1280: the pixel 28.5 to 29.5 px right of the centre lies
    // outside the circle at 1.0 and inside it at 1.1 (30.8).
    const QPoint probe = round->rect().center() + QPoint(29, 0);
    EXPECT_NE(pixelAt(round, probe), design.primary);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(round, &enter);
    QVariantAnimation *grow = animation(widget, "runningEventsButtonScale");
    ASSERT_TRUE(grow);
    EXPECT_EQ(grow->duration(), 200);
    EXPECT_DOUBLE_EQ(grow->startValue().toReal(), 1.0);
    EXPECT_DOUBLE_EQ(grow->endValue().toReal(), 1.1);
    grow->setCurrentTime(200);
    EXPECT_EQ(pixelAt(round, probe), design.primary);

    // Open, it stays large after the pointer leaves; closed, it shrinks back.
    widget->toggle();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(round, &leave);
    // No time was set since the growth ended, so this shows that the pointer leaving did not start
    // a shrink while the card is open.
    EXPECT_EQ(pixelAt(round, probe), design.primary);
    widget->toggle();
    // Closing the card removes the last reason to stay large and starts the way back to 1.0, which
    // is then stepped by hand.
    grow->pause();
    EXPECT_DOUBLE_EQ(grow->endValue().toReal(), 1.0);
    grow->setCurrentTime(200);
    EXPECT_NE(pixelAt(round, probe), design.primary);
}

TEST_F(RunningEventsTest, TheSunIconsPulseFromSixTenthsToFullEvery960Ms)
{
    execute(quick);
    auto *widget = button();
    widget->toggle();
    ASSERT_NE(widget->card(), nullptr);
    QVariantAnimation *pulse = animation(widget->card(), "runningEventsPulse");
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->duration(), 960);
    EXPECT_EQ(pulse->loopCount(), -1);
    auto *sun = widget->card()->findChild<QWidget *>("runningEntryPulse");
    ASSERT_NE(sun, nullptr);
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(sun->graphicsEffect());
    ASSERT_NE(opacity, nullptr);
    struct Step
    {
        int ms;
        qreal opacity;
    };
    // 0.6 to 1.2 over each run; above 1 it shows fully opaque.
    for (const Step &s : {Step{0, 0.6}, Step{480, 0.9}, Step{800, 1.0}, Step{960 + 240, 0.75}, Step{5 * 960 + 480, 0.9}}) {
        // The time counts on across repeats: 1200 ms is 240 ms into the second run, so the value
        // is 0.6 + 0.6 * 240 / 960 = 0.75. At 800 ms the sum is 1.1, which the effect limits to 1.
        pulse->setCurrentTime(s.ms);
        EXPECT_NEAR(opacity->opacity(), s.opacity, 0.001) << s.ms << " ms";
    }
    // The helper left it paused, so the check is for anything but Stopped: with an endless loop
    // count no time is the end.
    EXPECT_NE(pulse->state(), QAbstractAnimation::Stopped);
}

// A window in the tray draws nothing: the sun pulse waits while it is hidden
// and goes on when it comes back.
TEST_F(RunningEventsTest, TheSunPulseWaitsWhileTheWindowIsHidden)
{
    execute(quick);
    auto *widget = button();
    widget->toggle();
    ASSERT_NE(widget->card(), nullptr);
    // Looked up directly, because animation() would pause the pulse, and here its own running and
    // pausing is what is tested.
    auto *pulse = widget->card()->findChild<QVariantAnimation *>(QStringLiteral("runningEventsPulse"));
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Running);

    host.window.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Paused);
    // Read only after the pause is confirmed, so the comparison after the wait starts from a time
    // that no longer moves.
    const int at = pulse->currentTime();
    QTest::qWait(100); // events flow meanwhile; the pulse stays where it was
    EXPECT_EQ(pulse->currentTime(), at);

    host.window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Running);
    mediator->cancelLastEvent();
}
