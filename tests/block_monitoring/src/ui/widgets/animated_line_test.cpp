/*
 * Renders the animated lines off live widgets and checks them pixel by pixel, after first testing
 * the gradient arithmetic on its own. Rendering tests stop the timeline and set its time by hand,
 * so a picture depends on the chosen millisecond and not on how fast the machine runs. Sample
 * points come from the same polylines the painter uses, shifted by the widget's origin, and are
 * split into a grey line and a swept one according to the power source. The last test compares
 * successive pictures with the region the widget would repaint, which ties painting to partial
 * updates.
 */
#include "block_monitoring/src/ui/widgets/animated_line.h"

#include "block_monitoring/src/interactor/states/block_monitoring_state.h"
#include "block_monitoring/src/ui/components/blocks_component.h"
#include "block_monitoring/src/ui/widgets/icon_widget.h"
#include "block_monitoring/src/ui/widgets/line_painter.h"
#include "block_monitoring/src/ui/widgets/sweep_timeline.h"
#include "support/diagram_pixels.h"
#include "support/kit_host.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace DiagramPixels;

namespace {

// The lines alone on a page, their origin 20 px below its top centre.
struct LineOnPage
{
    explicit LineOnPage(int windowWidth, AnimatedLine::Props props, bool dark = true) : host(windowWidth, dark, 500)
    {
        // The order matters: the events must run first so that the layout has given the line its
        // width, because the origin is computed from half of that width.
        line = host.add(new AnimatedLine(props));
        line->setMinimumHeight(420);
        QCoreApplication::processEvents();
        line->setOrigin(QPointF(line->width() / 2, 20));
        // Still at the start of a sweep, so every picture is the same.
        line->timeline()->pause();
        // Pausing comes before the seek, so that no tick can move the time away from 0 between
        // here and the first picture.
        line->timeline()->setCurrentTime(0);
    }

    // Renders the widget afresh on each call, so a new timeline time shows up without waiting for
    // a paint event. Pixel positions are in the line's own coordinates, the same ones its origin
    // uses.
    QImage picture() const { return line->grab().toImage(); }

    KitHost host;
    AnimatedLine *line = nullptr;
};

} // namespace

// Both ends lie 95 px from the centre (-105, -105). At progress 0 the start is to the right of it,
// at x = -10. The angle is progress times 4.3, so (pi / 2) / 4.3 gives exactly a quarter turn and
// puts the start above the centre, at y = -200.
TEST(LinePainter, TheSweepTurnsAboutTheCentreOfItsBoxAndEndsInTheLineColour)
{
    const QLinearGradient start = LinePainter::sweep(QColor(0xFF00B26B), 0);
    EXPECT_EQ(start.start(), QPointF(-10, -105));
    EXPECT_EQ(start.finalStop(), QPointF(-200, -105));
    // A quarter turn, backwards: the gradient then runs upwards.
    const QLinearGradient turned = LinePainter::sweep(QColor(0xFF00B26B), (M_PI / 2) / 4.3);
    EXPECT_NEAR(turned.start().x(), -105, 1e-9);
    EXPECT_NEAR(turned.start().y(), -200, 1e-9);
    EXPECT_NEAR(turned.finalStop().y(), -10, 1e-9);

    const QGradientStops stops = start.stops();
    ASSERT_EQ(stops.size(), 4);
    // Halving is per channel with the remainder dropped: 0xB2 is 178 and becomes 89 (0x59), 0x6B
    // is 107 and becomes 53 (0x35).
    const QColor c(0xFF00B26B), half(0, 0x59, 0x35);
    EXPECT_EQ(stops[0], QGradientStop(0.0, c));
    EXPECT_EQ(stops[1], QGradientStop(0.5, half));
    EXPECT_EQ(stops[2], QGradientStop(0.7, half));
    EXPECT_EQ(stops[3], QGradientStop(1.0, c));
    // Odd values show the rounding: 255 gives 127, 7 gives 3 and 1 gives 0. Alpha is left at 128,
    // so a translucent colour keeps its opacity.
    EXPECT_EQ(LinePainter::halved(QColor(255, 7, 1, 128)), QColor(127, 3, 0, 128));
}

TEST(LinePainter, EachWidthClassDrawsItsOwnCoordinatesWithAGreyAndASweptLine)
{
    struct Case
    {
        int windowWidth;
        WidthTier tier;
        WidthTier other;
        int stroke;
    };
    // 1023 and 1024 sit on either side of the narrow/medium boundary, and 1920 is already wide.
    // The third column is a neighbouring class whose coordinates must stay empty.
    const Case cases[] = {
        {1023, WidthTier::narrow, WidthTier::medium, 4},
        {1024, WidthTier::medium, WidthTier::narrow, 4},
        {1920, WidthTier::wide, WidthTier::medium, 6},
    };
    const AppDesign &design = AppDesign::dark();
    for (const Case &c : cases) {
        LineOnPage page(c.windowWidth, {.onBattery = false, .loading = false});
        const QImage image = page.picture();
        const QPointF origin = page.line->origin();
        const auto &lines = LinePainter::polylines(c.tier);
        // On mains the inverter line is grey, the mains line swept.
        const QList<QPoint> grey = samplesOf(lines[2], origin);
        const QList<QPoint> swept = samplesOf(lines[0], origin);
        // Without enough samples the count comparisons below could pass as 0 == 0.
        ASSERT_GT(grey.size(), 10) << c.windowWidth;
        EXPECT_EQ(countWhere(image, grey, [&](QColor p) { return sameColor(p, design.disabled); }), grey.size())
            << c.windowWidth;
        // A swept point may have any shade between the line colour and its half, depending on
        // where the gradient crosses it, so it is matched as a sweep shade and not as one exact
        // colour.
        EXPECT_EQ(countWhere(image, swept, [&](QColor p) { return isSweepOf(p, design.primary); }), swept.size())
            << c.windowWidth;
        // The stroke's width: the vertical inverter line is `stroke` pixels across.
        const QPoint middle = grey.first();
        int across = 0;
        // Scans 13 pixels across the line, more than the widest stroke of 6, so a line that is too
        // thick is counted as such and not cut off at the expected width.
        for (int dx = -6; dx <= 6; ++dx)
            across += sameColor(image.pixelColor(middle + QPoint(dx, 0)), design.disabled) ? 1 : 0;
        EXPECT_EQ(across, c.stroke) << c.windowWidth;
        // Nothing stands where the neighbouring class would draw its inverter line.
        const QPointF otherX = LinePainter::polylines(c.other)[2][0];
        // Only x is taken from the other class; y stays at the height where this class's line was
        // just found.
        const QPoint elsewhere(int(origin.x() + otherX.x()), middle.y());
        EXPECT_TRUE(sameColor(image.pixelColor(elsewhere), design.background)) << c.windowWidth;
    }
}

// On battery the roles are swapped: the inverter line, index 2, is swept and the mains line, index
// 0, is grey. A flag per point gathers the result over all frames, since no single frame has to
// darken the whole line.
TEST(LinePainter, TheDarkBandPassesOverEverySweptPointOncePerCycleAndGreyLinesStayGrey)
{
    LineOnPage page(1280, {.onBattery = true, .loading = false});
    const auto &lines = LinePainter::polylines(WidthTier::medium);
    const QList<QPoint> swept = samplesOf(lines[2], page.line->origin());
    const QList<QPoint> grey = samplesOf(lines[0], page.line->origin());
    const QColor primary = AppDesign::dark().primary;
    QList<bool> darkened(swept.size(), false);
    for (int ms = 0; ms < 2000; ms += 40) {
        page.line->timeline()->setCurrentTime(ms);
        const QImage image = page.picture();
        for (int i = 0; i < swept.size(); ++i) {
            const QColor p = image.pixelColor(swept[i]);
            ASSERT_TRUE(isSweepOf(p, primary)) << ms << " ms, point " << i;
            // The band's core has half the green of the line colour, so 0.8 lies partway down the
            // fade. With a green of 200 the core is 100 and anything under 160 counts as darkened.
            if (p.green() < primary.green() * 0.8)
                darkened[i] = true;
        }
        EXPECT_EQ(countWhere(image, grey, [](QColor p) { return sameColor(p, AppDesign::dark().disabled); }),
                  grey.size())
            << ms << " ms";
    }
    EXPECT_EQ(darkened.count(true), swept.size());
}

TEST(AnimatedLine, RunsOnlyWhileItIsOnScreen)
{
    KitHost host(1280);
    auto *line = host.add(new AnimatedLine({.onBattery = false, .loading = true}));
    EXPECT_TRUE(line->isRunning());
    // Hiding the window, not the line itself, has to stop the animation. The state is read
    // straight after the call, without running events, whereas after show() the events are
    // processed first.
    host.window()->hide();
    EXPECT_FALSE(line->isRunning()) << "the window went to the tray";
    host.window()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(line->isRunning());
    line->hide();
    EXPECT_FALSE(line->isRunning());
}

TEST(AnimatedLine, AFrameRepaintsWhatTheSweepChangedOutsideTheTiles)
{
    using namespace BlockMonitoring;
    // One width for each class: 800 is narrow, 1280 medium and 1920 wide.
    for (const int width : {800, 1280, 1920}) {
        for (const bool onBattery : {false, true}) {
            SCOPED_TRACE(testing::Message() << width << (onBattery ? " on battery" : " on mains"));
            KitHost host(width, true, 900);
            auto *blocks = host.add(new BlocksComponent);
            const StatusModel reading = onBattery ? Reading::battery() : Reading::mains();
            blocks->setState(std::make_shared<ConnectedState>(BlockMonitoringModel::fromStatusModel(reading)));
            QCoreApplication::processEvents();
            AnimatedLine *line = blocks->line();
            QRegion tiles;
            for (IconWidget *block : {blocks->stabilizer(), blocks->battery(), blocks->inverter()}) {
                // An empty region would exempt no pixels and make the check that frames avoid the
                // tiles meaningless.
                ASSERT_FALSE(block->opaqueRegion().isEmpty());
                // Moves each tile from its own coordinates into those of the blocks component.
                // They are later compared directly with pixels of the line's picture, which relies
                // on the line and the component sharing a top-left corner.
                tiles += block->opaqueRegion().translated(block->mapTo(blocks, QPoint(0, 0)));
            }
            // Frame after frame over a whole cycle and into the next: every
            // pixel of the lines that the sweep changed is in the frame, but
            // under a tile, which hides it.
            SweepTimeline *sweep = line->timeline();
            sweep->pause();
            sweep->setCurrentTime(0);
            QImage before = line->grab().toImage();
            qreal from = sweep->currentValue();
            int changed = 0;
            // Running three frames past the duration includes the step where the cycle wraps, so
            // the pair from and to also spans the jump from its end to its start.
            for (int ms = SweepTimeline::FrameMs; ms <= SweepTimeline::DurationMs + 3 * SweepTimeline::FrameMs;
                 ms += SweepTimeline::FrameMs) {
                sweep->setCurrentTime(ms);
                const qreal to = sweep->currentValue();
                const QRegion frame = line->frameRegion(from, to);
                EXPECT_TRUE(frame.intersected(tiles).isEmpty()) << ms << " ms";
                const QImage after = line->grab().toImage();
                for (int y = 0; y < after.height(); ++y) {
                    for (int x = 0; x < after.width(); ++x) {
                        if (after.pixel(x, y) == before.pixel(x, y) || tiles.contains(QPoint(x, y)))
                            continue;
                        ++changed;
                        ASSERT_TRUE(frame.contains(QPoint(x, y)))
                            << "(" << x << ", " << y << ") changed from " << from << " to " << to;
                    }
                }
                before = after;
                from = to;
            }
            // Proves that the sweep really altered visible pixels; otherwise the containment check
            // would never have run.
            EXPECT_GT(changed, 0);
        }
    }
}
