/*
 * Drives the form for a new UPS task, mostly through clicks, against a device simulator and a
 * database, then checks what the page shows, what the simulator received and which rows were
 * stored. Tests get their page from open(), which waits for the UPS link, and choose a frequency
 * before an action, because the frequency decides which actions are enabled. The main button opens
 * a warning dialog, and the outcome is read from toasts, commands and rows. One page keeps its
 * state through a whole test and its choices toggle, so the steps depend on their order. Results
 * come later than clicks, hence the polling.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"

#include "app/core/core_module.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/schedule_tasks_bloc.h"
#include "scheduled_task_list/src/ui/components/beep_checkboxes.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/form_heading.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"
#include "scheduled_task_list/src/ui/widgets/infos_popup.h"
#include "scheduled_task_list/src/ui/widgets/info_icon.h"
#include "scheduled_task_list/src/ui/widgets/schedule_task_alert_dialog.h"
#include "support/close_dialogs.h"
#include "platform/di/binder.h"
#include "support/kit_host.h"
#include "support/manual_timekeeper.h"
#include "support/task_pages_host.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString route = QStringLiteral("/scheduled_task_list/schedule_tasks/");

// Adds lookups for this page to the host fixture and keeps no state of its own: the router, the
// simulator, the toasts and the database access are inherited.
class ScheduleTasksPageTest : public TaskPagesHost
{
protected:
    // Goes to the route and waits for the device link, since immediate actions are enabled only
    // with a connected UPS. It returns a value, so it can use only non-fatal checks; the page may
    // come back null, and each caller asserts on it before going on.
    ScheduleTasksPage *open()
    {
        ScheduleTasksPage *page = go<ScheduleTasksPage>(route);
        EXPECT_TRUE(waitUntil([&] { return page && page->isConnected(); }))
            << "the UPS was not found: the link is "
            << (router->rootInjector()->get<GetConnectionStateService>()->isConnected() ? "up" : "down")
            << ", the simulator heard " << simulator.receivedCommands().mid(0, 8).join(' ').toStdString();
        return page;
    }

    // A tap toggles: on a chosen box it clears the choice, so a test has to know the state of the
    // box before it taps.
    static void tap(CheckboxWithLabelCore *box) { click(box); }
    static CheckboxWithLabelCore *frequency(ScheduleTasksPage *page, ScheduleFrequency f)
    {
        return page->form()->frequencies()->checkbox(f);
    }
    // Finds the box of an action in whichever group holds it. The battery tests are asked first,
    // then the two beeper entries, which have their own component, and what is left (the shutdown
    // actions) is looked up in the general event group.
    static CheckboxWithLabelCore *action(ScheduleTasksPage *page, ScheduleEvent e)
    {
        if (EventTestCheckboxComponent::offered().contains(e))
            return page->form()->tests()->checkbox(e);
        if (e == ScheduleEvent::enableBeep)
            return page->form()->events()->beep()->enableBox();
        if (e == ScheduleEvent::disableBeep)
            return page->form()->events()->beep()->disableBox();
        return page->form()->events()->checkbox(e);
    }
    PopupCore *popup() const { return dialogContent<PopupCore>(); }
    // Gives an empty string when no popup is open, so it can be polled while a dialog is still on
    // its way.
    QString popupTitle() const { return popup() ? popup()->titleLabel()->text() : QString(); }
    // A dialog button, pressed once the dialog is laid out.
    void pressPrimary() { press(popup()->primaryButton()); }
    // Dereferences the popup without a check, so the caller first waits until it is open.
    void pressSecondary() { press(popup()->secondaryButton()); }
};

// Walks one page through the enabling rules. Each block starts from the choices the block before
// it left, so moving a tap changes what the later checks see.
TEST_F(ScheduleTasksPageTest, EnablingRulesFollowTheFrequencyTheActionAndTheUps)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    // Nothing chosen: every action is disabled and the main button says why.
    for (const ScheduleEvent e : {ScheduleEvent::shutdownPC, ScheduleEvent::quickTest, ScheduleEvent::enableBeep})
        EXPECT_FALSE(action(page, e)->props().enabled);
    EXPECT_TRUE(page->form()->events()->heading()->isDimmed());
    EXPECT_FALSE(page->mainButton()->props().enabled);
    // With no frequency chosen the button carries the run-now label; it changes to the scheduling
    // label once a frequency with a time is picked.
    EXPECT_EQ(page->mainButton()->props().label, "Executar Tarefa");
    EXPECT_FALSE(page->cancelEventButton()->props().enabled);

    tap(frequency(page, ScheduleFrequency::daily));
    EXPECT_EQ(page->frequency(), ScheduleFrequency::daily);
    EXPECT_EQ(page->mainButton()->props().label, "Agendar Tarefa");
    // Battery tests cannot be scheduled daily, so the entry stays disabled and a note beside it
    // gives the reason, while a shutdown is free to be chosen.
    EXPECT_FALSE(action(page, ScheduleEvent::quickTest)->props().enabled);
    EXPECT_FALSE(page->form()->tests()->dailyInfo()->isHidden());
    EXPECT_EQ(page->form()->tests()->dailyInfo()->message(), EventTestCheckboxComponent::dailyNote);
    EXPECT_TRUE(action(page, ScheduleEvent::shutdownPC)->props().enabled);
    // A daily task needs a time but no day, so only the time field opens.
    EXPECT_FALSE(page->form()->dateField()->props().enabled);
    EXPECT_TRUE(page->form()->timeField()->props().enabled);

    tap(frequency(page, ScheduleFrequency::weekly));
    // The same field serves both kinds of date: weekly asks for a weekday, once asks for a
    // calendar date, and only the label tells them apart here.
    EXPECT_EQ(page->form()->dateField()->props().label, "Selecione um dia da semana");
    EXPECT_TRUE(page->form()->tests()->dailyInfo()->isHidden());
    tap(frequency(page, ScheduleFrequency::once));
    EXPECT_EQ(page->form()->dateField()->props().label, "Selecione uma Data");

    // Immediately: no date or time; the battery test needs only the UPS.
    tap(frequency(page, ScheduleFrequency::immediately));
    EXPECT_TRUE(page->form()->dateTimeHeading()->isDimmed());
    EXPECT_FALSE(page->form()->dateField()->props().enabled);
    EXPECT_FALSE(page->form()->timeField()->props().enabled);
    tap(action(page, ScheduleEvent::quickTest));
    EXPECT_EQ(page->event(), ScheduleEvent::quickTest);
    EXPECT_TRUE(page->mainButton()->props().enabled);
    tap(action(page, ScheduleEvent::quickTest)); // a second click clears it
    EXPECT_EQ(page->event(), std::nullopt);
    EXPECT_FALSE(page->mainButton()->props().enabled);

    // The minutes field takes 1 to 99.
    tap(action(page, ScheduleEvent::minutesTest));
    EXPECT_TRUE(page->form()->minutesField()->props().enabled);
    // An empty text and 0 keep the button off, 5 and the upper limit 99 turn it on. The text is
    // set directly, so no typing filter takes part in these cases.
    for (const auto &[text, enabled] : std::vector<std::pair<QString, bool>>{{"", false}, {"0", false}, {"5", true}, {"99", true}}) {
        page->minutesText().setText(text);
        EXPECT_EQ(page->mainButton()->props().enabled, enabled) << text.toStdString();
        // The tooltip object exists only after it has been asked for, so it is null for the
        // disabled values as well as for the enabled ones.
        EXPECT_EQ(page->mainTooltip()->tooltip() == nullptr, true);
    }
    // Back to a value that disables the button before the tooltip is asked for, because the loop
    // ended on 99, which enables it.
    page->minutesText().setText(QStringLiteral("0"));
    page->mainTooltip()->showTooltip();
    ASSERT_NE(page->mainTooltip()->tooltip(), nullptr);
    page->mainTooltip()->hideTooltip();
    // Typing keeps one or two digits.
    page->minutesText().clear();
    page->form()->minutesField()->editor()->setFocus();
    // Real key presses pass through the editor's filter, unlike the setText calls above: of 1, a,
    // 2, 3 the letter is dropped and the 3 finds two digits already there, which leaves 12.
    QTest::keyClicks(page->form()->minutesField()->editor(), QStringLiteral("1a23"));
    EXPECT_EQ(page->minutesText().text(), "12");

    // Choosing a frequency again clears it and the action.
    tap(frequency(page, ScheduleFrequency::immediately));
    EXPECT_EQ(page->frequency(), std::nullopt);
    EXPECT_EQ(page->event(), std::nullopt);

    // Without the UPS an immediate action cannot start; scheduling still can.
    tap(frequency(page, ScheduleFrequency::immediately));
    tap(action(page, ScheduleEvent::shutdownPC));
    ASSERT_TRUE(simulator.unplug());
    // The page learns of the lost link some time after the simulator is unplugged, so the button
    // is looked at only after the page itself reports it.
    ASSERT_TRUE(waitUntil([&] { return !page->isConnected(); }));
    EXPECT_FALSE(page->mainButton()->props().enabled);
    tap(frequency(page, ScheduleFrequency::daily));
    // Changing the frequency has emptied the action, so this tap chooses it again. Had the action
    // been kept, the tap would clear it and the button would stay off.
    tap(action(page, ScheduleEvent::shutdownPC));
    // The time is written straight into the field's text; it is the last value a daily task needs.
    page->timeText().setText(QStringLiteral("10:00"));
    EXPECT_TRUE(page->mainButton()->props().enabled);
}

// Checks that an immediate beeper entry is open only when it would change something, and that a
// scheduled one is open in either state.
TEST_F(ScheduleTasksPageTest, TheBeeperEntriesFollowTheLiveReadings)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    BeepCheckboxes *beep = page->form()->events()->beep();
    tap(frequency(page, ScheduleFrequency::immediately));
    // The simulator's bit reads the opposite way to the beeper: 0 means on and 1 means off. The
    // page takes the new state from its next readings, hence the long waits after each change.
    ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 0"))); // beeper on
    ASSERT_TRUE(waitUntil([&] { return beep->beeperOn(); }, 10s));
    EXPECT_FALSE(beep->enableBox()->props().enabled);
    EXPECT_FALSE(beep->enableInfo()->isHidden());
    EXPECT_EQ(beep->enableInfo()->message(), BeepCheckboxes::enableNote);
    EXPECT_EQ(beep->enableInfo()->title(), "Nota");
    EXPECT_TRUE(beep->disableBox()->props().enabled);
    EXPECT_TRUE(beep->disableInfo()->isHidden());

    ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 1"))); // beeper off
    // Waits for the box as well as for the reading, so that the checks below do not run between
    // the two updates.
    ASSERT_TRUE(waitUntil([&] { return !beep->beeperOn() && !beep->disableBox()->props().enabled; }, 10s));
    EXPECT_TRUE(beep->enableBox()->props().enabled);
    EXPECT_FALSE(beep->disableInfo()->isHidden());
    EXPECT_EQ(beep->disableInfo()->message(), BeepCheckboxes::disableNote);

    tap(frequency(page, ScheduleFrequency::weekly));
    // The beeper is still off, yet both entries are open: what it will be doing when a weekly task
    // runs is not known now, so the present state closes neither.
    EXPECT_TRUE(beep->enableBox()->props().enabled);
    EXPECT_TRUE(beep->disableBox()->props().enabled);
}

// Follows one beeper action through its run, the state it brings about and a change made at the
// device, with the same choice held on the form all along.
TEST_F(ScheduleTasksPageTest, AnImmediateBeeperActionThatRanCannotRunAgainWhileTheBeeperIsAsItAsks)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    BeepCheckboxes *beep = page->form()->events()->beep();
    // Enabling is offered only while the beeper is off, so the device is put in that state before
    // the entry is tapped.
    ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 1"))); // beeper off
    ASSERT_TRUE(waitUntil([&] { return !beep->beeperOn(); }, 10s));
    tap(frequency(page, ScheduleFrequency::immediately));
    tap(action(page, ScheduleEvent::enableBeep));
    ASSERT_TRUE(page->mainButton()->props().enabled);
    const QString warning = QStringLiteral("Atenção com desligar ou reiniciar PC/UPS!");
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(warning) != nullptr; }));
    press(dialogTitled(warning)->primaryButton());
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa sendo executada.")));
    // Q is the command that toggles the beeper, so its arrival shows that the action really
    // reached the device.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));

    // The beeper is on now: the entry is disabled with its note but stays
    // chosen (a beeper action keeps the form), and the button follows it.
    ASSERT_TRUE(waitUntil([&] { return beep->beeperOn(); }, 10s));
    // The warning has to be gone before the click below, or the later check for a missing dialog
    // would find the old one.
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(warning) == nullptr; }));
    EXPECT_FALSE(beep->enableBox()->props().enabled);
    EXPECT_FALSE(beep->enableInfo()->isHidden());
    EXPECT_EQ(page->event(), ScheduleEvent::enableBeep);
    EXPECT_FALSE(page->mainButton()->props().enabled);
    // Looks at the widget's own state as well as at the props, since it is the widget that refuses
    // the click.
    EXPECT_FALSE(page->mainButton()->isEnabled());
    click(page->mainButton());
    // A dialog that must not appear cannot be waited for, so events run for a while before its
    // absence is checked.
    pumpEvents(300ms);
    EXPECT_EQ(dialogTitled(warning), nullptr);

    // Switched off at the device: the chosen action can run again.
    ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 1")));
    EXPECT_TRUE(waitUntil([&] { return page->mainButton()->props().enabled; }, 10s));
}

// Opens the warning while the action still makes sense, changes the beeper behind it, then
// confirms. The state has to be judged again at confirmation: a toggle sent then would undo what
// the user asked for.
TEST_F(ScheduleTasksPageTest, ABeeperThatChangesWhileTheWarningIsOpenIsRefusedNotRecorded)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    BeepCheckboxes *beep = page->form()->events()->beep();
    const QString warning = QStringLiteral("Atenção com desligar ou reiniciar PC/UPS!");
    // One beeper action with the starting state that makes it available and the note expected as a
    // toast when it is refused.
    struct Case {
        ScheduleEvent event;
        bool onBefore; // the beeper when the button is clicked
        QString refused;
    };
    const QList<Case> cases{{ScheduleEvent::enableBeep, false, BeepCheckboxes::enableNote},
                            {ScheduleEvent::disableBeep, true, BeepCheckboxes::disableNote}};
    // Returns nothing because fatal assertions need a void function. It ends once the page has
    // seen the new state, not just once the simulator has it.
    const auto setBeeper = [&](bool on) {
        ASSERT_TRUE(simulator.set(on ? QStringLiteral("bit 0 0") : QStringLiteral("bit 0 1")));
        ASSERT_TRUE(waitUntil([&] { return beep->beeperOn() == on; }, 10s));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refused.toStdString());
        // In the first case the beeper starts off, so enabling is offered; it is then turned on
        // behind the warning, and the confirmation is answered with the note of the enable entry.
        // The second case is the mirror image.
        setBeeper(c.onBefore);
        tap(frequency(page, ScheduleFrequency::immediately));
        tap(action(page, c.event));
        ASSERT_TRUE(page->mainButton()->props().enabled);
        click(page->mainButton());
        ASSERT_TRUE(waitUntil([&] { return dialogTitled(warning) != nullptr; }));

        // Changed at the device meanwhile: already as the task asks.
        setBeeper(!c.onBefore);
        // Forgets the commands received so far, so that a Q found below can only have come after
        // the confirmation.
        simulator.clearReceived();
        pressInDialog(dialogTitled(warning)->primaryButton()); // "Executar evento"
        ASSERT_TRUE(toastSaid(c.refused));
        ASSERT_TRUE(dialogsGone());
        // Two polls go by: no toggle was sent and nothing was recorded.
        pumpEvents(2500ms);
        EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("Q")))
            << simulator.receivedCommands().join(' ').toStdString();
        EXPECT_FALSE(toasts->messages.contains(QStringLiteral("Tarefa sendo executada.")));
        // A beeper action that ran would leave a row under this event name; the query is made
        // after the pause so that a late write would be caught as well.
        const QList<SqlRow> rows =
            waitForTask(database()->query(QStringLiteral("SELECT alert_description FROM events_and_failures "
                                                         "WHERE event_description = 'Bipe'")));
        EXPECT_TRUE(rows.isEmpty()) << rows.value(0).value("alert_description").toString().toStdString();
        // The beeper keeps the state set at the device: a stray toggle would have turned it back.
        EXPECT_EQ(beep->beeperOn(), !c.onBefore);
        // Without this tap the next case's first tap would land on the chosen frequency and clear
        // it instead of choosing it.
        tap(frequency(page, ScheduleFrequency::immediately)); // the form kept its values: cleared
    }
}

// Opens the weekday, date and time pickers in turn and checks the text each leaves in its field,
// with one time picker cancelled in between.
TEST_F(ScheduleTasksPageTest, ThePickersFillTheFieldsAndACancelledPickerChangesNothing)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(frequency(page, ScheduleFrequency::weekly));
    click(page->form()->dateField());
    auto *weekday = dialogContent<WeekdayPickerCore>();
    ASSERT_NE(weekday, nullptr);
    // Qt counts Monday as 1 and Sunday as 7, while the picker counts from Sunday as 0. The
    // remainder by 7 turns Sunday's 7 into 0 and leaves the other days as they are.
    EXPECT_EQ(weekday->selected(), QDate::currentDate().dayOfWeek() % 7); // today preselected
    const QDate yesterday = QDate::currentDate().addDays(-1);
    weekday->select(yesterday.dayOfWeek() % 7);
    const QVariantMap picked = weekday->result();
    // Closing the route with the picker's own result hands the choice to the page without a click
    // on a confirm button.
    topDialog()->close(picked);
    ASSERT_TRUE(waitUntil([&] { return !page->dateText().text().isEmpty(); }));
    EXPECT_EQ(page->dateText().text(), WeekdayPickerCore::weekdayNames().at(yesterday.dayOfWeek() % 7));
    // A weekday stands for its next occurrence. Yesterday's weekday comes round again six days
    // from now, which is yesterday plus seven: on a Wednesday the 10th, Tuesday the 9th gives
    // Tuesday the 16th.
    EXPECT_EQ(page->chosenDate(), yesterday.addDays(7)); // six days ahead of today

    tap(frequency(page, ScheduleFrequency::once));
    EXPECT_TRUE(page->dateText().text().isEmpty()); // a new frequency empties the date
    click(page->form()->dateField());
    auto *date = dialogContent<DatePickerCore>();
    ASSERT_NE(date, nullptr);
    date->select(QDate(2025, 3, 5));
    // The picker gives its buttons as rectangles rather than child widgets, so the click is aimed
    // at the centre of the rectangle.
    click(date, date->okRect().center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return !page->dateText().text().isEmpty(); }));
    EXPECT_EQ(page->dateText().text(), "05/03/2025");

    click(page->form()->timeField());
    auto *time = dialogContent<TimePickerCore>();
    ASSERT_NE(time, nullptr);
    click(time, time->cancelRect().center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return dialogContent<TimePickerCore>() == nullptr; }));
    EXPECT_TRUE(page->timeText().text().isEmpty());
    click(page->form()->timeField());
    // A second picker has been opened, so the pointer to the cancelled one is replaced before use.
    time = dialogContent<TimePickerCore>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->mode(), TimePickerCore::Mode::dial);
    // The picker proposes a time the test does not know beforehand; it is read before OK, while
    // the dialog is surely still there.
    const QTime chosen = time->time();
    click(time, time->okRect().center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return !page->timeText().text().isEmpty(); }));
    EXPECT_EQ(page->timeText().text(), chosen.toString("HH:mm"));
}

// Runs an immediate battery test cancelled at the warning, then confirmed twice, and at last a
// shutdown refused at its second question.
TEST_F(ScheduleTasksPageTest, RunNowWarnsFirstClearsTheFormAndToastsOncePerOutcome)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    // The mediator holds the event in progress, null when there is none, which shows whether
    // anything was started without relying on the page.
    auto mediator = router->rootInjector()->get<EventMediator>();
    const QString testWarning = QStringLiteral("Atenção com testes de bateria!");
    // Cancelling the warning runs nothing; the form is empty at once.
    tap(frequency(page, ScheduleFrequency::immediately));
    tap(action(page, ScheduleEvent::quickTest));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(testWarning) != nullptr; }));
    EXPECT_EQ(dialogTitled(testWarning)->primaryButton()->props().label, "Executar evento");
    // Opening the warning has already emptied the form, unlike the beeper actions, which keep it.
    // Each new run therefore chooses the frequency and the action again.
    EXPECT_EQ(page->frequency(), std::nullopt);
    EXPECT_EQ(page->event(), std::nullopt);
    pressInDialog(dialogTitled(testWarning)->secondaryButton());
    ASSERT_TRUE(dialogsGone());
    pumpEvents(300ms);
    EXPECT_EQ(mediator->ongoingEvent(), nullptr);
    // T is the command that the confirmed quick test sends in the loop below.
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("T")));

    // Confirmed: the test starts, "Cancelar Evento Ativo" comes alive.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        tap(frequency(page, ScheduleFrequency::immediately));
        tap(action(page, ScheduleEvent::quickTest));
        click(page->mainButton());
        ASSERT_TRUE(waitUntil([&] { return dialogTitled(testWarning) != nullptr; }));
        pressInDialog(dialogTitled(testWarning)->primaryButton());
        // Messages and commands add up over the whole test, so the run number is also the count to
        // wait for: one in the first run, two in the second.
        ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa sendo executada."), run));
        ASSERT_TRUE(dialogsGone());
        ASSERT_TRUE(waitUntil([&] { return page->isRunning(); }));
        EXPECT_TRUE(page->cancelEventButton()->props().enabled);
        EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("T"), run));
        click(page->cancelEventButton());
        ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa cancelada com sucesso!"), run));
        ASSERT_TRUE(waitUntil([&] { return !page->isRunning(); }));
        EXPECT_FALSE(page->cancelEventButton()->props().enabled);
        // The cancelled test's app-wide dialog covers the page: closed as a
        // user closes it before the next run.
        ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }, 5s));
        // The dialog moves while it opens, so closing waits until its content stands still.
        ASSERT_TRUE(waitUntilStill(openDialog()->content()));
        closeDialogs(DialogHost::of(page));
        ASSERT_TRUE(dialogsGone());
    }
    pumpEvents(300ms);
    // The waits in the loop are met once enough messages have come; this exact count after a pause
    // is what finds a toast shown twice.
    EXPECT_EQ(toasts->messages.count(QStringLiteral("Tarefa sendo executada.")), 2);
    EXPECT_EQ(toasts->messages.count(QStringLiteral("Tarefa cancelada com sucesso!")), 2);

    // A shutdown asks twice: the warning, then the UPS alert; its "Cancelar"
    // runs nothing.
    const QString shutdownWarning = QStringLiteral("Atenção com desligar ou reiniciar PC/UPS!");
    const QString upsAlert = QStringLiteral("Atenção com desligar e reiniciar o UPS!");
    tap(frequency(page, ScheduleFrequency::immediately));
    tap(action(page, ScheduleEvent::shutdownPCAndRestartNobreak));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(shutdownWarning) != nullptr; }));
    pressInDialog(dialogTitled(shutdownWarning)->primaryButton());
    // The second question is a dialog of another type, so both its type and its title are checked.
    ASSERT_TRUE(waitUntil([&] { return dialogTitled<ScheduleTaskAlertDialog>(upsAlert) != nullptr; }));
    EXPECT_EQ(dialogTitled(upsAlert)->primaryButton()->props().label, "Executar evento");
    pressInDialog(dialogTitled(upsAlert)->secondaryButton());
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(upsAlert) == nullptr; }));
    pumpEvents(300ms);
    // Accepting the first question alone must not reach the shutdown call.
    EXPECT_TRUE(shutdownLog.calls().isEmpty());
    // The battery-test tracker looks once a second: it sees the cancel and
    // ends before the program goes with the test.
    pumpEvents(2500ms);
}

// Schedules two different actions for the same minute through the form, then answers the conflict
// by deleting the older task.
TEST_F(ScheduleTasksPageTest, SchedulingATakenMinuteShowsTheDialogAndTheToastThenReplaces)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    // Tomorrow at 10:00 lies ahead at any hour the test may run.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // Fills in the form for tomorrow at 10:00 and confirms the warning. It does not wait for the
    // outcome, because the first call ends in success and the second in a conflict.
    auto pick = [&](ScheduleEvent event) {
        tap(frequency(page, ScheduleFrequency::once));
        tap(action(page, event));
        click(page->form()->dateField());
        auto *date = dialogContent<DatePickerCore>();
        ASSERT_NE(date, nullptr);
        date->select(tomorrow);
        click(date, date->okRect().center().toPoint());
        ASSERT_TRUE(waitUntil([&] { return !page->dateText().text().isEmpty(); }));
        click(page->form()->timeField());
        auto *time = dialogContent<TimePickerCore>();
        ASSERT_NE(time, nullptr);
        // Gives the page a fixed time by closing the picker with it, as the proposed time would
        // change from run to run.
        topDialog()->close(QTime(10, 0));
        ASSERT_TRUE(waitUntil([&] { return page->timeText().text() == "10:00"; }));
        click(page->mainButton());
        ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; }));
        EXPECT_EQ(popup()->primaryButton()->props().label, "Agendar evento");
        pressPrimary();
    };
    pick(ScheduleEvent::shutdownPC);
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa agendada com sucesso!")));
    pick(ScheduleEvent::shutdownPCAndNobreak);
    ASSERT_TRUE(waitUntil([&] { return popupTitle() == "Esta data ou horário não estão disponíveis!"; }, 10s));
    ASSERT_TRUE(toastSaid(QStringLiteral("Erro ao adicionar tarefa agendada")));
    // The replacement has to work from values held elsewhere, since the form no longer has the
    // task when the conflict dialog is answered.
    EXPECT_EQ(page->frequency(), std::nullopt); // the form is already empty
    EXPECT_EQ(popup()->secondaryButton()->props().label, "Apagar tarefa existente");
    pressSecondary();
    // The first task already produced this message once, so the replacement is proved by the
    // second one.
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa agendada com sucesso!"), 2));

    auto sqlite = router->rootInjector()->get<SQLiteService>();
    auto database = waitForTask(sqlite->openDatabase());
    const auto rows = waitForTask(database->query(QStringLiteral("SELECT date_time, events FROM scheduled_tasks")));
    // One row with the later action shows that the older task was removed and not merely joined by
    // the new one.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("events").toString(), "Desligar PC + UPS");
    // Dates are stored as year, month, day with seconds and milliseconds, so 10:00 becomes
    // 10:00:00.000.
    EXPECT_EQ(rows.first().value("date_time").toString(), tomorrow.toString("yyyy-MM-dd") + " 10:00:00.000");
}

// The engine's clock on 10 February 2027 (the status poll keeps the real one).
class ScheduleTasksOnAClockTest : public ScheduleTasksPageTest
{
protected:
    // Puts the manual clock under the name by which the host's clock is looked up, so tests of
    // this class run on a day they choose.
    void bindHost(Binder &host) override
    {
        host.instance<Timekeeper>(std::shared_ptr<Timekeeper>(clock)).named(CoreModule::hostClockName);
    }
    // Made together with the fixture, so it exists by the time bindHost hands it out. The day lies
    // between 30 January and the end of a February with 28 days, which the monthly test needs.
    std::shared_ptr<ManualTimekeeper> clock =
        std::make_shared<ManualTimekeeper>(QDateTime(QDate(2027, 2, 10), QTime(9, 0)));
};

// A monthly task of the 30th has no such day in February. The test checks that the run moves to
// the month's last day without the task forgetting the day it was made for.
TEST_F(ScheduleTasksOnAClockTest, AMonthlyTaskMovedOntoAShorterMonthsEndKeepsItsOwnDay)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(frequency(page, ScheduleFrequency::monthly));
    tap(action(page, ScheduleEvent::shutdownPC));
    // The 30th of the month before: its next run is 28 February.
    click(page->form()->dateField());
    auto *date = dialogContent<DatePickerCore>();
    ASSERT_NE(date, nullptr);
    date->select(QDate(2027, 1, 30));
    click(date, date->okRect().center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return page->dateText().text() == "30/01/2027"; }));
    click(page->form()->timeField());
    ASSERT_NE(dialogContent<TimePickerCore>(), nullptr);
    topDialog()->close(QTime(8, 0));
    ASSERT_TRUE(waitUntil([&] { return page->timeText().text() == "08:00"; }));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; }));
    pressPrimary();
    ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa agendada com sucesso!")));
    // The date alone would say 28, so the chosen day 30 is stored beside the frequency.
    EXPECT_EQ(storedRows(), QStringList{"2027-02-28 08:00:00.000 Desligar PC Mensalmente (dia 30)"});
}

TEST_F(ScheduleTasksPageTest, InfoShowsTheRulesAndCancelGoesToTheList)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    click(page->infoButton());
    ASSERT_TRUE(waitUntil([&] { return dialogContent<InfosPopup>() != nullptr; }));
    EXPECT_EQ(popupTitle(), "Informações");
    EXPECT_EQ(InfosPopup::lines().size(), 7);
    pressPrimary();
    // The popup has to be closed first, or the wait after the second press would be met by the one
    // still open.
    ASSERT_TRUE(waitUntil([&] { return popup() == nullptr; }));
    // Once per state: a second press shows it again.
    click(page->infoButton());
    ASSERT_TRUE(waitUntil([&] { return dialogContent<InfosPopup>() != nullptr; }));
    pressPrimary();

    // Leaves with a choice already made, which shows that a half-filled form does not hold the
    // user back.
    tap(frequency(page, ScheduleFrequency::daily));
    click(page->cancelButton());
    ASSERT_TRUE(waitUntil([&] { return router->currentPath() == "/scheduled_task_list/"; }));
}

// Leaves the page at its most awkward moment, with a dialog open and a store waiting for the
// database, and checks that the store is finished without the page.
TEST_F(ScheduleTasksPageTest, LeavingTheRouteWhileAHandlerWaitsTouchesNothingThatIsGone)
{
    ScheduleTasksPage *page = open();
    ASSERT_NE(page, nullptr);
    // This shared pointer keeps the bloc alive after the page has gone, so that its closed state
    // can still be read; the page is followed by a QPointer, which turns null when it is deleted.
    const std::shared_ptr<ScheduleTasksBloc> bloc = page->bloc();
    QPointer<ScheduleTasksPage> watched(page);
    // The warning is open when the route is left: the page closes its own dialog.
    tap(frequency(page, ScheduleFrequency::daily));
    tap(action(page, ScheduleEvent::shutdownPC));
    page->timeText().setText(QStringLiteral("10:00"));
    click(page->mainButton());
    ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; }));
    QPointer<DialogRoute> warning = topDialog();
    // A store is under way too, held back until the page is gone.
    std::unique_ptr<DatabaseHold> hold = holdDatabase();
    // Added to the bloc directly and for 11:00, not the form's 10:00: the warning is never
    // confirmed, so the one row expected later comes from this event.
    bloc->add<ScheduleTaskEvent>(TaskValues{ScheduleEvent::shutdownPC, ScheduleFrequency::daily, std::nullopt,
                                            QTime(11, 0), std::nullopt});
    router->navigate(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return watched.isNull() && bloc->isClosed(); }));
    // Either outcome will do: the dialog may be deleted already, or closed and waiting for its
    // deletion.
    EXPECT_TRUE(warning.isNull() || warning->isClosed());
    // The list of registered jobs is read from the implementation, so the service is cast to it
    // first.
    auto *scheduler = dynamic_cast<ScheduleTasksServiceImpl *>(router->rootInjector()->get<ScheduleTasksService>().get());
    ASSERT_NE(scheduler, nullptr);
    // The database is still held, so there is no row yet, and a job must not be registered before
    // its row.
    EXPECT_TRUE(scheduler->scheduledIds().isEmpty());
    hold->release();
    // The store ends after the page went: the row gets its job, and nothing
    // is shown, neither a toast nor a dialog of the gone page.
    ASSERT_TRUE(waitUntil([&] { return scheduler->scheduledIds().size() == 1; }, 10s))
        << "rows: " << waitForTask(waitForTask(router->rootInjector()->get<SQLiteService>()->openDatabase())->query(QStringLiteral("SELECT id FROM scheduled_tasks"))).size()
        << " toasts " << toasts->messages.join('|').toStdString();
    pumpEvents(300ms);
    EXPECT_TRUE(toasts->messages.isEmpty()) << toasts->messages.join('|').toStdString();
    EXPECT_EQ(topDialog(), nullptr) << (topDialog() && topDialog()->content() ? topDialog()->content()->metaObject()->className() : "")
        << " " << (dialogContent<PopupCore>() ? dialogContent<PopupCore>()->titleLabel()->text().toStdString() : std::string());
    auto sqlite = router->rootInjector()->get<SQLiteService>();
    auto database = waitForTask(sqlite->openDatabase());
    const auto stored = waitForTask(database->query(QStringLiteral("SELECT id FROM scheduled_tasks")));
    ASSERT_EQ(stored.size(), 1);
    // The job goes by the id of the stored row, which ties the two together.
    EXPECT_EQ(scheduler->scheduledIds(), QList<int>{int(stored.first().value("id").toLongLong())});
    // And back: a fresh holder.
    ScheduleTasksPage *again = open();
    ASSERT_NE(again, nullptr);
    // The first bloc is still held here, so its address cannot have been used again and a
    // different pointer means a new object.
    EXPECT_NE(again->bloc(), bloc);
}

} // namespace
