/*
 * Exercises the edit page end to end: rows are written straight into the task table, the page is
 * opened through its route, its controls and dialogs are worked, and the result is read back from
 * the form, the toasts and the table. A task passes from its row into the form, through the
 * warning popup and, if its new minute is taken, a second popup, then back into the row. The last
 * test holds the database at chosen moments, so that leaving the page falls in the middle of a
 * read or a write.
 */
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"

#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/loading_list_core.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/edit_tasks_bloc.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/form_heading.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"
#include "support/kit_host.h"
#include "support/task_pages_host.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class EditTasksPageTest : public TaskPagesHost
{
protected:
    // Inserts the row with plain SQL, past the form and its checks, so a test can store text that
    // the page would write differently. The result serves as the task's id in the route.
    int store(const QString &date, const QString &events, const QString &frequency)
    {
        return int(waitForTask(database()->insert(
            QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
            {date, events, frequency})));
    }

    // The id is text so that malformed ones can be opened too. Waiting for the loading to end
    // covers both outcomes, form and error. A function that returns a value cannot use the ASSERT
    // macros, so a failed wait is only recorded and callers check the pointer themselves.
    EditTasksPage *open(const QString &id)
    {
        EditTasksPage *page = go<EditTasksPage>(QStringLiteral("/scheduled_task_list/edit_tasks/") + id);
        EXPECT_TRUE(waitUntil([&] { return page && !page->showsLoading(); }));
        return page;
    }

    // Looked up afresh on each call, because one popup can give way to another during a save; a
    // kept pointer could belong to the dialog before.
    PopupCore *popup() const { return dialogContent<PopupCore>(); }
};

QString future(int days, const char *time)
{
    return QDate::currentDate().addDays(days).toString("yyyy-MM-dd") + ' ' + QLatin1String(time);
}

TEST_F(EditTasksPageTest, TheFormOpensWithTheStoredTask)
{
    // A Sunday at least a week ahead.
    QDate sunday = QDate::currentDate().addDays(7);
    // Qt numbers Monday 1 to Sunday 7. The loop adds at most six days, so the date lies 7 to 13
    // days ahead.
    while (sunday.dayOfWeek() != 7)
        sunday = sunday.addDays(1);
    const int weekly = store(sunday.toString("yyyy-MM-dd") + " 07:30:00.000", "Desligar PC", "Semanalmente");
    // The minutes are part of the event's text: "(15m)" must come back as the minutes test with 15
    // in its field.
    const int minutes = store(future(3, "08:00:00.000"), "Teste bateria (15m)", "Mensalmente");

    EditTasksPage *page = open(QString::number(weekly));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->showsForm());
    // A weekly task shows its weekday's name in the date field; the full date stays behind it and
    // reappears below when the frequency changes.
    EXPECT_EQ(page->dateText().text(), "Domingo");
    EXPECT_EQ(page->timeText().text(), "07:30");
    EXPECT_EQ(page->frequency(), ScheduleFrequency::weekly);
    EXPECT_EQ(page->event(), ScheduleEvent::shutdownPC);
    EXPECT_TRUE(page->form()->events()->checkbox(ScheduleEvent::shutdownPC)->props().value);
    EXPECT_FALSE(page->form()->frequencies()->checkbox(ScheduleFrequency::immediately)->props().enabled);
    EXPECT_EQ(page->form()->dateField()->props().floatingLabelBehavior, FloatingLabelBehavior::always);
    EXPECT_TRUE(page->mainButton()->props().enabled);

    // The weekday picker opens on the task's weekday.
    click(page->form()->dateField());
    auto *weekday = dialogContent<WeekdayPickerCore>();
    ASSERT_NE(weekday, nullptr);
    // The picker counts Sunday as 0, unlike QDate, where it is 7.
    EXPECT_EQ(weekday->selected(), 0);
    // Closed without a result, so the date must still be the stored one in the next checks.
    topDialog()->close();

    // Another frequency keeps the date and time, shows the date as a date
    // and clears the action.
    click(page->form()->frequencies()->checkbox(ScheduleFrequency::monthly));
    EXPECT_EQ(page->dateText().text(), sunday.toString("dd/MM/yyyy"));
    EXPECT_EQ(page->timeText().text(), "07:30");
    // With no event chosen the form is incomplete, which is why the main button goes off although
    // date and time are still there.
    EXPECT_EQ(page->event(), std::nullopt);
    EXPECT_FALSE(page->mainButton()->props().enabled);
    // Clearing the frequency dims the date and time.
    click(page->form()->frequencies()->checkbox(ScheduleFrequency::monthly));
    EXPECT_TRUE(page->form()->dateTimeHeading()->isDimmed());
    EXPECT_FALSE(page->form()->timeField()->props().enabled);

    EditTasksPage *second = open(QString::number(minutes));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->event(), ScheduleEvent::minutesTest);
    EXPECT_EQ(second->minutesText().text(), "15");
    EXPECT_TRUE(second->form()->tests()->checkbox(ScheduleEvent::minutesTest)->props().value);
    // Zero is a number but no valid length for a test, so the button must refuse it.
    second->minutesText().setText("0");
    EXPECT_FALSE(second->mainButton()->props().enabled);
}

TEST_F(EditTasksPageTest, ABadOrMissingIdShowsTheLoadErrorInsteadOfTheForm)
{
    // The ids fail at different points: "doze" is not a number, while 4242 is one but has no row,
    // since this test stores nothing.
    for (const QString &id : {QStringLiteral("doze"), QStringLiteral(""), QStringLiteral("4242")}) {
        EditTasksPage *page = open(id);
        ASSERT_NE(page, nullptr) << id.toStdString();
        EXPECT_FALSE(page->showsForm());
        EXPECT_TRUE(page->messageLabel()->text().startsWith("Erro ao carregar o evento: "))
            << page->messageLabel()->text().toStdString();
        EXPECT_TRUE(page->messageLabel()->isVisible());
        // Told once, in the band: no toast repeats it.
        pumpEvents(300ms);
        EXPECT_FALSE(toasts->messages.contains(page->messageLabel()->text()));
        // Each round starts from the root route, and the wait keeps the next open from overlapping
        // this navigation.
        router->navigate("/");
        ASSERT_TRUE(waitUntil([&] { return router->currentPath() == "/"; }));
    }
}

TEST_F(EditTasksPageTest, RescheduleStoresTheChangeAndReplacesATakenMinute)
{
    const int edited = store(future(2, "09:00:00.000"), "Desligar PC", "Uma vez");
    // Takes 10:00 on the same day, the minute the edited task is moved to later.
    store(future(2, "10:00:00.000"), "Teste bateria (10s)", "Uma vez");
    EditTasksPage *page = open(QString::number(edited));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->showsForm());

    click(page->form()->events()->checkbox(ScheduleEvent::shutdownPCAndNobreak));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; }));
    EXPECT_EQ(popup()->titleLabel()->text(), "Atenção com desligar ou reiniciar PC/UPS!");
    EXPECT_EQ(popup()->primaryButton()->props().label, "Reagendar evento");
    press(popup()->primaryButton());
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa atualizada com sucesso!")));
    EXPECT_TRUE(storedRows().contains(future(2, "09:00:00.000") + " Desligar PC + UPS Uma vez"));
    // The form keeps its values.
    EXPECT_EQ(page->event(), ScheduleEvent::shutdownPCAndNobreak);

    // To the other task's minute: the date-unavailable dialog, then the replace.
    click(page->form()->timeField());
    ASSERT_NE(topDialog(), nullptr);
    // Closing the dialog with a QTime stands for picking that time; the form takes it as the
    // dialog's result.
    topDialog()->close(QTime(10, 0));
    ASSERT_TRUE(waitUntil([&] { return page->timeText().text() == "10:00"; }));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; }));
    press(popup()->primaryButton());
    // The warning and the date-unavailable dialog are both PopupCore, so the title has to tell
    // them apart.
    ASSERT_TRUE(waitUntil([&] {
        return popup() && popup()->titleLabel()->text() == "Esta data ou horário não estão disponíveis!";
    }, 10s));
    press(popup()->secondaryButton());
    // The first save already raised this same text, hence the 2.
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa atualizada com sucesso!"), 2));
    // The whole table is compared: one row is left, so the task that held 10:00 is gone.
    EXPECT_EQ(storedRows(), QStringList{future(2, "10:00:00.000") + " Desligar PC + UPS Uma vez"});
}

TEST_F(EditTasksPageTest, AMonthlyTaskShownOnAShorterMonthsEndIsSavedWithItsOwnDay)
{
    // The next 28 (or 29) February at least two days ahead.
    QDate february(QDate::currentDate().year(), 2, 1);
    // On 27 February 2026 the last day, the 28th, is not later than tomorrow, so the test moves to
    // 2027; on the 26th it stays in 2026. The last day is worked out again below, because the new
    // year may be a leap year.
    if (QDate(february.year(), 2, february.daysInMonth()) <= QDate::currentDate().addDays(1))
        february = february.addYears(1);
    const QString shown = QDate(february.year(), 2, february.daysInMonth()).toString("yyyy-MM-dd") + " 08:00";
    // A task of the 30th whose next run is February's last day, as an
    // older file holds it.
    const int id = store(shown + ":00.030", "Desligar PC", "Mensalmente");
    EditTasksPage *page = open(QString::number(id));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->showsForm());

    click(page->form()->events()->checkbox(ScheduleEvent::shutdownPCAndNobreak));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; }));
    press(popup()->primaryButton());
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa atualizada com sucesso!")));
    // The day 30 that came in as the fraction ".030" must survive the save: the fraction returns
    // to zero and the day is kept separately, although the date shown is the 28th or 29th.
    EXPECT_EQ(storedRows(), QStringList{shown + ":00.000 Desligar PC + UPS Mensalmente (dia 30)"});
}

TEST_F(EditTasksPageTest, LeavingWhileTheLoadOrTheUpdateWaitsTouchesNothingThatIsGone)
{
    const int id = store(future(2, "09:00:00.000"), "Desligar PC", "Uma vez");
    // Left while the row is being read: the read waits behind the held
    // database until the page is gone.
    std::unique_ptr<DatabaseHold> hold = holdDatabase();
    // The open helper cannot serve here, since it waits for the loading to end and the held
    // database prevents that.
    ASSERT_TRUE(router->navigate(QStringLiteral("/scheduled_task_list/edit_tasks/") + QString::number(id)));
    // Until the row is read the band holds the list loader.
    auto *loading = router->currentPage() ? router->currentPage()->findChild<EditTasksPage *>() : nullptr;
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->showsLoading());
    ASSERT_NE(loading->loadingIndicator(), nullptr);
    EXPECT_TRUE(loading->loadingIndicator()->isVisibleTo(loading));
    // A weak pointer watches the bloc without keeping it alive; a shared one would stop it from
    // ever expiring in this test.
    const std::weak_ptr<EditTasksBloc> reading = loading->bloc();
    const QPointer<EditTasksPage> left(loading);
    ASSERT_TRUE(router->navigate(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return left.isNull(); }));
    // Only the waiting read still holds the closed holder.
    ASSERT_FALSE(reading.expired());
    EXPECT_TRUE(reading.lock()->isClosed());
    hold->release();
    ASSERT_TRUE(waitUntil([&] { return reading.expired(); })) << "the read never ended";
    pumpEvents(300ms);
    EXPECT_TRUE(toasts->messages.isEmpty()) << toasts->messages.join('|').toStdString();

    // Left while the change is being stored: the row is rewritten, the gone
    // page shows nothing.
    EditTasksPage *page = open(QString::number(id));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->showsForm());
    const std::weak_ptr<EditTasksBloc> storing = page->bloc();
    const QPointer<EditTasksPage> watched(page);
    hold = holdDatabase();
    // Sent straight to the bloc, so no warning popup has to be answered first. The hold is taken
    // only after the form has loaded, or the load itself would wait behind it.
    page->bloc()->add<EditTasks::UpdateEditTasksEvent>(
        QString::number(id), TaskValues{ScheduleEvent::shutdownPCAndNobreak, ScheduleFrequency::once,
                                        QDate::currentDate().addDays(2), QTime(9, 0), std::nullopt});
    ASSERT_TRUE(router->navigate(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
    ASSERT_FALSE(storing.expired());
    EXPECT_TRUE(storing.lock()->isClosed());
    hold->release();
    ASSERT_TRUE(waitUntil([&] { return storing.expired(); })) << "the update never ended";
    pumpEvents(300ms);
    EXPECT_TRUE(toasts->messages.isEmpty()) << toasts->messages.join('|').toStdString();
    // Leaving the page does not cancel the write: the new event is in the row.
    EXPECT_EQ(storedRows(), QStringList{future(2, "09:00:00.000") + " Desligar PC + UPS Uma vez"});
}

} // namespace
