#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/status_widgets/beep_button.h"
#include "app/core/ui/status_widgets/ups_power_status_core.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_battery_charge_service.h"
#include "support/image_difference.h"
#include "support/kit_host.h"
#include "support/simulator_process.h"
#include "support/virtual_x_server.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

// The real link and poll against the simulator, the charge estimate by hand.
class StatusWidgetsTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        auto ups = std::make_shared<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
        scheduler = std::make_shared<CronScheduler>();
        services.ups = ups;
        services.connection = std::make_shared<GetConnectionStateServiceImpl>(*ups);
        services.status = std::make_shared<GetStatusServiceImpl>(ups.get(), scheduler.get());
        services.charge = charge;
        ASSERT_TRUE(waitUntil([&] { return services.connection->isConnected(); })) << "the simulator was not found";
    }
    void TearDown() override
    {
        scheduler->stop();
        services.status->close();
        services = {};
        UpsSimulatorFixture::TearDown();
    }

    // Waits for a reading taken after now.
    bool nextReading()
    {
        bool seen = false;
        auto c = QObject::connect(services.status.get(), &GetStatusService::statusReceived,
                                  [&](const std::optional<StatusModel> &s) { seen = seen || s.has_value(); });
        const bool ok = waitUntil([&] { return seen; }, 15s);
        QObject::disconnect(c);
        return ok;
    }

    int beeperToggles() const { return int(simulator.receivedCommands().count(QStringLiteral("Q"))); }

    std::shared_ptr<FakeBatteryChargeService> charge = std::make_shared<FakeBatteryChargeService>();
    std::shared_ptr<CronScheduler> scheduler;
    StatusWidgetServices services;
};

} // namespace

TEST_F(StatusWidgetsTest, IndicatorFollowsMainsFailureAndReturn)
{
    KitHost host;
    auto *indicator = host.add(new UpsPowerStatusCore(services));
    EXPECT_EQ(indicator->status(), UpsPowerStatus::loading);
    EXPECT_FALSE(indicator->tooltip()->isEnabled() && !indicator->tooltipTitle().isEmpty());

    // No estimate yet: 100 %.
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::connectedAndFullyRecharged; }));
    EXPECT_EQ(indicator->tooltipTitle(), QStringLiteral("Fonte de Energia"));
    EXPECT_EQ(indicator->tooltipMessage(),
              QStringLiteral("O UPS está atuando pela rede elétrica e a bateria está 100% carregada."));

    charge->estimate = 57.4;
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::batteryMode; }));
    EXPECT_EQ(indicator->tooltipMessage(), QStringLiteral("O UPS está atuando pela bateria e ela está em 57%."));
    ASSERT_TRUE(waitUntil([&] { return indicator->iconOpacity() < 0.9; }, 5s)) << "the icon pulses";

    struct Case {
        double estimate;
        UpsPowerStatus status;
        const char *message;
    };
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    for (const Case &c : {Case{99.4, UpsPowerStatus::connectedAndCharging,
                               "O UPS está atuando pela rede elétrica e a bateria está em 99% e carregando."},
                          Case{99.5, UpsPowerStatus::connectedAndFullyRecharged,
                               "O UPS está atuando pela rede elétrica e a bateria está 100% carregada."}}) {
        charge->estimate = c.estimate;
        ASSERT_TRUE(nextReading());
        ASSERT_TRUE(waitUntil([&] { return indicator->status() == c.status; })) << c.estimate;
        EXPECT_EQ(indicator->tooltipMessage(), QString::fromUtf8(c.message));
        // The pulse steps down from full with its first frames.
        if (c.status == UpsPowerStatus::connectedAndCharging)
            EXPECT_TRUE(waitUntil([&] { return indicator->iconOpacity() < 1.0; })) << c.estimate;
        else
            EXPECT_EQ(indicator->iconOpacity(), 1.0);
    }

    // The failure bit wins over a mains failure; no tooltip then.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(simulator.set(QStringLiteral("bit 4 1")));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::failure; }));
    EXPECT_TRUE(indicator->tooltipTitle().isEmpty());

    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::disconnected; }));
    EXPECT_EQ(indicator->tooltipTitle(), QStringLiteral("UPS não conectado"));
    EXPECT_EQ(indicator->tooltipMessage(), QStringLiteral("Sem dados da alimentação do UPS, conecte-o ao software."));

    // Back: the link counts as up with its first recognised reading, which the
    // indicator shows.
    ASSERT_TRUE(simulator.replug());
    ASSERT_TRUE(waitUntil([&] { return services.connection->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::failure; }));
}

TEST_F(StatusWidgetsTest, BeeperButtonSendsOneToggleAndFollowsTheBeeperBit)
{
    ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 0"))); // beeper on
    KitHost host;
    auto *beep = host.add(new BeepButton(services));
    EXPECT_TRUE(beep->isShowingControl());
    EXPECT_FALSE(beep->readingOff());
    EXPECT_FALSE(beep->isPressable());

    ASSERT_TRUE(waitUntil([&] { return beep->readingOff().has_value(); }));
    EXPECT_FALSE(*beep->readingOff());
    EXPECT_EQ(beep->tooltipTitle(), QStringLiteral("Bipe Ativado"));
    EXPECT_EQ(beep->tooltipMessage(), QStringLiteral("Clique no ícone para desativar o bipe."));
    ASSERT_TRUE(beep->isPressable());

    // Two quick clicks: the second finds the button waiting for a reading.
    QWidget *face = beep->tooltip()->child();
    QTest::mouseClick(face, Qt::LeftButton);
    EXPECT_TRUE(beep->isBeepDisabled());
    EXPECT_FALSE(beep->isPressable());
    QTest::mouseClick(face, Qt::LeftButton);
    beep->press();
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
    ASSERT_TRUE(waitUntil([&] { return beep->readingOff().value_or(false); }));
    EXPECT_EQ(beeperToggles(), 1);
    EXPECT_TRUE(beep->isPressable());
    EXPECT_EQ(beep->tooltipTitle(), QStringLiteral("Bipe Desativado"));
    EXPECT_EQ(beep->tooltipMessage(), QStringLiteral("Clique no ícone para ativar o bipe."));

    // The UPS's own state is what shows, whatever was pressed.
    ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 0")));
    ASSERT_TRUE(waitUntil([&] { return beep->readingOff() == false; }));
    EXPECT_FALSE(beep->isBeepDisabled());

    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return !beep->isShowingControl() && beep->sizeHint().isEmpty(); }));
    EXPECT_EQ(beeperToggles(), 1);
}

TEST_F(StatusWidgetsTest, WidgetsBuiltWithoutAUpsShowItAtOnce)
{
    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return !services.connection->isConnected(); }));
    KitHost host;
    auto *beep = host.add(new BeepButton(services));
    auto *indicator = host.add(new UpsPowerStatusCore(services));
    EXPECT_FALSE(beep->isShowingControl());
    EXPECT_TRUE(beep->sizeHint().isEmpty());
    EXPECT_EQ(indicator->status(), UpsPowerStatus::disconnected);
    beep->press();

    ASSERT_TRUE(simulator.replug());
    ASSERT_TRUE(waitUntil([&] { return beep->isShowingControl() && beep->readingOff().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::connectedAndFullyRecharged; }));
    EXPECT_EQ(beeperToggles(), 0);
}

// The pointer rests on the indicator while the UPS is away; when the UPS
// comes back the tooltip on screen says so, not what it said before.
TEST_F(StatusWidgetsTest, ATooltipOnScreenFollowsTheStateItDescribes)
{
    KitHost host;
    auto *indicator = host.add(new UpsPowerStatusCore(services));
    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::disconnected; }));
    QWidget *icon = indicator->tooltip()->child();
    ASSERT_TRUE(waitUntil([&] { return icon->isVisible() && !icon->rect().isEmpty(); }));
    QTest::mouseMove(host.window()->windowHandle(), icon->mapTo(host.window(), icon->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return indicator->tooltip()->tooltip() != nullptr; }));
    EXPECT_EQ(indicator->tooltip()->tooltip()->title(), QStringLiteral("UPS não conectado"));

    ASSERT_TRUE(simulator.replug());
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::connectedAndFullyRecharged; }, 20s));
    TooltipBox *box = indicator->tooltip()->tooltip();
    ASSERT_NE(box, nullptr) << "the pointer still rests on the icon";
    EXPECT_EQ(box->title(), QStringLiteral("Fonte de Energia"));
    EXPECT_EQ(box->message(), QStringLiteral("O UPS está atuando pela rede elétrica e a bateria está 100% carregada."));
    EXPECT_TRUE(box->isVisible());
    // Drawn on the default background, no longer the danger colour.
    EXPECT_EQ(pixelAt(box, QPoint(8, box->height() / 2)).rgba(), 0xFF444444u);
}

// A window in the tray draws nothing: on battery the pulse draws no frame
// while the window is hidden, and pulses again once it is shown.
TEST_F(StatusWidgetsTest, ThePulseDrawsNoFrameWhileTheWindowIsHidden)
{
    KitHost host;
    auto *indicator = host.add(new UpsPowerStatusCore(services));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::batteryMode; }));
    EXPECT_TRUE(indicator->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return indicator->pulseFrames() >= 3; }));

    host.window()->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(indicator->isAnimating());
    const int frames = indicator->pulseFrames();
    // Readings on battery go on meanwhile.
    ASSERT_TRUE(nextReading());
    ASSERT_TRUE(nextReading());
    EXPECT_EQ(indicator->status(), UpsPowerStatus::batteryMode);
    EXPECT_EQ(indicator->pulseFrames(), frames);

    host.window()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_TRUE(waitUntil([&] { return indicator->pulseFrames() > frames + 2; }));

    // Back on the mains, fully charged: nothing moves.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::connectedAndFullyRecharged; }));
    EXPECT_FALSE(indicator->isAnimating());
}

// The loading sweep of a placeholder waits while the window is hidden too.
TEST_F(StatusWidgetsTest, TheLoadingSweepRunsOnlyWhileShown)
{
    // Connected, with no reading to come: loading for as long as it stands.
    StatusWidgetServices waiting = services;
    waiting.status = nullptr;
    KitHost host;
    auto *indicator = host.add(new UpsPowerStatusCore(waiting));
    ASSERT_EQ(indicator->status(), UpsPowerStatus::loading);
    EXPECT_TRUE(indicator->isAnimating());
    host.window()->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(indicator->isAnimating());
    host.window()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(indicator->isAnimating());
}

// The pulse paints its box over a copy of what lies beneath; under a
// dialog's barrier that copy would be darkened twice. Beside the icon and in
// its box's empty corner the barrier must look the same.
TEST_F(StatusWidgetsTest, UnderABarrierThePulseLooksLikeWhatIsAroundIt)
{
    KitHost host(1280, false); // light: the barrier darkens it well

    auto *indicator = host.add(new UpsPowerStatusCore(services));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::batteryMode; }));
    auto *barrier = new QWidget(host.window());
    barrier->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 128);"));
    barrier->setAttribute(Qt::WA_StyledBackground);
    barrier->setGeometry(host.window()->rect());
    barrier->show();
    barrier->raise();
    const int frames = indicator->pulseFrames();
    ASSERT_TRUE(waitUntil([&] { return indicator->pulseFrames() > frames + 3; }));
    const QImage shot = host.window()->grab().toImage();
    const QPoint corner = indicator->mapTo(host.window(), QPoint(0, 0));
    const QColor inBox = shot.pixelColor(corner + QPoint(1, 1));
    const QColor beside = shot.pixelColor(corner + QPoint(-4, 1));
    EXPECT_LE(std::abs(inBox.lightness() - beside.lightness()), 2)
        << inBox.name().toStdString() << " in the box, " << beside.name().toStdString() << " beside it";
}

namespace {

// What the X server shows in `rect` of the window (not what Qt would paint).
QImage onScreen(QWidget *window, const QRect &rect)
{
    return window->screen()
        ->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// One frame as the X server shows it in `box` and as Qt paints it, taken a
// little into a step of the pulse (the server copies each step at its time);
// none when the next step came between the two grabs. A failure when no
// frame comes at all.
struct FramePair {
    QImage server;
    QImage painted;
    qreal opacity = 1.0;
};
std::optional<FramePair> nextFrame(QWidget *window, UpsPowerStatusCore *indicator, const QRect &box)
{
    const int shown = indicator->serverFramesShown();
    if (!waitUntil([&] { return indicator->serverFramesShown() > shown; })) {
        ADD_FAILURE() << "the server shows no frame";
        return std::nullopt;
    }
    QTest::qWait(40);
    const int at = indicator->serverFramesShown();
    FramePair pair{onScreen(window, box), {}, indicator->iconOpacity()};
    pair.painted = window->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    if (indicator->serverFramesShown() != at)
        return std::nullopt;
    return pair;
}

bool onAnXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

// On an X server the pulse's frames are kept there and copied into the
// window without a repaint: each frame the server shows must be the one Qt
// would paint at that step, and the steps must differ on screen. Runs under
// the X server of PowerStatusOnAnXServer.TheServerCasesPass.
TEST_F(StatusWidgetsTest, OnAnXServerEachPulseFrameShownIsTheOneQtWouldPaint)
{
    if (!onAnXServer())
        GTEST_SKIP() << "needs an X server (run by PowerStatusOnAnXServer)";
    for (const bool dark : {true, false}) {
        KitHost host(1280, dark);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
        auto *indicator = host.add(new UpsPowerStatusCore(services));
        ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
        ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::batteryMode; }));
        const QRect box(indicator->mapTo(host.window(), QPoint(0, 0)), indicator->size());

        QImage brightest, faintest;
        int compared = 0;
        for (int sample = 0; sample < 40 && (brightest.isNull() || faintest.isNull()) && !HasFailure();
             ++sample) {
            const std::optional<FramePair> frame = nextFrame(host.window(), indicator, box);
            if (!frame)
                continue;
            ++compared;
            EXPECT_LE(largestDifference(frame->server, frame->painted), 3) << "opacity " << frame->opacity;
            if (frame->opacity > 0.95)
                brightest = frame->server;
            if (frame->opacity < 0.45)
                faintest = frame->server;
        }
        EXPECT_GT(compared, 0);
        ASSERT_FALSE(brightest.isNull());
        ASSERT_FALSE(faintest.isNull());
        EXPECT_GT(largestDifference(brightest, faintest), 40) << "the pulse shows on screen";
        ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
        ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::connectedAndFullyRecharged; }));
        // Back on the mains Qt paints the still icon over the last frame.
        EXPECT_TRUE(waitUntil([&] {
            return largestDifference(onScreen(host.window(), box),
                                     host.window()->grab(box).toImage().convertToFormat(QImage::Format_RGB32)) <= 3;
        }));
    }
}

// The frames go on in the X server while the event loop sleeps (the pulse's
// timer is held), stop while the window is hidden and come back with it, a
// repaint of the window elsewhere leaves them playing, and after a resize
// they show where the icon is.
TEST_F(StatusWidgetsTest, OnAnXServerTheFramesGoOnWithoutTheEventLoopAndStopWhileHidden)
{
    if (!onAnXServer())
        GTEST_SKIP() << "needs an X server (run by PowerStatusOnAnXServer)";
    KitHost host(1280, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
    auto *indicator = host.add(new UpsPowerStatusCore(services));
    auto *elsewhere = new QLabel(QStringLiteral("0"), host.window());
    elsewhere->move(host.window()->width() - 80, host.window()->height() - 40);
    elsewhere->show();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(waitUntil([&] { return indicator->serverFramesShown() > 2; }));

    const int ticks = indicator->pulseFrames();
    const int shown = indicator->serverFramesShown();
    for (int i = 1; i <= 4; ++i) {
        elsewhere->setText(QString::number(i));
        QTest::qWait(300);
    }
    // Four frames a second over 1.2 s; a tick or two of the timer while a
    // repaint was looked at is allowed.
    EXPECT_GE(indicator->serverFramesShown(), shown + 3);
    EXPECT_LE(indicator->pulseFrames(), ticks + 2);

    host.window()->hide();
    QCoreApplication::processEvents();
    const int hidden = indicator->serverFramesShown();
    QTest::qWait(600);
    EXPECT_EQ(indicator->serverFramesShown(), hidden) << "no frame into a hidden window";
    EXPECT_FALSE(indicator->isAnimating());

    host.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
    EXPECT_TRUE(waitUntil([&] { return indicator->serverFramesShown() > hidden + 3; }));

    // Moved by a resize of the window, the frames show where the icon is.
    const QPoint before = indicator->mapTo(host.window(), QPoint(0, 0));
    host.setWidth(800);
    ASSERT_TRUE(waitUntil([&] { return indicator->mapTo(host.window(), QPoint(0, 0)) != before; }));
    const QRect box(indicator->mapTo(host.window(), QPoint(0, 0)), indicator->size());
    int compared = 0;
    for (int sample = 0; sample < 30 && compared < 4 && !HasFailure(); ++sample) {
        const std::optional<FramePair> frame = nextFrame(host.window(), indicator, box);
        if (!frame)
            continue;
        ++compared;
        EXPECT_LE(largestDifference(frame->server, frame->painted), 3) << "opacity " << frame->opacity;
    }
    EXPECT_GT(compared, 0);
}

// The frames sent ahead reach a few seconds; with no reading to top them up
// (the UPS refusing its replies, the link not dropped yet) a timer does.
TEST_F(StatusWidgetsTest, OnAnXServerTheFramesGoOnWhileNoReadingComes)
{
    if (!onAnXServer())
        GTEST_SKIP() << "needs an X server (run by PowerStatusOnAnXServer)";
    KitHost host(1280, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
    auto *indicator = host.add(new UpsPowerStatusCore(services));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(waitUntil([&] { return indicator->serverFramesShown() > 2; }));
    ASSERT_TRUE(simulator.set(QStringLiteral("set load 1000")));
    const int shown = indicator->serverFramesShown();
    QTest::qWait(4500);
    EXPECT_EQ(indicator->status(), UpsPowerStatus::batteryMode);
    // 18 frames in 4.5 s; what a top-up at the last reading reached is 12.
    EXPECT_GE(indicator->serverFramesShown(), shown + 16);
}

// Under anything of the window stacked above the icon the server's frames
// (taken without it) would show the icon on top: there the pulse is painted
// through. A dialog's barrier over all of it, and a sliver over a piece of
// its edge that no corner or centre shows.
TEST_F(StatusWidgetsTest, OnAnXServerUnderAnythingAboveItThePulseIsPaintedThrough)
{
    if (!onAnXServer())
        GTEST_SKIP() << "needs an X server (run by PowerStatusOnAnXServer)";
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    for (const bool sliver : {false, true}) {
        KitHost host(1280, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
        auto *indicator = host.add(new UpsPowerStatusCore(services));
        ASSERT_TRUE(waitUntil([&] { return indicator->serverFramesShown() > 2; }));
        const QPoint corner = indicator->mapTo(host.window(), QPoint(0, 0));
        auto *above = new QWidget(host.window());
        above->setAttribute(Qt::WA_StyledBackground);
        if (sliver) {
            above->setStyleSheet(QStringLiteral("background: #ff0000;"));
            above->setGeometry(QRect(corner + QPoint(-3, indicator->height() / 2 - 2), QSize(5, 4)));
        } else {
            above->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 128);"));
            above->setGeometry(host.window()->rect());
        }
        above->show();
        above->raise();
        QCoreApplication::processEvents();
        const int shown = indicator->serverFramesShown();
        const int frames = indicator->pulseFrames();
        ASSERT_TRUE(waitUntil([&] { return indicator->pulseFrames() > frames + 3; }));
        EXPECT_EQ(indicator->serverFramesShown(), shown) << (sliver ? "sliver" : "barrier");
        if (sliver) {
            const QImage shot = onScreen(host.window(), QRect(corner + QPoint(0, indicator->height() / 2 - 1), QSize(1, 1)));
            EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));
        } else {
            const QImage shot = onScreen(host.window(), QRect(corner - QPoint(4, 0), QSize(6, 2)));
            EXPECT_LE(std::abs(shot.pixelColor(5, 1).lightness() - shot.pixelColor(0, 1).lightness()), 2);
        }
    }
}

// The cases above under an X server of their own (a virtual one).
TEST(PowerStatusOnAnXServer, TheServerCasesPass)
{
    expectPassUnderAVirtualXServer(
        {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=StatusWidgetsTest.OnAnXServer*")},
        QStringLiteral("[  PASSED  ] 4 tests"), std::chrono::seconds(100));
}
