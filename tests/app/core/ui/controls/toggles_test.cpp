#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "support/kit_host.h"

#include <QLabel>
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
    sw->setProps({.value = true, .onChanged = [&](bool v) { asked.push_back(v); }, .label = QStringLiteral("Ativar")});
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
    const QPoint onLabel = box->labelWidget()->geometry().center();
    click(box, onLabel);
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_EQ(box->borderColor(), AppDesign::dark().primary);

    box->setProps({.onChanged = [&](bool v) { asked.push_back(v); }, .value = true,
        .label = QStringLiteral("Falha na rede"), .enabled = false});
    click(box, onLabel);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(box->borderColor(), AppDesign::dark().disabled);
}

} // namespace
