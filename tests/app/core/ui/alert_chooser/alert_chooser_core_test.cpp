/*
 * Checks that the chooser places a card for each alert in the box it belongs to, passes card
 * actions to its owner with the right indexes, and slides the cards in once loading is done. The
 * chooser does not change the columns itself: propsFor records what it asks for in Calls, and the
 * test answers by handing in new AlertColumns through setProps.
 */
#include "app/core/ui/alert_chooser/alert_chooser_core.h"

#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/alert_chooser/alert_card_slot.h"
#include "app/core/ui/alert_chooser/alert_column_box.h"
#include "support/kit_host.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace {

struct Calls {
    QList<std::pair<int, bool>> toggles;
    QList<std::tuple<bool, int, int>> subToggles;
};

// The callbacks hold a reference to calls, not a copy, so it has to exist for as long as they can
// be invoked.
AlertChooserCore::Props propsFor(const AlertColumns &columns, bool loaded, Calls &calls)
{
    return {.columns = columns,
            .loaded = loaded,
            .onToggleAlert = [&calls](int index, bool select) { calls.toggles.append({index, select}); },
            .onToggleSubAlert = [&calls](bool inSelected, int alert, int sub) {
                calls.subToggles.append({inSelected, alert, sub});
            }};
}

// The cast is unchecked and relies on each card being a direct child of its AlertCardSlot. An
// offset of 0 means the card stands in place.
int offsetOf(AlertCardCore *card) { return static_cast<AlertCardSlot *>(card->parentWidget())->offset(); }

} // namespace

TEST(AlertChooserCoreTest, CardsStandInTheirSlotsAndAskTheOwner)
{
    KitHost host(1280);
    Calls calls;
    AlertColumns columns = AlertColumns::defaults();
    // Alert 7 goes to the selected column but keeps its index, so it is looked up as 7 in either
    // box.
    columns.toggleAlert(7, true);
    auto *chooser = host.add(new AlertChooserCore(propsFor(columns, true, calls)));
    EXPECT_EQ(chooser->box(true)->size(), QSize(420, 296));
    EXPECT_FALSE(chooser->card(false, 7)); // an empty slot shows nothing
    ASSERT_TRUE(chooser->card(true, 7));
    EXPECT_EQ(chooser->card(true, 7)->props().title, "Temperatura elevada");
    EXPECT_TRUE(chooser->card(true, 7)->props().categoryEnabled);
    EXPECT_FALSE(chooser->card(false, 1)->props().categoryEnabled);
    EXPECT_FALSE(chooser->showsEmptyText());

    // The callbacks are called straight from the cards' props, without a click. The card passes
    // only a bool, and the chooser has to add the alert's index.
    chooser->card(false, 1)->props().onToggleCategory(true);
    chooser->card(true, 7)->props().onToggleCategory(false);
    chooser->card(false, 2)->props().onChangeItem(2, true);
    EXPECT_EQ(calls.toggles, (QList<std::pair<int, bool>>{{1, true}, {7, false}}));
    // Reads as: not in the selected column, alert 2, sub-alert 2. The new value, true, is not
    // passed on.
    EXPECT_EQ(calls.subToggles, (QList<std::tuple<bool, int, int>>{{false, 2, 2}}));

    // Nothing selected: the right box says so.
    chooser->setProps(propsFor(AlertColumns::defaults(), true, calls));
    EXPECT_TRUE(chooser->showsEmptyText());
}

TEST(AlertChooserCoreTest, CardsWaitOutsideUntilLoadedThenSlideIn)
{
    KitHost host(800);
    Calls calls;
    auto *chooser = host.add(new AlertChooserCore(propsFor(AlertColumns::defaults(), false, calls)));
    // A waiting card is shifted by the full width of its box, which is 308 in an 800-wide window.
    const int outside = chooser->box(false)->width();
    EXPECT_EQ(outside, 308);
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(offsetOf(chooser->card(false, slot)), outside);

    chooser->setProps(propsFor(AlertColumns::defaults(), true, calls));
    // The first slot arrives first.
    ASSERT_TRUE(waitUntil([&] { return offsetOf(chooser->card(false, 0)) == 0; }));
    // Has to come right after the wait for slot 0, while the last slot is still on its way.
    EXPECT_GT(offsetOf(chooser->card(false, 8)), 0);
    ASSERT_TRUE(waitUntil([&] { return offsetOf(chooser->card(false, 8)) == 0; }));

    // Later changes show the cards in place at once, an expanded card stays so.
    chooser->card(false, 0)->toggleExpanded();
    AlertColumns changed = AlertColumns::defaults();
    // Sub-alert 0 of alert 0 in the unselected column changes, so new values reach a card that is
    // already expanded.
    changed.toggleSubAlert(false, 0, 0);
    chooser->setProps(propsFor(changed, true, calls));
    EXPECT_EQ(offsetOf(chooser->card(false, 0)), 0);
    EXPECT_TRUE(chooser->card(false, 0)->isExpanded());
    EXPECT_TRUE(chooser->card(false, 0)->props().itemValues.at(0));
}
