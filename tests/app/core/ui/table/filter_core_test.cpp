/*
 * Checks how picked dates and times become filter bounds, how filters become chips, and how the
 * filter dialog passes its result to a screen. The bound and chip functions are tested with case
 * tables; the chip strip and the dialog are clicked inside a KitHost window. Two tests run the
 * whole path through StatusHistoryTableScreen, from a click to a database query. There a click
 * only changes the screen's state, so settle() has to run before totals or chips are read, and it
 * replaces the table, so widgets are looked up again afterwards.
 */
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/table/filter_bounds.h"
#include "app/core/ui/table/filter_calendar_widget.h"
#include "app/core/ui/table/filter_chips.h"
#include "app/core/ui/table/filter_timer_widget.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"
#include "app/core/ui/widgets/icon_button.h"
#include "status_history_table_screen.h"
#include "support/table_probe.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The dialog under test uses this same value as its clock. Its 17 seconds matter: a time picked
// without a date must land on this day but on a whole minute, as in dt(10, 8, 0).
const QDateTime kNow = StatusHistoryTableScreen::kNow; // 10/02/2026 12:00:17

// Covers February 2026 only; dates in March are spelled out. Seconds and milliseconds left out are
// zero, so the end of a minute needs 59 and 999 written in full.
QDateTime dt(int day, int h, int m, int s = 0, int ms = 0) { return QDateTime(QDate(2026, 2, day), QTime(h, m, s, ms)); }

TEST(FilterBounds, StartsOnTheFirstAndEndsOnTheLastInstantOfTheirMinute)
{
    using namespace FilterBounds;
    // The function under test runs while the table is built, so each row holds its result beside
    // the wanted one. A start drops to second 0 of its minute and an end rises to 59.999: 18:30 on
    // the 5th becomes 18:30:59.999. With no time, a start falls on 00:00 and an end on 23:59.
    // Opening values without a date give no bound, while a time picked without a date falls on
    // today.
    struct Case {
        const char *name;
        std::optional<QDateTime> got, want;
    } cases[] = {
        {"opening start, no time", initialStart(dt(3, 17, 45, 30, 5), std::nullopt), dt(3, 0, 0)},
        {"opening start at its time", initialStart(dt(3, 17, 45, 30), QTime(8, 15)), dt(3, 8, 15)},
        {"opening end, no time", initialEnd(dt(5, 0, 0), std::nullopt), dt(5, 23, 59, 59, 999)},
        {"no date, no bound", initialEnd(std::nullopt, QTime(9, 0)), std::nullopt},
        {"first start date", pickStartDate(std::nullopt, QDate(2026, 3, 1)), QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"start date keeps the time", pickStartDate(dt(3, 8, 0), QDate(2026, 3, 1)), QDateTime(QDate(2026, 3, 1), QTime(8, 0))},
        {"first end date", pickEndDate(std::nullopt, QDate(2026, 2, 5)), dt(5, 23, 59, 59, 999)},
        {"start time without a date: today", pickStartTime(std::nullopt, QTime(8, 0), kNow), dt(10, 8, 0)},
        {"end time on the end date", pickEndTime(dt(5, 23, 59, 59, 999), QTime(18, 30), kNow), dt(5, 18, 30, 59, 999)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(FilterChips, OneChipForTheRangeAndOneForEveryOtherFilter)
{
    // The stored value is a key, not the shown text: "minutes" has to come out as "Teste bateria
    // (minutos)", while the value of `state` below appears as it stands.
    const FilterType test(QStringLiteral("Evento"), QStringLiteral("event"), SqlOperator::like, QStringLiteral("minutes"));
    const FilterType state(QStringLiteral("Estado"), QStringLiteral("state"), SqlOperator::equal, QStringLiteral("Alerta"));
    // Both date bounds share one chip, which comes first even when the list has it last and the
    // end before the start. A lone start borrows the current time as its shown end, here
    // 10/02/2026 12:00. A time filter makes no chip by itself, and a filter with a null value
    // shows its label without a colon.
    struct Case {
        const char *name;
        QList<FilterType> filters;
        QStringList texts;
        QStringList columns;
    } cases[] = {
        {"range and a test kind", {test, DateFilter::end(dt(6, 18, 0)), DateFilter::start(dt(1, 8, 0))},
            {"De 01/02/2026 08:00 até 06/02/2026 18:00", "Evento: Teste bateria (minutos)"}, {"created_at", "event"}},
        {"end only", {DateFilter::end(dt(5, 23, 59, 59, 999))}, {" Até 05/02/2026 23:59"}, {"created_at"}},
        {"start only: up to now", {DateFilter::start(dt(1, 0, 0)), state}, {"De 01/02/2026 00:00 até 10/02/2026 12:00", "Estado: Alerta"},
            {"created_at", "state"}},
        {"a time filter alone", {TimeFilter::start(QTime(8, 0))}, {}, {}},
        {"no value", {FilterType(QStringLiteral("Falhas"), QStringLiteral("is_failure"), SqlOperator::equal, QVariant())}, {"Falhas"},
            {"is_failure"}},
    };
    for (const Case &c : cases) {
        // The column counts as much as the text, because the screen removes filters by column: the
        // range chip must carry `created_at` for both of its bounds to go.
        QStringList texts, columns;
        for (const FilterChips::Chip &chip : FilterChips::buildChips(c.filters, kNow)) {
            texts.append(chip.model.text());
            columns.append(chip.column);
        }
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(columns, c.columns) << c.name;
    }
}

TEST(FilterChips, ArrowsOfAFreshStripThatFits)
{
    KitHost host(1280);
    auto *chips = host.add(new FilterChips({.filters = {DateFilter::start(dt(1, 0, 0))}, .width = 900}));
    EXPECT_FALSE(chips->leftArrowActive());
    EXPECT_TRUE(chips->rightArrowActive()); // until the first scroll
    click(chips->rightArrow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chips->rightArrowActive(); }, 20000)); // nothing to scroll: the noted end is reached
    EXPECT_FALSE(chips->leftArrowActive());
}

TEST(FilterChips, ArrowsScrollByUpTo200)
{
    KitHost host(2000);
    QList<FilterType> filters;
    // Eight long labels make the strip much wider than its 700 pixels, so there is something to
    // scroll.
    for (int i = 0; i < 8; ++i)
        filters.append(FilterType(QStringLiteral("Filtro número %1 com um rótulo longo").arg(i), QStringLiteral("c%1").arg(i),
            SqlOperator::equal, QStringLiteral("valor")));
    auto *chips = host.add(new FilterChips({.filters = filters, .width = 700}));
    QScrollBar *bar = chips->scrollArea()->horizontalScrollBar();
    // More than two full steps of room: the first click can then move a whole 200, and the later
    // jump to maximum - 60 starts far from the left end.
    ASSERT_GT(bar->maximum(), 400);
    // Waits for the offset the strip has noted as well as for the bar itself, since the arrow
    // checks that follow depend on the strip having caught up with the scroll.
    const auto settled = [&](qreal offset) {
        return QTest::qWaitFor([&] { return chips->notedOffset() == offset && bar->value() == offset; }, 20000);
    };
    click(chips->rightArrow());
    EXPECT_TRUE(settled(200));
    EXPECT_TRUE(chips->leftArrowActive());
    click(chips->leftArrow());
    EXPECT_TRUE(settled(0));
    EXPECT_FALSE(chips->leftArrowActive());
    // Close to the end the right arrow moves by what is left.
    bar->setValue(bar->maximum() - 60);
    // Only 60 pixels remain, less than the step of 200, so the target is the maximum itself.
    click(chips->rightArrow());
    EXPECT_TRUE(settled(bar->maximum()));
    EXPECT_FALSE(chips->rightArrowActive());
}

// The date picker open on top of the window: picks `day` of February 2026.
void pickDate(QWidget *context, int day)
{
    // The picker is looked for in the topmost dialog, so call this right after the click that
    // opens it. A failed ASSERT leaves only this helper; the calling test goes on and fails at its
    // own check of the bound.
    DialogRoute *route = DialogHost::of(context)->top();
    auto *picker = route->findChild<DatePickerCore *>();
    ASSERT_NE(picker, nullptr);
    // Nothing here turns the month, so the picker must already show February for the day's
    // rectangle to be the right one.
    ASSERT_EQ(picker->shownMonth(), QDate(2026, 2, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }, 20000));
    // Days and the OK area are reached by position on the picker widget itself, which is why the
    // clicks aim at the centres of rectangles.
    click(picker, picker->dayRect(QDate(2026, 2, day)).center().toPoint());
    click(picker, picker->okRect().center().toPoint());
}

// Same conditions as pickDate: the time picker has to be the topmost dialog.
void pickTime(QWidget *context, int hour, int minute)
{
    auto *picker = DialogHost::of(context)->top()->findChild<TimePickerCore *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }, 20000));
    click(picker, picker->dialPoint(TimePickerCore::Part::hour, hour).toPoint());
    click(picker, picker->dialPoint(TimePickerCore::Part::minute, minute).toPoint());
    click(picker, picker->okRect().center().toPoint());
}

// May return null, so callers assert on the result before using it. gtest's ASSERT macros need a
// function returning void, hence the EXPECT here. Each opening builds a new FilterCore, so a
// pointer from an earlier opening must not be reused.
FilterCore *openFilterDialog(StatusHistoryTableScreen &screen)
{
    click(screen.table->header()->filterButton());
    DialogRoute *route = DialogHost::of(screen.host.page())->top();
    auto *dialog = route ? route->findChild<FilterCore *>() : nullptr;
    EXPECT_NE(dialog, nullptr);
    if (dialog)
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 20000));
    return dialog;
}

TEST(FilterCore, PickedRangeBecomesAChipAndConditionsAndItsChipRemovesIt)
{
    StatusHistoryTableScreen screen;
    // The rows sit close around the range 05/02 08:00 to 06/02 23:59: 07:59:59 misses the start by
    // one second, and midnight of the 7th comes just after the end.
    screen.add("2026-02-04 23:59:59");
    screen.add("2026-02-05 07:59:59");
    screen.add("2026-02-05 08:00:00"); // the first second of the start minute
    screen.add("2026-02-05 12:00:00");
    screen.add("2026-02-06 23:59:30"); // inside the end minute
    screen.add("2026-02-07 00:00:00");
    screen.reload();
    ASSERT_EQ(screen.page.totalItems, 6);

    FilterCore *dialog = openFilterDialog(screen);
    ASSERT_NE(dialog, nullptr);
    // The time goes first, while no date is set, so it lands on the 10th. The date picked next
    // must move the day and keep 08:00.
    click(dialog->timeFields()->startField());
    pickTime(screen.host.page(), 8, 0);
    EXPECT_EQ(dialog->start(), dt(10, 8, 0)); // today, seconds dropped
    click(dialog->dateFields()->startField());
    pickDate(screen.host.page(), 5);
    EXPECT_EQ(dialog->start(), dt(5, 8, 0));
    click(dialog->dateFields()->endField());
    // No end time is picked, so the bound runs to 23:59:59.999. With an end at 23:59:00 the row of
    // 23:59:30 would be lost and the total would be 2.
    pickDate(screen.host.page(), 6);
    EXPECT_EQ(dialog->end(), dt(6, 23, 59, 59, 999));
    EXPECT_EQ(dialog->dateFields()->startField()->text(), QStringLiteral("05/02/2026"));
    EXPECT_EQ(dialog->timeFields()->startField()->text(), QStringLiteral("08:00"));
    click(dialog->filterButton());
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(DialogHost::of(screen.host.page())->top(), nullptr); // closed

    EXPECT_EQ(screen.page.totalItems, 3); // 08:00:00, 12:00:00 and 23:59:30
    EXPECT_EQ(chipTexts(screen.table), (QStringList{"De 05/02/2026 08:00 até 06/02/2026 23:59"}));
    // Labels give way to the chips.
    EXPECT_FALSE(screen.table->header()->filterButton()->labelShown());

    // Reopened, the dialog shows the stored values.
    dialog = openFilterDialog(screen);
    // The dialog was built again from the screen's own filters, so these texts prove that the
    // picks were stored there.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dateFields()->endField()->text(), QStringLiteral("06/02/2026"));
    EXPECT_EQ(dialog->timeFields()->startField()->text(), QStringLiteral("08:00"));
    // Cancelling reports neither a filter nor a clear, so the screen is not marked for a reload.
    click(dialog->cancelButton());
    EXPECT_FALSE(screen.settle());

    // One click removes both bounds. The chip belongs to the table that settle() deletes, so it is
    // used at once and not kept in a variable.
    click(screen.table->header()->filterChips()->chips().first()->closeMark());
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.page.totalItems, 6);
    EXPECT_TRUE(chipTexts(screen.table).isEmpty());
    EXPECT_TRUE(screen.table->header()->filterButton()->labelShown());
}

TEST(FilterCore, ScreenFiltersBecomeChipsAndConditions)
{
    StatusHistoryTableScreen screen;
    // Under both filters only the 10:01 row is left: 10:00 is not graded alert, and 10:02 lies
    // after the end at 10:01:59.999. Without the state filter 10:00 comes back and the total is 2.
    screen.add("2026-02-05 10:00:00", 220, 40);
    screen.add("2026-02-05 10:01:00", 220, 85); // load graded alert
    screen.add("2026-02-05 10:02:00", 220, 86);
    screen.filters = {FilterType(QStringLiteral("Estado"), QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert")),
        DateFilter::end(dt(5, 10, 1, 59, 999)), TimeFilter::end(QTime(10, 1))};
    // The filters are set without the dialog, so the control has to be told by hand: `filters`
    // feeds the chips, but the query uses the control's list.
    screen.control.onChangeFilter(FilterType::queriesOf(screen.filters));
    screen.reload();
    EXPECT_EQ(screen.page.totalItems, 1);
    EXPECT_EQ(chipTexts(screen.table), (QStringList{" Até 05/02/2026 10:01", "Estado: alert"}));

    // The range chip stands first, so the last one is the state chip.
    click(screen.table->header()->filterChips()->chips().last()->closeMark());
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.page.totalItems, 2); // the range stays
    EXPECT_EQ(chipTexts(screen.table), (QStringList{" Até 05/02/2026 10:01"}));
}

TEST(FilterCore, ButtonsReportAndClose)
{
    KitHost host;
    // Expected number of calls to onFilter and onClear after one click on the button.
    struct Case {
        const char *name;
        std::function<ButtonCore *(FilterCore *)> button;
        int filters, clears;
    } cases[] = {
        {"Filtrar with nothing picked", [](FilterCore *f) { return f->filterButton(); }, 1, 0},
        {"Limpar Filtro", [](FilterCore *f) { return f->clearButton(); }, 0, 1},
        {"Cancelar", [](FilterCore *f) { return f->cancelButton(); }, 0, 0},
    };
    for (const Case &c : cases) {
        int filters = 0, clears = 0;
        // Starts with one filter in it, so an empty list afterwards can only have come from the
        // callback.
        QList<FilterType> got{DateFilter::start(kNow)};
        auto *dialog = new FilterCore({.onFilter =
                                          [&](const QList<FilterType> &f) {
                                              ++filters;
                                              got = f;
                                          },
            .onClear = [&] { ++clears; }});
        DialogRoute *route = showDialog(host.page(), dialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 20000));
        click(c.button(dialog));
        EXPECT_TRUE(route->isClosed()) << c.name;
        EXPECT_EQ(filters, c.filters) << c.name;
        EXPECT_EQ(clears, c.clears) << c.name;
        if (c.filters)
            EXPECT_TRUE(got.isEmpty()) << c.name;
        // The route counts as closed before it has necessarily left the host. Waiting here lets
        // the next case start without an open dialog, and keeps the locals captured by the
        // callbacks alive until this one is gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return DialogHost::of(host.page())->top() == nullptr; }, 20000));
    }
}

TEST(FilterCore, TypedTextNeverMovesTheBounds)
{
    KitHost host;
    QList<FilterType> got;
    // The end date comes in as midnight and must be reported as the last instant of that day.
    auto *dialog = new FilterCore({.endDate = dt(5, 0, 0), .onFilter = [&](const QList<FilterType> &f) { got = f; }});
    showDialog(host.page(), dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 20000));
    TextFieldCore *start = dialog->dateFields()->startField();
    start->setFocus();
    // Only digits are typed; the mask puts in the slashes. Seven digits leave the year one short.
    QTest::keyClicks(start->editor(), QStringLiteral("0103202"));
    EXPECT_EQ(start->text(), QStringLiteral("01/03/202"));
    QTest::keyClicks(dialog->timeFields()->endField()->editor(), QStringLiteral("99"));
    EXPECT_EQ(dialog->timeFields()->endField()->text(), QString()); // refused by the mask
    // The start field shows text but no start was picked, so the list holds the end alone.
    click(dialog->filterButton());
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].bound, DateAndTime::end);
    EXPECT_EQ(got[0].value.toDateTime(), dt(5, 23, 59, 59, 999));
}

} // namespace
