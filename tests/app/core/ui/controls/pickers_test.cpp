/*
 * Opens the date and time pickers as dialogs, clicks the places they report for their parts, and
 * checks the value the dialog finishes with. Each dialog test follows the same order: show the
 * route, attach a Recorded to it before anything can close it, wait for the content with
 * contentOf, then click. OK finishes with the chosen value, and cancel with an invalid QVariant.
 */
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "support/kit_host.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// A fixed date passed to the pickers as their clock, so results do not depend on the day the tests
// run. Being in December, it makes the next month fall in another year.
QDate today() { return QDate(2026, 12, 16); }

// Starts with a marker string, so a dialog that has not finished can be told from one that was
// cancelled. The connection captures this, so the object must stay where it is while the route can
// still finish.
struct Recorded {
    QVariant result = QStringLiteral("<open>");
    explicit Recorded(DialogRoute *route)
    {
        QObject::connect(route, &DialogRoute::finished, [this](const QVariant &r) { result = r; });
    }
};

// Waits until the content is visible, because a click sent while the dialog is still appearing
// could miss it.
template <typename P>
P *contentOf(DialogRoute *route)
{
    auto *p = route->findChild<P *>();
    EXPECT_TRUE(QTest::qWaitFor([p] { return p->isVisible(); }));
    return p;
}

TEST(DatePickerCore, InitialDateKeptInsideTheRange)
{
    const QDate first(2023, 1, 1), last(2100, 1, 1);
    // A start before the range becomes its first day, one inside is kept, and a null date falls
    // back to the given today.
    EXPECT_EQ(DatePickerCore(QDate(2020, 5, 5), first, last, nullptr, today).selected(), first);
    EXPECT_EQ(DatePickerCore(QDate(2030, 5, 5), first, last, nullptr, today).selected(), QDate(2030, 5, 5));
    EXPECT_EQ(DatePickerCore(QDate(), first, last, nullptr, today).selected(), today());
}

TEST(DatePickerCore, PickADayOfAnotherMonth)
{
    KitHost host;
    DialogRoute *route = DatePickerCore::show(host.page(), today(), QDate(2000, 1, 1), QDate(2050, 1, 1), today);
    Recorded recorded(route);
    auto *picker = contentOf<DatePickerCore>(route);
    click(picker, picker->nextRect().center().toPoint());
    // The shown month is given as its first day, here one step on from December 2026.
    EXPECT_EQ(picker->shownMonth(), QDate(2027, 1, 1));
    click(picker, picker->dayRect(QDate(2027, 1, 31)).center().toPoint());
    click(picker, picker->okRect().center().toPoint());
    // Picking the day only selects it. The result arrives with the click on OK.
    EXPECT_EQ(recorded.result, QVariant(QDate(2027, 1, 31)));
}

TEST(DatePickerCore, CancelAndRangeEnds)
{
    KitHost host;
    // The range starts on 5 January, in the same month as the initial date, so the month has both
    // allowed and blocked days.
    DialogRoute *route = DatePickerCore::show(host.page(), QDate(2000, 1, 10), QDate(2000, 1, 5), QDate(2050, 1, 1), today);
    Recorded recorded(route);
    auto *picker = contentOf<DatePickerCore>(route);
    click(picker, picker->previousRect().center().toPoint());
    EXPECT_EQ(picker->shownMonth(), QDate(2000, 1, 1)); // nothing before the first date
    click(picker, picker->dayRect(QDate(2000, 1, 2)).center().toPoint());
    EXPECT_EQ(picker->selected(), QDate(2000, 1, 10)); // before the first date: not pickable
    click(picker, picker->cancelRect().center().toPoint());
    // The marker string is a valid QVariant, so an invalid one shows that cancel did finish the
    // dialog.
    EXPECT_FALSE(recorded.result.isValid());
}

TEST(TimePickerCore, DialPicksHourThenMinute)
{
    KitHost host;
    DialogRoute *route = TimePickerCore::show(host.page(), {.initial = QTime(8, 0)});
    Recorded recorded(route);
    auto *picker = contentOf<TimePickerCore>(route);
    click(picker, picker->dialPoint(TimePickerCore::Part::hour, 15).toPoint());
    EXPECT_EQ(picker->time().hour(), 15);
    // Choosing the hour moves the dial on to the minutes by itself, so the next click needs no
    // switch in between.
    EXPECT_EQ(picker->part(), TimePickerCore::Part::minute);
    click(picker, picker->dialPoint(TimePickerCore::Part::minute, 45).toPoint());
    click(picker, picker->okRect().center().toPoint());
    EXPECT_EQ(recorded.result, QVariant(QTime(15, 45)));
}

TEST(TimePickerCore, KeyboardEntry)
{
    KitHost host;
    DialogRoute *route = TimePickerCore::show(host.page(), {.initial = QTime(8, 0)});
    Recorded recorded(route);
    auto *picker = contentOf<TimePickerCore>(route);
    click(picker, picker->modeRect().center().toPoint());
    ASSERT_EQ(picker->mode(), TimePickerCore::Mode::input);
    // A single digit is accepted and read as 07.
    picker->hourEdit()->setText(QStringLiteral("7"));
    picker->minuteEdit()->setText(QStringLiteral("65")); // out of range: stays open
    click(picker, picker->okRect().center().toPoint());
    // The marker is still there, so OK with minute 65 did not finish the dialog and the fields can
    // be corrected.
    EXPECT_EQ(recorded.result, QVariant(QStringLiteral("<open>")));
    picker->minuteEdit()->setText(QStringLiteral("05"));
    click(picker, picker->okRect().center().toPoint());
    EXPECT_EQ(recorded.result, QVariant(QTime(7, 5)));
}

TEST(TimePickerCore, DialOnlyWithoutTheSwitch)
{
    // With entryModeSwitch off, even a direct setMode call leaves the dial in place. The picker is
    // not shown, so no host is needed.
    TimePickerCore picker({.initial = QTime(10, 30), .entryModeSwitch = false});
    picker.setMode(TimePickerCore::Mode::input);
    EXPECT_EQ(picker.mode(), TimePickerCore::Mode::dial);
}

} // namespace
