/*
 * Drives a two-step stepper through its props and reads the result back from grabbed pixels, label
 * palettes, cursors and reported taps. The first test changes one live stepper again and again, so
 * it also covers the switch from one state to the next. The second builds a new stepper for each
 * mix of clickable steps and clicks both.
 */
#include "app/core/ui/widgets/stepper_core.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// Which of `candidates` `colour` is closest to (antialiased edges blend a little).
int nearest(QColor colour, std::initializer_list<QColor> candidates)
{
    // The result is a position in the list, or -1 when the list is empty. The distance is the sum
    // of the red, green and blue differences; alpha does not count, and on a tie the earlier
    // candidate wins.
    int best = -1;
    int bestDistance = INT_MAX;
    int i = 0;
    for (const QColor &c : candidates) {
        const int distance = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        ++i;
    }
    return best;
}

// Taken from the palette, not from pixels, so the antialiasing of the text plays no part.
QColor labelColour(QLabel *label) { return label->palette().color(QPalette::WindowText); }

} // namespace

TEST(StepperCore, MarkersLabelsAndLineFollowTheProps)
{
    // Only the current marker is filled, and only the idle one has an unlit ring. The done and
    // open markers expect the same fill and ring, so these samples do not tell them apart.
    const struct {
        StepMarker marker;
        bool filled;   // primary fill, else the surface colour
        bool litRing;  // primary ring, else the divider colour
    } markers[] = {
        {StepMarker::current, true, true},
        {StepMarker::done, false, true},
        {StepMarker::open, false, true},
        {StepMarker::idle, false, false},
    };
    for (bool dark : {true, false}) {
        for (int width : {800, 1920}) {
            KitHost host(width, dark);
            const AppDesign &d = dark ? AppDesign::dark() : AppDesign::light();
            auto *stepper = host.add(new StepperCore({.first = {.label = QStringLiteral("Primeiro\npasso")},
                                                      .second = {.label = QStringLiteral("Segundo passo")}}));
            // The marker grows at a window width of 1024: 800 gives 25 pixels, 1920 gives 30.
            const int size = width < 1024 ? 25 : 30;
            ASSERT_EQ(stepper->markerSize(), size);
            for (const auto &m : markers) {
                for (bool second : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (dark ? "dark " : "light ") << width << " marker "
                                                    << int(m.marker) << (second ? " second" : " first"));
                    // A changed copy of the present props: the step not under test keeps what the
                    // rounds before gave it.
                    StepperCore::Props props = stepper->props();
                    (second ? props.second : props.first).marker = m.marker;
                    (second ? props.second : props.first).labelHighlighted = m.litRing;
                    // In the rounds for the first step the line stays unlit even beside a lit
                    // ring, which shows that it follows its own prop and not the markers.
                    props.lineHighlighted = second && m.litRing;
                    stepper->setProps(props);

                    QLabel *label = second ? stepper->secondLabel() : stepper->firstLabel();
                    // The marker stands centred above its label, so the label's centre gives the
                    // column to sample.
                    const int centre = label->geometry().center().x();
                    const QImage image = stepper->grab().toImage();
                    // Row size / 5 (5 of 25, 6 of 30) lies inside the ring but well above the
                    // marker's middle; row 1, below, lies in the ring itself.
                    const QColor fill = image.pixelColor(centre, size / 5);
                    const QColor ring = image.pixelColor(centre, 1);
                    EXPECT_EQ(nearest(fill, {d.primary, d.surface}), m.filled ? 0 : 1) << fill.name().toStdString();
                    EXPECT_EQ(nearest(ring, {d.primary, d.divider}), m.litRing ? 0 : 1) << ring.name().toStdString();
                    EXPECT_EQ(labelColour(label), m.litRing ? d.primary : d.divider);
                    // Halfway between the steps and just above the markers' middle: row 11 for 25
                    // pixels, 14 for 30. No edge blends in here, so the colour must match exactly.
                    const QColor line = image.pixelColor(stepper->width() / 2, size / 2 - 1);
                    EXPECT_EQ(line, props.lineHighlighted ? d.primary : d.divider);
                }
            }
            // The two-line label stands whole under its marker.
            EXPECT_GE(stepper->firstLabel()->height(), stepper->firstLabel()->sizeHint().height());
            EXPECT_LE(stepper->firstLabel()->geometry().bottom(), stepper->height());
        }
    }
}

TEST(StepperCore, OnlyClickableStepsTakeTapsAndShowTheHand)
{
    const struct {
        bool first;
        bool second;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << c.second);
        KitHost host;
        QList<int> taps;
        auto *stepper = host.add(new StepperCore({.first = {.label = QStringLiteral("Um"), .clickable = c.first},
                                                  .second = {.label = QStringLiteral("Dois"), .clickable = c.second},
                                                  .onTap = [&](int step) { taps.append(step); }}));
        click(stepper->firstStep());
        click(stepper->secondStep());
        // The right button must add nothing, even on a clickable step.
        click(stepper->secondStep(), stepper->secondStep()->rect().center(), Qt::RightButton);
        // Step 0 is clicked before step 1, so the order counts too: both clickable gives 0, 1, and
        // only the second gives just 1.
        QList<int> expected;
        if (c.first)
            expected.append(0);
        if (c.second)
            expected.append(1);
        EXPECT_EQ(taps, expected);
        EXPECT_EQ(stepper->firstStep()->cursor().shape(), c.first ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_EQ(stepper->secondStep()->cursor().shape(), c.second ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}
