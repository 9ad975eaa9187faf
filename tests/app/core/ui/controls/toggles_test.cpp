/*
 * Checks the switch and the checkboxes as controls that ask and do not decide: a tap is reported
 * through a callback, and the shown state follows the props passed in. The tests click through the
 * host, look at what was asked for, then at position, border colour or tick opacity. The animation
 * test takes the checkbox's own QVariantAnimation objects and sets their time by hand, so its
 * halfway values do not depend on timer speed.
 */
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "support/kit_host.h"

#include <QLabel>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

TEST(SwitchCore, TapAsksForOppositeAndMovesOnRebuild)
{
    KitHost host;
    std::vector<bool> asked;
    auto *sw = host.add(new SwitchCore({.value = false, .onChanged = [&](bool v) { asked.push_back(v); },
        .label = QStringLiteral("Ativar")}));
    click(sw->track());
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(sw->position(), 0.0); // unchanged until the screen passes the value
    // Props left out here would fall back to their defaults, so the callback is given again;
    // without it the second tap would have nowhere to report.
    sw->setProps({.value = true, .onChanged = [&](bool v) { asked.push_back(v); }, .label = QStringLiteral("Ativar")});
    // The position may need time to arrive, so it is polled. The next tap asks for false, the
    // opposite of the value just passed.
    QTRY_COMPARE(sw->position(), 1.0);
    click(sw->track());
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST(SwitchCore, DisabledIgnoresTaps)
{
    KitHost host;
    int taps = 0;
    auto *sw = host.add(new SwitchCore({.value = true, .onChanged = [&](bool) { ++taps; }, .enabled = false}));
    click(sw->track());
    EXPECT_EQ(taps, 0);
}

TEST(CheckboxCore, TapsAndBorders)
{
    KitHost host;
    const AppDesign &d = AppDesign::dark();
    const struct {
        bool value, disabled, whiteStyle;
        QColor border;
        // Whether one click must raise onTap once. It is false wherever disabled is set, whatever
        // the value or style.
        bool tapCounts;
    } cases[] = {
        {false, false, false, d.outline, true},
        {true, false, false, d.primary, true},
        {false, true, false, d.disabled, false},
        {true, true, false, d.primary, false},      // checked and disabled keeps primary
        {true, true, true, QColor(Qt::white), false},
    };
    for (const auto &c : cases) {
        int taps = 0;
        auto *box = host.add(new CheckboxCore(
            {.value = c.value, .disabled = c.disabled, .whiteStyle = c.whiteStyle, .onTap = [&] { ++taps; }}));
        click(box);
        EXPECT_EQ(taps, c.tapCounts ? 1 : 0);
        EXPECT_EQ(box->borderColor(), c.border);
    }
}

TEST(CheckboxWithLabelCore, LabelTapTogglesWhileEnabled)
{
    KitHost host;
    std::vector<bool> asked;
    auto *box = host.add(new CheckboxWithLabelCore({.onChanged = [&](bool v) { asked.push_back(v); },
        .value = true, .label = QStringLiteral("Falha na rede")}));
    // Measured once and used for both clicks, so the taps land on the text and not on the square.
    const QPoint onLabel = box->labelWidget()->geometry().center();
    click(box, onLabel);
    EXPECT_EQ(asked, std::vector<bool>{false});
    // Still the checked colour: the tap asked for false, but the value prop has stayed true.
    EXPECT_EQ(box->borderColor(), AppDesign::dark().primary);

    box->setProps({.onChanged = [&](bool v) { asked.push_back(v); }, .value = true,
        .label = QStringLiteral("Falha na rede"), .enabled = false});
    click(box, onLabel);
    EXPECT_EQ(asked.size(), 1u);
    // Here a checked box takes the disabled colour, unlike CheckboxCore, which keeps primary when
    // it is checked and disabled.
    EXPECT_EQ(box->borderColor(), AppDesign::dark().disabled);
}

} // namespace

namespace {

QColor between(const QColor &a, const QColor &b, qreal t)
{
    // Blends each channel linearly: t = 0 gives a, t = 1 gives b, and red going from 0.2 to 0.6 at
    // t = 0.5 gives 0.4. Alpha is not blended and comes out opaque.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

bool near(const QColor &a, const QColor &b)
{
    // One step on the 0 to 255 scale is allowed per channel, to absorb rounding between two ways
    // of computing the same blend. Alpha is not compared.
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
}

} // namespace

TEST(CheckboxWithLabelCore, TheBoxEasesItsBorderAndSizeAndTheTickFadesIn250Ms)
{
    KitHost host(1280);
    const AppDesign &d = AppDesign::dark();
    CheckboxWithLabelCore::Props p{.value = false, .label = QStringLiteral("Falha na rede")};
    auto *box = host.add(new CheckboxWithLabelCore(p));
    auto *border = box->findChild<QVariantAnimation *>("checkboxBoxAnimation");
    auto *tick = box->findChild<QVariantAnimation *>("checkboxTickFade");
    ASSERT_TRUE(border && tick);
    EXPECT_EQ(box->shownBorderColor(), d.outline);
    EXPECT_EQ(box->tickOpacity(), 0.0);

    // Ticked: the border goes from outline to primary and the tick fades in.
    p.value = true;
    box->setProps(p);
    EXPECT_EQ(border->duration(), 250);
    EXPECT_EQ(tick->duration(), 250);
    // Half of the 250 ms. Setting the time updates the animated value at once, so the checks below
    // need no waiting.
    border->setCurrentTime(125);
    tick->setCurrentTime(125);
    EXPECT_TRUE(near(box->shownBorderColor(), between(d.outline, d.primary, 0.5)))
        << box->shownBorderColor().name().toStdString();
    EXPECT_NEAR(box->tickOpacity(), 0.5, 0.01);
    border->setCurrentTime(250);
    tick->setCurrentTime(250);
    EXPECT_EQ(box->shownBorderColor(), d.primary);
    EXPECT_EQ(box->tickOpacity(), 1.0);

    // A wide window: the box grows from 20 to 25, and back when narrower.
    struct Step
    {
        int window;
        qreal from;
        qreal to;
    };
    // The order matters: the second step starts from 25 because the first one has just grown the
    // box. Both pass through (20 + 25) / 2 = 22.5 at the middle.
    for (const Step &s : {Step{1920, 20, 25}, Step{1280, 25, 20}}) {
        SCOPED_TRACE(s.window);
        host.setWidth(s.window);
        ASSERT_TRUE(box->isBoxAnimating());
        // Not a jump: at most a frame of the animation has passed.
        EXPECT_NEAR(box->shownBoxSize(), s.from, 1.5);
        // The animation that moved the border colour above drives the size as well, so it is the
        // one to advance.
        border->setCurrentTime(125);
        EXPECT_NEAR(box->shownBoxSize(), (s.from + s.to) / 2, 0.01);
        border->setCurrentTime(250);
        EXPECT_EQ(box->shownBoxSize(), s.to);
        // Reaching the full duration stops a running animation, so no event loop turn is needed
        // before this check.
        EXPECT_FALSE(box->isBoxAnimating());
    }
}
