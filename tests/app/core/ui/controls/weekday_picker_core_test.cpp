/*
 * Checks that a chosen weekday becomes the next date falling on it, and that the dialog hands this
 * back. The clock is passed in as a function, which pins today to a known moment and makes the
 * expected dates constant. The first tests build the picker alone and read selected() or result();
 * the last one shows it as a dialog and clicks its buttons.
 */
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "support/kit_host.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Wednesday 16 December 2026, 14:30.
QDateTime wednesday() { return QDateTime(QDate(2026, 12, 16), QTime(14, 30)); }

TEST(WeekdayPickerCore, InitialDay)
{
    // Days come in as 1 to 7 with Sunday last, while the index starts at 0 for Sunday, so 7
    // becomes 0 and the others keep their number. Without an initial day the picker takes today,
    // Wednesday, index 3.
    const std::pair<std::optional<int>, int> cases[] = {{7, 0}, {1, 1}, {6, 6}, {std::nullopt, 3}};
    for (const auto &[initial, index] : cases) {
        WeekdayPickerCore picker(initial, nullptr, wednesday);
        EXPECT_EQ(picker.selected(), index);
    }
}

TEST(WeekdayPickerCore, OkGivesNextSuchDayFromToday)
{
    const struct {
        int index;
        // Days counted from Wednesday, (index - 3 + 7) % 7: Monday gives (1 - 3 + 7) % 7 = 5.
        // Wednesday itself gives 0, so today counts and is not pushed a week on.
        int daysAhead;
        const char *name;
    } cases[] = {{3, 0, "Quarta-feira"}, {1, 5, "Segunda-feira"}, {0, 4, "Domingo"}, {4, 1, "Quinta-feira"},
        {6, 3, "Sábado"}};
    for (const auto &c : cases) {
        WeekdayPickerCore picker(std::nullopt, nullptr, wednesday);
        picker.select(c.index);
        const QVariantMap result = picker.result();
        EXPECT_EQ(result.value(QStringLiteral("date")).toDateTime(), wednesday().addDays(c.daysAhead)) << c.name;
        EXPECT_EQ(result.value(QStringLiteral("weekday")).toString(), QString::fromUtf8(c.name));
    }
}

TEST(WeekdayPickerCore, KeepsTimeOfDayAcrossClockChange)
{
    // Saturday before the end of summer time in São Paulo's old rules: a
    // day later is still 14:30 local, whatever the length of that day.
    const QTimeZone zone("America/Sao_Paulo");
    const QDateTime saturday(QDate(2018, 2, 17), QTime(14, 30), zone);
    // The 7 asks for Sunday, one day ahead. The clock goes back an hour that night, so adding 24
    // hours instead of a calendar day would give 13:30.
    WeekdayPickerCore picker(7, nullptr, [saturday] { return saturday; });
    const QDateTime date = picker.result().value(QStringLiteral("date")).toDateTime();
    EXPECT_EQ(date.date(), QDate(2018, 2, 18));
    EXPECT_EQ(date.time(), QTime(14, 30));
}

TEST(WeekdayPickerCore, DialogEndsWithOkMapOrNothing)
{
    KitHost host;
    for (bool ok : {true, false}) {
        DialogRoute *route = WeekdayPickerCore::show(host.page(), 1, wednesday);
        // Starts out valid, so the cancel case passes only if finished really delivers an invalid
        // QVariant.
        QVariant result = QStringLiteral("unset");
        QObject::connect(route, &DialogRoute::finished, [&](const QVariant &r) { result = r; });
        auto *picker = qobject_cast<WeekdayPickerCore *>(route->findChild<WeekdayPickerCore *>());
        ASSERT_NE(picker, nullptr);
        QTRY_VERIFY(picker->isVisible());
        // The action row: "OK" at the right edge, "Cancelar" left of it.
        const QPoint okAt(picker->width() - 30, picker->height() - 34);
        const QPoint cancelAt(picker->width() - 110, picker->height() - 34);
        click(picker, ok ? okAt : cancelAt);
        if (ok)
            EXPECT_EQ(result.toMap().value(QStringLiteral("weekday")).toString(), QStringLiteral("Segunda-feira"));
        else
            EXPECT_FALSE(result.isValid());
        // Either way of ending must leave no dialog open, which also clears the host for the next
        // round.
        EXPECT_FALSE(DialogHost::of(host.page())->canPop());
    }
}

} // namespace
