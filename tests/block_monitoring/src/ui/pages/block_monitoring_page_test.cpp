/*
 * Tests the block diagram page on screen: the panel's texts and colours, the three blocks and the
 * four power lines, judged by the pixels drawn as well as by the widgets' properties. The first
 * fixture joins the real serial link, status poll and connection state to the simulator, with only
 * the charge estimate set by hand. The second runs the whole program, to check that a theme switch
 * reaches the labels at once and that the top bar's pulse keeps its pace. That timing test needs
 * an X server, so the last test starts this program again under a virtual one.
 */
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"

#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/ui/status_widgets/ups_power_status_core.h"
#include "app/core/ui/widgets/no_connection_core.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/components/blocks_component.h"
#include "block_monitoring/src/ui/components/status_list_component.h"
#include "block_monitoring/src/ui/widgets/animated_line.h"
#include "block_monitoring/src/ui/widgets/icon_widget.h"
#include "block_monitoring/src/ui/widgets/line_painter.h"
#include "block_monitoring/src/ui/widgets/status_loading_widget.h"
#include "block_monitoring/src/ui/widgets/status_widget.h"
#include "platform/cron/cron_scheduler.h"
#include "support/app_route_host.h"
#include "support/close_dialogs.h"
#include "support/contrast_check.h"
#include "support/diagram_pixels.h"
#include "support/fake_battery_charge_service.h"
#include "support/kit_host.h"
#include "support/pointer.h"
#include "support/simulator_process.h"
#include "support/virtual_x_server.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace BlockMonitoring;
using namespace DiagramPixels;

namespace {

// Pixels of `rect` of `image` close to `color`.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &color)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (sameColor(image.pixelColor(x, y), color))
                ++count;
        }
    }
    return count;
}

// The verdict on a whole line: grey if each sampled point has the disabled colour, swept if each
// has a shade of the moving sweep, and mixed if neither holds.
enum class Drawn { grey, swept, mixed };

// Lets GoogleTest print the verdict as a word in a failed comparison. It has to stand in the same
// namespace as Drawn to be found.
std::ostream &operator<<(std::ostream &out, Drawn drawn)
{
    return out << (drawn == Drawn::grey ? "grey" : drawn == Drawn::swept ? "swept" : "mixed");
}

// The block diagram over the real UPS link, status poll and connection
// state, against the simulator; the charge estimate is set by the test.
class BlockMonitoringPageTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        ups = std::make_shared<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
        // The link has to be up before the services are built on it, so the tests start from an
        // open port.
        ASSERT_TRUE(waitUntil([&] { return ups->isConnected(); })) << "the simulator was not found";
        connection = std::make_shared<GetConnectionStateServiceImpl>(*ups);
        // The status service gets plain pointers and owns neither the link nor the scheduler. Both
        // are declared before it in the fixture and are therefore destroyed after it.
        status = std::make_shared<GetStatusServiceImpl>(ups.get(), &scheduler);
        // An estimate is set from the start, because without one the page would stay in its
        // loading look.
        charge->estimate = 100;
        bloc = std::make_shared<BlockMonitoringBloc>(connection, status, charge);
        page = host.add(new BlockMonitoringPage(bloc));
    }

    void TearDown() override
    {
        // The bloc stops listening before the status service it listens to is closed, and both end
        // while the simulator is still running.
        bloc->close();
        status->close();
        UpsSimulatorFixture::TearDown();
    }

    QStringList texts() const
    {
        QStringList list;
        for (StatusWidget *row : page->statusList()->rows())
            list << row->model().valueText();
        return list;
    }

    bool shows(const QStringList &expected)
    {
        // Polls, because a changed control reaches the page only with a later status reading.
        return waitUntil([&] { return texts() == expected; });
    }

    // How line `index` is drawn where no block stands over it.
    Drawn lineDrawn(int index, const QColor &lineColor) const
    {
        BlocksComponent *blocks = page->blocks();
        const QImage image = blocks->grab().toImage();
        QList<QRect> covered;
        // Each block's rectangle is put into the diagram's coordinates and widened by 3 pixels, so
        // that its soft edge is not sampled as part of a line.
        for (IconWidget *block : {blocks->stabilizer(), blocks->battery(), blocks->inverter()})
            covered << QRect(block->mapTo(blocks, QPoint(0, 0)), block->size()).adjusted(-3, -3, 3, 3);
        const QPolygonF line = LinePainter::polylines(widthTierOf(blocks))[index];
        // Samples points along the line, shifted by the diagram's origin and leaving out those
        // under a block, where the line cannot be seen.
        const QList<QPoint> points = samplesOf(line, blocks->origin(), [&](QPoint p) {
            return std::any_of(covered.begin(), covered.end(), [&](const QRect &r) { return r.contains(p); });
        });
        // Without points the comparison below would be 0 == 0 and report grey for a line that was
        // never looked at.
        EXPECT_GE(points.size(), 3) << "line " << index;
        const QColor grey = DesignSystem::of(blocks).disabled;
        // Grey is tried first, so a sweep caught while its shades equal the disabled grey reads as
        // grey. A caller passing such a colour has to ask again over time.
        if (countWhere(image, points, [&](QColor c) { return sameColor(c, grey); }) == points.size())
            return Drawn::grey;
        if (countWhere(image, points, [&](QColor c) { return isSweepOf(c, lineColor); }) == points.size())
            return Drawn::swept;
        return Drawn::mixed;
    }

    KitHost host{1280, true};
    CronScheduler scheduler;
    std::shared_ptr<UpsSerialServiceImpl> ups;
    std::shared_ptr<GetConnectionStateServiceImpl> connection;
    std::shared_ptr<GetStatusServiceImpl> status;
    std::shared_ptr<FakeBatteryChargeService> charge = std::make_shared<FakeBatteryChargeService>();
    std::shared_ptr<BlockMonitoringBloc> bloc;
    BlockMonitoringPage *page = nullptr;
};

} // namespace

TEST_F(BlockMonitoringPageTest, EachReadingColoursThePanelTheBlocksAndTheLines)
{
    struct Case
    {
        const char *name;
        QStringList controls;
        double charge;
        QStringList texts;
        QList<Severity> grades;
        bool onBattery;
        Severity batteryGrade;
    };
    using S = Severity;
    // The cases build on one another: each sends only the controls that change, so their order
    // matters. Texts and grades follow the panel's rows: input voltage, frequency, output voltage,
    // power, temperature, battery charge.
    const Case cases[] = {
        {"on mains",
         {"set input 220.0", "set output 220.0", "set load 030", "set frequency 60.0", "set temperature 30.0",
          "set bits 00000000"},
         100,
         {"220 V", "60 Hz", "220 V", "30%", "30 °C", "100%"},
         {S::none, S::none, S::none, S::none, S::none, S::none},
         false,
         S::none},
        {"a battery test on mains, warm, high load",
         {"set load 075", "set temperature 80.0", "set bits 00000100"},
         100,
         {"220 V", "60 Hz", "220 V", "75%", "80 °C", "100%"},
         {S::none, S::none, S::none, S::alert, S::alert, S::none},
         true,
         S::none},
        {"0 V input without bits",
         {"set load 030", "set temperature 30.0", "set bits 00000000", "set input 0.0"},
         100,
         {"0 V", "0 Hz", "220 V", "30%", "30 °C", "100%"},
         {S::none, S::alert, S::none, S::none, S::none, S::none},
         true,
         S::none},
        {"mains failure at 15 %",
         {"set input 220.0", "mains fail"},
         15,
         {"0 V", "0 Hz", "220 V", "30%", "30 °C", "15%"},
         {S::danger, S::danger, S::none, S::none, S::none, S::danger},
         true,
         S::danger},
        {"15 % on mains",
         {"mains return"},
         15,
         {"220 V", "60 Hz", "220 V", "30%", "30 °C", "15%"},
         {S::none, S::none, S::none, S::none, S::none, S::none},
         false,
         S::none},
    };
    const AppDesign &design = AppDesign::dark();
    // An ungraded value is drawn in the primary colour; only alert and danger have colours of
    // their own.
    auto gradeColor = [&](Severity s) {
        return s == S::alert ? design.alert : s == S::danger ? design.danger : design.primary;
    };
    for (const Case &c : cases) {
        for (const QString &line : c.controls)
            ASSERT_TRUE(simulator.set(line)) << line.toStdString();
        charge->estimate = c.charge;
        ASSERT_TRUE(shows(c.texts)) << c.name << ": " << texts().join('|').toStdString();
        // The texts alone do not prove that the last control has arrived. In the battery test the
        // bits are sent after load and temperature, so a reading taken in between has the right
        // texts but still the old power source.
        ASSERT_TRUE(waitUntil([&] {
            const auto *connected = bloc->stateAs<ConnectedState>();
            return connected && connected->model.onBattery() == c.onBattery;
        })) << c.name;
        QCoreApplication::processEvents();

        // The panel: every value and icon in its grade's colour.
        const QList<StatusWidget *> rows = page->statusList()->rows();
        ASSERT_EQ(rows.size(), 6) << c.name;
        for (int i = 0; i < rows.size(); ++i) {
            StatusWidget *row = rows.at(i);
            const QColor expected = gradeColor(c.grades.at(i));
            EXPECT_EQ(row->model().severity, c.grades.at(i)) << c.name << ", row " << i;
            const QImage image = row->grab().toImage();
            // More than ten matching pixels are enough to prove the colour: thin strokes are
            // mostly soft edges, so few pixels have the pure shade.
            EXPECT_GT(pixelsNear(image, row->valueRect().toAlignedRect(), expected), 10) << c.name << ", row " << i;
            EXPECT_GT(pixelsNear(image, row->iconRect().toAlignedRect(), expected), 10) << c.name << ", row " << i;
            // The label keeps the plain text colour whatever the row's grade.
            EXPECT_GT(pixelsNear(image, row->labelRect().toAlignedRect(), design.text), 10) << c.name << ", row " << i;
        }

        // The blocks: which is active, the tiles and the drawings' tints.
        BlocksComponent *blocks = page->blocks();
        struct Block
        {
            IconWidget *widget;
            bool active;
            QColor tile;
            QColor tint;
        };
        // The battery's drawing is the one tint that follows a grade; unless the grade is danger
        // it has a fixed colour of its own and not one of the design's.
        const QColor batteryTint = c.batteryGrade == S::danger ? design.dangerDark : QColor(0xFF045035);
        // The stabiliser and the inverter are active by turns, depending on the source, while the
        // battery is active in both cases and takes its tile colour from the charge's grade.
        const Block expected[] = {
            {blocks->stabilizer(), !c.onBattery, !c.onBattery ? design.primary : design.iconBackground,
             !c.onBattery ? design.primaryDark : design.disabled},
            {blocks->battery(), true, gradeColor(c.batteryGrade), batteryTint},
            {blocks->inverter(), c.onBattery, c.onBattery ? design.primary : design.iconBackground,
             c.onBattery ? design.primaryDark : design.disabled},
        };
        for (const Block &b : expected) {
            const std::string name = c.name + std::string(", ") + b.widget->props().label.toStdString();
            EXPECT_EQ(b.widget->props().active, b.active) << name;
            EXPECT_EQ(b.widget->tileColor(), b.tile) << name;
            EXPECT_EQ(b.widget->iconTint(), b.tint) << name;
            EXPECT_EQ(b.widget->labelColor(), b.active ? design.text : design.disabled) << name;
            const QImage image = b.widget->grab().toImage();
            const QRectF tile = b.widget->tileRect();
            // Looks 4 pixels in from the tile's left edge at half its height, where the tile's own
            // colour shows beside the drawing.
            EXPECT_TRUE(sameColor(image.pixelColor(QPointF(tile.left() + 4, tile.center().y()).toPoint()), b.tile))
                << name;
            EXPECT_GT(pixelsNear(image, tile.toAlignedRect(), b.tint), 50) << name;
        }

        // The lines: power flows from the mains through the stabiliser, or
        // from the battery through the inverter; the output always.
        const Drawn mainsSide = c.onBattery ? Drawn::grey : Drawn::swept;
        const Drawn batterySide = c.onBattery ? Drawn::swept : Drawn::grey;
        EXPECT_EQ(lineDrawn(0, design.primary), mainsSide) << c.name;
        EXPECT_EQ(lineDrawn(1, design.primary), Drawn::swept) << c.name;
        EXPECT_EQ(lineDrawn(2, design.primary), batterySide) << c.name;
        EXPECT_EQ(lineDrawn(3, design.primary), mainsSide) << c.name;
    }
}

TEST_F(BlockMonitoringPageTest, WithoutAnEstimateEverythingIsLoadingAndAllLinesSweepInTheDividerColour)
{
    // The page has to be connected first; otherwise the loading state awaited below could be the
    // one from the start and not the result of losing the estimate.
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<ConnectedState>(); }));
    charge->estimate.reset();
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<LoadingState>(); }));
    QCoreApplication::processEvents();

    const QList<QWidget *> items = page->statusList()->items();
    ASSERT_EQ(items.size(), 6);
    // A null cast would mean that a row with a real or outdated value is still standing where a
    // placeholder belongs.
    for (QWidget *item : items)
        EXPECT_NE(qobject_cast<StatusLoadingWidget *>(item), nullptr);

    const AppDesign &design = AppDesign::dark();
    BlocksComponent *blocks = page->blocks();
    for (IconWidget *block : {blocks->stabilizer(), blocks->battery(), blocks->inverter()}) {
        EXPECT_TRUE(block->props().loading);
        EXPECT_EQ(block->labelColor(), design.divider);
        EXPECT_EQ(block->tileColor(), design.iconBackground);
        EXPECT_TRUE(block->isSweeping());
    }
    EXPECT_EQ(blocks->line()->lineColor(), design.divider);
    // In the dark theme the divider colour at the sweep's dim end is the
    // disabled grey itself: a line shows it sweeps once the band crosses it.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(waitUntil([&] { return lineDrawn(i, design.divider) == Drawn::swept; }, std::chrono::seconds(5))) << "line " << i;

    // The estimate comes back with the next reading.
    charge->estimate = 80;
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<ConnectedState>(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(blocks->battery()->isSweeping());
    // value(5) gives an empty string if the sixth row is missing, so a short list fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(texts().value(5), "80%");
}

TEST_F(BlockMonitoringPageTest, UnpluggingShowsTheNoConnectionViewWithItsHeaderCard)
{
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<ConnectedState>(); }));
    EXPECT_FALSE(page->showsNoConnection());
    EXPECT_TRUE(page->blocks()->line()->isRunning());

    ASSERT_TRUE(simulator.unplug());
    // The wait is long because the loss has to be noticed by the real serial link and not
    // signalled by the test.
    ASSERT_TRUE(waitUntil([&] { return page->showsNoConnection(); }, std::chrono::seconds(60)));
    NoConnectionCore *view = page->noConnection();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->showHeader());
    QStringList shown;
    for (QLabel *label : view->findChildren<QLabel *>()) {
        // findChildren also returns hidden labels, so only visible ones are collected; the texts
        // checked below must really be on screen.
        if (label->isVisible())
            shown << label->text();
    }
    EXPECT_TRUE(shown.contains("Status do UPS"));
    EXPECT_TRUE(shown.contains("Nenhum dado foi encontrado devido problema de conexão!"));
    EXPECT_TRUE(shown.contains("UPS não conectado"));
    EXPECT_TRUE(page->statusList()->items().isEmpty());
    EXPECT_FALSE(page->blocks()->line()->isRunning()) << "the diagram is not on screen";

    // Plugging in again has to bring back the rows and the moving lines on the same page, without
    // the route being opened anew.
    ASSERT_TRUE(simulator.replug());
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<ConnectedState>(); }, std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->showsNoConnection());
    EXPECT_TRUE(page->blocks()->line()->isRunning());
    EXPECT_EQ(page->statusList()->rows().size(), 6);
}

TEST_F(BlockMonitoringPageTest, TheWindowsWidthClassSetsTheDiagramsCoordinates)
{
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<ConnectedState>(); }));
    const AppDesign &design = AppDesign::dark();
    for (int width : {1023, 1024, 1920}) {
        host.setWidth(width);
        QCoreApplication::processEvents();
        BlocksComponent *blocks = page->blocks();
        EXPECT_EQ(widthTierOf(blocks), widthTierFor(width));
        // The panel is 270, 325 or 405 wide, whichever byTier picks for the window's width. 1023
        // and 1024 are neighbours, so an error of one pixel in a limit between them would show.
        EXPECT_EQ(page->statusList()->width(), byTier(widthTierFor(width), 270, 325, 405)) << width;
        EXPECT_EQ(lineDrawn(0, design.primary), Drawn::swept) << width;
        EXPECT_EQ(lineDrawn(2, design.primary), Drawn::grey) << width;
        // Every line lies inside the diagram's area.
        const QRectF lines = LinePainter::bounds(widthTierFor(width)).translated(blocks->origin());
        EXPECT_TRUE(QRectF(blocks->rect()).contains(lines)) << width;
    }
}

namespace {

// The looks `box` of `window` takes on screen (what the X server shows)
// over `spanMs`, in order, each change once; a look is the index of the
// first picture alike (within a shade) seen before.
std::vector<int> looksOnScreen(QWidget *window, const QRect &box, int spanMs)
{
    std::vector<QImage> seen;
    std::vector<int> looks;
    QElapsedTimer span;
    span.start();
    while (span.elapsed() < spanMs) {
        // Reads the window back from the screen, since a grab of the widget would paint it afresh
        // and hide a frame that was never shown. One fixed pixel format keeps the comparison of
        // shots simple.
        const QImage shot = window->screen()
                                ->grabWindow(window->winId(), box.x(), box.y(), box.width(), box.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const auto alike = [&](const QImage &other) {
            if (other.size() != shot.size())
                return false;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb a = shot.pixel(x, y), b = other.pixel(x, y);
                    // Up to 3 of 255 per channel still counts as the same look, so tiny
                    // differences in blending do not pass for a step of the pulse.
                    if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3
                        || std::abs(qBlue(a) - qBlue(b)) > 3)
                        return false;
                }
            }
            return true;
        };
        const auto found = std::find_if(seen.begin(), seen.end(), alike);
        // If nothing alike is found, the distance to end() is the index the new picture is about
        // to get. It has to be taken before push_back, which may invalidate the iterator.
        const int look = int(found - seen.begin());
        if (found == seen.end())
            seen.push_back(shot);
        // Only changes are kept: shots alike in the order A A B B A C give 0 1 0 2.
        if (looks.empty() || looks.back() != look)
            looks.push_back(look);
        // Ten milliseconds between shots is short against the pulse's quarter-second steps, and
        // qWait keeps the event loop running so that the animations go on meanwhile.
        QTest::qWait(10);
    }
    return looks;
}

int mostCommon(const std::vector<int> &values)
{
    std::map<int, int> counts;
    for (int v : values)
        ++counts[v];
    // The values must not be empty, as the result of max_element is read directly. On a tie the
    // smallest value wins, because the map is ordered and the first maximum is returned.
    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

std::string describeLooks(const std::vector<int> &looks)
{
    std::string text;
    for (int look : looks)
        text += std::to_string(look) + " ";
    return text;
}

// The whole program in its window on the block diagram, against the
// simulator: "Contraste" is pressed where the pointer would.
class BlockDiagramThemeTest : public AppRouteHost
{
protected:
    QStringList presentedTutorials() const override
    {
        return {QStringLiteral("/"), QStringLiteral("/block_monitoring/")};
    }

    void pressContraste()
    {
        // The mains' notices stand over the page: closed as a user would.
        closeDialogs(DialogHost::of(router->currentPage()));
        // A dialog left open would stand between the pointer and the button, so the click must not
        // happen until the dialogs are gone.
        ASSERT_TRUE(dialogsGone());
        // The theme is read before the click, so the wait can tell that it has flipped, whichever
        // theme was on.
        const bool wasDark = widget->themeBloc()->showsDark();
        pointerClick(router->currentPage()->findChild<QWidget *>(QStringLiteral("appBarButton:Contraste")));
        ASSERT_TRUE(waitUntil([&] { return widget->themeBloc()->showsDark() != wasDark; }));
        pumpEvents(std::chrono::milliseconds(500)); // past the 200 ms transition
    }

    // What a block's label is drawn in, as the window shows it: what the
    // screen holds, not a fresh rendering.
    contrast_check::Reading label(IconWidget *block)
    {
        const QImage shot =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // Widget positions are in logical pixels and the screenshot is in device pixels; on a
        // scaled screen the area has to be multiplied by this ratio to meet the label.
        const qreal ratio = window->devicePixelRatioF();
        // Covers the strip from the block's top to 8 pixels above its tile, which holds the label
        // and leaves out the tile's colours.
        const QRect area(block->mapTo(window.get(), QPoint()), QSize(block->width(), int(block->tileRect().top()) - 8));
        return contrast_check::read(shot, QRegion(QRect(area.topLeft() * ratio, area.size() * ratio)));
    }
};

} // namespace

// The blocks' labels take the new theme at once, in both directions, at
// every width, on the mains and on battery.
TEST_F(BlockDiagramThemeTest, TheBlocksLabelsFollowContrasteAtOnce)
{
    auto *page = go<BlockMonitoringPage>(QStringLiteral("/block_monitoring/"));
    ASSERT_NE(page, nullptr);
    BlocksComponent *blocks = page->blocks();
    for (bool onBattery : {false, true}) {
        ASSERT_TRUE(simulator.set(onBattery ? QStringLiteral("mains fail") : QStringLiteral("mains return")));
        // Both conditions are needed: on mains the inverter is inactive while the page is still
        // loading, so the battery block must also have left its loading look.
        ASSERT_TRUE(waitUntil([&] { return blocks->inverter()->props().active == onBattery && !blocks->battery()->props().loading; }, std::chrono::seconds(15)));
        for (int width : {800, 1280, 1920}) {
            window->resize(width, width >= 1920 ? 1080 : 800);
            pumpEvents(std::chrono::milliseconds(300));
            // Two presses cover both directions of the switch and leave each width with the theme
            // it began with.
            for (int press = 0; press < 2; ++press) {
                pressContraste();
                const bool dark = widget->themeBloc()->showsDark();
                SCOPED_TRACE(QStringLiteral("%1 on %2, %3").arg(width).arg(onBattery ? "battery" : "mains", dark ? "dark" : "light").toStdString());
                const AppDesign &design = dark ? AppDesign::dark() : AppDesign::light();
                IconWidget *active = onBattery ? blocks->inverter() : blocks->stabilizer();
                // Only the battery and the block in use are read: an inactive block's label is
                // drawn in the disabled colour and could not match the text colour.
                for (IconWidget *block : {blocks->battery(), active}) {
                    const contrast_check::Reading drawn = label(block);
                    // The theme's text colour, give or take the text's soft edge.
                    EXPECT_LT(contrast_check::contrast(drawn.commonInk, design.text.rgba()), 1.5)
                        << block->props().label.toStdString() << " in " << QColor(drawn.commonInk).name().toStdString();
                    // The label must also stand out from its background. Without this, ink of the
                    // right colour on a background left over from the old theme would pass.
                    EXPECT_GE(drawn.ratio, 3.0) << block->props().label.toStdString();
                }
            }
        }
    }
}

// On the block diagram the power lines sweep fifteen frames a second; the
// power-status pulse in the top bar beside them must still take every one
// of its four steps a second (full, 70 %, 40 %, 70 %), as on every other
// page: the lines' repaints never make it hold a level or skip a step.
// Entered from the drawer, at each width, both themes. Runs under the X
// server of BlockDiagramOnAnXServer.TheServerCasesPass.
TEST_F(BlockDiagramThemeTest, OnAnXServerThePulseKeepsItsStepsWhileTheLinesSweep)
{
    // The screen is read back from the X server, and the pulse frames counted below are the
    // server's; another platform could prove nothing here.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run by BlockDiagramOnAnXServer)";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(enterFromDrawer(QStringLiteral("Monitor"), QStringLiteral("/block_monitoring/")));
    auto *page = router->currentPage()->findChild<BlockMonitoringPage *>();
    ASSERT_NE(page, nullptr);
    // A mains failure puts the indicator into battery mode, whose pulse is measured here. The
    // inverter is awaited too, so that the diagram has taken in the same failure.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    auto *indicator = rootPage()->findChild<UpsPowerStatusCore *>();
    ASSERT_NE(indicator, nullptr);
    ASSERT_TRUE(waitUntil([&] { return indicator->status() == UpsPowerStatus::batteryMode; }, std::chrono::seconds(15)));
    ASSERT_TRUE(waitUntil([&] { return page->blocks()->inverter()->props().active; }, std::chrono::seconds(15)));
    // The mains failure's notice, closed once it has come.
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }, std::chrono::seconds(15)));
    closeDialogs(DialogHost::of(router->currentPage()));
    for (int width : {800, 1280, 1920}) {
        window->resize(width, width >= 1920 ? 1080 : width >= 1280 ? 800 : 600);
        ASSERT_TRUE(waitUntil([&] { return window->width() == width; }));
        pumpEvents(std::chrono::milliseconds(300));
        for (int press = 0; press < 2; ++press) {
            pressContraste(); // closes the mains' notices first
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(width).arg(widget->themeBloc()->showsDark() ? "dark" : "light").toStdString());
            ASSERT_TRUE(page->blocks()->findChild<AnimatedLine *>()->isRunning()) << "the lines sweep";
            // Back to the server's frames once the new look has settled.
            const int before = indicator->serverFramesShown();
            // Waits until the counter has risen by more than two, so that measuring starts with
            // the pulse already running on the server's frames again.
            ASSERT_TRUE(waitUntil([&] { return indicator->serverFramesShown() > before + 2; }));
            // What the screen shows in the icon's box for three seconds
            // (twelve steps), each change of look once.
            const QRect box(indicator->mapTo(window.get(), QPoint(0, 0)), indicator->size());
            const std::vector<int> looks = looksOnScreen(window.get(), box, 3000);
            // The first look is where the measuring starts and not a step. Four steps a second
            // over three seconds make twelve; one more or less is allowed, as the span may begin
            // and end anywhere in a step.
            const int steps = int(looks.size()) - 1;
            EXPECT_GE(steps, 11) << "a level held or steps skipped: " << describeLooks(looks);
            EXPECT_LE(steps, 13) << "stray frames: " << describeLooks(looks);
            // Every other look is the 70 % one, and between two of them the
            // pulse goes to full and to 40 % by turns: no step skipped.
            const int middle = mostCommon(looks);
            const bool startsOnMiddle = looks.front() == middle;
            int broken = -1;
            for (size_t i = 0; i < looks.size() && broken < 0; ++i) {
                const bool middleDue = (i % 2 == 0) == startsOnMiddle;
                // Compares each look with its place in the rhythm. With 1 as the middle look, 0 1
                // 2 1 0 passes, while 0 1 0 1 breaks at index 2: the look there equals the one two
                // places before, so the pulse never reached its other end.
                if ((looks[i] == middle) != middleDue || (i >= 2 && !middleDue && looks[i] == looks[i - 2]))
                    broken = int(i);
            }
            EXPECT_EQ(broken, -1) << "looks " << describeLooks(looks);
        }
    }
}

// The cases above under an X server of their own (a virtual one).
TEST(BlockDiagramOnAnXServer, TheServerCasesPass)
{
    // The filter needs the test's own name to begin with OnAnXServer. This test has those words
    // only in its suite name, so the second run does not start itself again. A skipped test is not
    // counted as passed, and a further test with such a name would need the expected count raised.
    expectPassUnderAVirtualXServer({QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=*.OnAnXServer*")},
                                   QStringLiteral("[  PASSED  ] 1 test"), std::chrono::seconds(240));
}
