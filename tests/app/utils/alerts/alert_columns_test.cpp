/*
 * Tests the two columns of alerts, non-selected and selected, between which an alert moves while
 * keeping its slot index. The shape() helpers draw both columns as one short string, so a table of
 * cases can compare the whole state after some operations, along with the result of the last one.
 * The remaining tests check that a clone is independent and that isAligned() can also answer
 * false.
 */
#include "app/utils/alerts/alert_columns.h"

#include "app/utils/alerts/alert_decorators.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A column drawn as nine characters: '.' placeholder, otherwise the
// category's slot digit, and the flags of the slot's alert as a suffix list.
QString shape(const AlertColumn &column)
{
    QString out;
    // Goes by the column's real size, so a lost or added slot changes the drawing.
    for (int i = 0; i < column.size(); ++i) {
        const AlertPtr &alert = column.at(i);
        if (!alert || alert->isPlaceholder()) {
            out += QLatin1Char('.');
            continue;
        }
        out += QString::number(AlertCategories::slotOf(*alert->category()));
        // An alert without sub-alerts is drawn as its digit alone, as slots 6 to 8 are in the
        // defaults.
        if (!alert->subAlerts().isEmpty()) {
            out += QLatin1Char('(');
            // Flags stand in sub-alert order: 0(000001) is slot 0 with only sub-alert 5 on.
            for (bool flag : alert->flags())
                out += flag ? QLatin1Char('1') : QLatin1Char('0');
            out += QLatin1Char(')');
        }
    }
    return out;
}

// Left of the bar is the non-selected column, right of it the selected one. A slot's alert should
// appear on one side and a dot on the other.
QString shape(const AlertColumns &columns)
{
    return shape(columns.nonSelectedAlerts) + QStringLiteral(" | ") + shape(columns.selectedAlerts);
}

const QString kDefaults = QStringLiteral(
    "0(000000)1(00)2(000)3(000)4(000)5(000)678 | .........");
// The mirror of the defaults: the alerts have changed sides and their flags are all on.
const QString kAllSelected = QStringLiteral(
    "......... | 0(111111)1(11)2(111)3(111)4(111)5(111)678");

struct Case {
    const char *name;
    // Runs the operations; returns what the last one reported.
    std::function<bool(AlertColumns &)> steps;
    // What steps must return. Where a case has no result to pass on, its lambda returns a fixed
    // true and only the drawing counts.
    bool lastChanged;
    QString expected;
};

} // namespace

TEST(AlertColumnsTest, OperationsKeepNineAlignedSlots)
{
    const QList<Case> cases{
        {"nothing done", [](AlertColumns &) { return true; }, true, kDefaults},
        {"select the shutdown alert: all its sub-alerts go on",
         [](AlertColumns &c) { return c.toggleAlert(1, true); }, true,
         "0(000000).2(000)3(000)4(000)5(000)678 | .1(11)......."},
        {"deselect keeps the flags",
         [](AlertColumns &c) {
             // Selecting gives 1(11) on the right, flipping sub-alert 0 there makes it 1(01), and
             // deselecting carries 1(01) back to the left.
             c.toggleAlert(1, true);
             c.toggleSubAlert(true, 1, 0);
             return c.toggleAlert(1, false);
         },
         true, "0(000000)1(01)2(000)3(000)4(000)5(000)678 | ........."},
        {"selecting again turns them all on",
         [](AlertColumns &c) {
             // The same steps leave 1(01) on the left; the last select must overwrite that with
             // 1(11), not restore the earlier choice.
             c.toggleAlert(1, true);
             c.toggleSubAlert(true, 1, 0);
             c.toggleAlert(1, false);
             return c.toggleAlert(1, true);
         },
         true, "0(000000).2(000)3(000)4(000)5(000)678 | .1(11)......."},
        {"a sub-alert can be flipped on the left", [](AlertColumns &c) { return c.toggleSubAlert(false, 0, 5); },
         true, "0(000001)1(00)2(000)3(000)4(000)5(000)678 | ........."},
        {"a whole-event alert moves across", [](AlertColumns &c) { return c.toggleAlert(7, true); }, true,
         "0(000000)1(00)2(000)3(000)4(000)5(000)6.8 | .......7."},
        {"a second select of the same slot (double click) does nothing",
         [](AlertColumns &c) {
             // The first call leaves a placeholder in slot 3 on the left, so the second finds
             // nothing to move, returns false and leaves 3(111) as it is.
             c.toggleAlert(3, true);
             return c.toggleAlert(3, true);
         },
         false, "0(000000)1(00)2(000).4(000)5(000)678 | ...3(111)....."},
        {"deselecting a placeholder does nothing", [](AlertColumns &c) { return c.toggleAlert(0, false); }, false,
         kDefaults},
        {"slot 9 does not exist", [](AlertColumns &c) { return c.toggleAlert(9, true); }, false, kDefaults},
        {"slot -1 does not exist", [](AlertColumns &c) { return c.toggleAlert(-1, true); }, false, kDefaults},
        {"a sub-alert of a placeholder does nothing", [](AlertColumns &c) { return c.toggleSubAlert(true, 0, 0); },
         false, kDefaults},
        {"a sub-alert index out of range does nothing",
         [](AlertColumns &c) { return c.toggleSubAlert(false, 1, 2); }, false, kDefaults},
        {"a whole-event alert has no sub-alert to flip",
         [](AlertColumns &c) { return c.toggleSubAlert(false, 6, 0); }, false, kDefaults},
        {"select all",
         [](AlertColumns &c) {
             c.selectAll();
             return true;
         },
         true, kAllSelected},
        {"select all, then clear: everything left and off",
         [](AlertColumns &c) {
             // Unlike deselecting a single alert, clearing also resets the flags, so the result
             // equals the defaults exactly.
             c.selectAll();
             c.clearSelection();
             return true;
         },
         true, kDefaults},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Fresh columns for each case, so no case depends on the ones before it.
        AlertColumns columns = AlertColumns::defaults();
        EXPECT_EQ(test.steps(columns), test.lastChanged);
        EXPECT_EQ(shape(columns), test.expected);
        EXPECT_TRUE(columns.isAligned());
    }
}

TEST(AlertColumnsTest, ClonesDoNotShareAlerts)
{
    AlertColumns columns = AlertColumns::defaults();
    const AlertColumns copy = columns.clone();
    // The flip comes after the clone. Had the clone copied only the pointers, sub-alert 0 would
    // turn on in both.
    columns.toggleSubAlert(false, 0, 0);
    EXPECT_FALSE(copy.nonSelectedAlerts.at(0)->subAlerts().at(0).enabled);
    EXPECT_TRUE(columns.nonSelectedAlerts.at(0)->subAlerts().at(0).enabled);
}

TEST(AlertColumnsTest, MisalignedColumnsAreTold)
{
    // Both sides have the right length, but the same slots are filled on each, so length alone
    // does not make columns aligned.
    AlertColumns bothSkeletons{AlertsBuilder().skeleton(), AlertsBuilder().skeleton()};
    EXPECT_FALSE(bothSkeletons.isAligned());
    // Here the left column is cut to eight slots, one fewer than the nine that the columns keep.
    AlertColumns short_{AlertsBuilder().skeleton().mid(0, 8), AlertsBuilder().placeholder()};
    EXPECT_FALSE(short_.isAligned());
    EXPECT_TRUE(AlertColumns::defaults().isAligned());
}
