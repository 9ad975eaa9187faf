// The task screens over twelve stored tasks of every frequency and kind of
// action: the list come back from "Nova tarefa" after a thirteenth task was
// scheduled there, with a row selected, its filter dialog, a filtered list
// and the toast after a deletion; the new-task page for each kind of action
// and its dialogs; the edit page of a bad id (the route's own picture is the
// edit page of the first task).
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/icon_actions.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_header.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/models/schedule_task_alerts.h"
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"
#include "scheduled_task_list/src/ui/components/beep_checkboxes.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/task_form_component.h"
#include "scheduled_task_list/src/ui/pages/scheduled_task_list_page.h"
#include "scheduled_task_list/src/ui/widgets/infos_popup.h"
#include "scheduled_task_list/src/ui/widgets/schedule_task_alert_dialog.h"
#include "scheduled_task_list/src/ui/widgets/task_dialogs.h"

#include <QDateTime>

#include <vector>

namespace {

// The edit route takes the task's id straight after the last slash, so editPath has to keep it.
const QString listPath = QStringLiteral("/scheduled_task_list/");
const QString newTaskPath = QStringLiteral("/scheduled_task_list/schedule_tasks/");
const QString editPath = QStringLiteral("/scheduled_task_list/edit_tasks/");

// Zero when no page is shown, which matches none of the widths the states test for.
int windowWidth(Router &router)
{
    QWidget *page = router.currentPage();
    return page && page->window() ? page->window()->width() : 0;
}

bool showsDark(Router &router) { return router.rootInjector()->get<AppThemeBloc>()->showsDark(); }

// Twelve tasks; the first (id 1 on the tool's fresh database) is the one
// the edit route opens. Stored once, whichever task route asks first.
bool seed(Router &router)
{
    const QDate today = QDate::currentDate();
    // The search starts tomorrow, so the first task is always in the future: run on a Saturday it
    // falls on the next day, run on a Sunday it falls a week ahead.
    QDate sunday = today.addDays(1);
    while (sunday.dayOfWeek() != 7)
        sunday = sunday.addDays(1);
    struct Row {
        QDate date;
        const char *time;
        const char *events;
        const char *frequency;
    };
    // Dates are counted from today, so the tasks are still to come whenever the tool runs. The
    // texts are the stored values themselves: the filter below and the query in newTaskAndBack()
    // match on them.
    const std::vector<Row> rows = {
        {sunday, "07:30", "Teste bateria (15m)", "Semanalmente"},
        {today.addDays(1), "22:00", "Desligar PC", "Uma vez"},
        {today.addDays(2), "08:00", "Bipe (desativar)", "Diariamente"},
        {today.addDays(3), "03:00", "Teste bateria (10s)", "Mensalmente"},
        {today.addDays(4), "23:30", "Desligar PC + UPS", "Uma vez"},
        {today.addDays(5), "06:00", "Bipe", "Diariamente"},
        {today.addDays(6), "12:00", "Teste bateria (autonomia baixa)", "Mensalmente"},
        {today.addDays(8), "18:45", "Desligar PC + Reiniciar UPS", "Semanalmente"},
        {today.addDays(10), "09:15", "Teste bateria (120m)", "Uma vez"},
        {today.addDays(12), "21:00", "Desligar PC", "Semanalmente"},
        {today.addDays(15), "02:00", "Teste bateria (5m)", "Mensalmente"},
        {today.addDays(20), "07:00", "Desligar PC + UPS", "Mensalmente"},
    };
    // Finding tasks already stored is a success too: the early return only leaves the work, and
    // inTransaction() still answers true. The rows are copied into the lambda, so it does not
    // depend on this function's locals.
    return shots::inTransaction(router, [rows](SqlExecutor &executor) {
        if (!executor.query(QStringLiteral("SELECT id FROM scheduled_tasks LIMIT 1")).isEmpty())
            return;
        for (const Row &row : rows) {
            // The date and time are joined into one text, so "07:30" is stored as the date, a
            // space and 07:30:00.000.
            executor.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
                            {row.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                                 + QLatin1String(row.time) + QStringLiteral(":00.000"),
                             QString::fromUtf8(row.events), QString::fromUtf8(row.frequency)});
        }
    });
}

// Toasts go at once, so that none stands over the next route's pictures.
void dismissToasts(Router &router)
{
    QWidget *page = router.currentPage();
    if (!page || !page->window())
        return;
    // Searched from the window and not from the page, since a toast may belong to a layer outside
    // the page.
    for (SnackBarCore *toast : page->window()->findChildren<SnackBarCore *>())
        toast->dismissNow();
}

// --- the list ---

ScheduledTaskListPage *shownList(Router &router)
{
    // The page is looked up again at every poll, because navigation can replace it while waiting.
    // After a timeout the page last found is returned even if its table is not up yet; null means
    // that no list page was there.
    ScheduledTaskListPage *page = nullptr;
    shots::waitFor([&] {
        page = shots::pageOf<ScheduledTaskListPage>(router);
        return page && page->isVisible() && page->bloc()->stateIs<SuccessScheduledTaskListState>()
               && page->body()->showsTable();
    });
    return page;
}

// Clicks the checkboxes of the first `count` rows, or of fewer when the table is shorter. A click
// toggles, so a second call with the same count takes the selection back.
void tickRows(ScheduledTaskListPage *page, int count)
{
    const QList<DataTableRow *> rows = page->table()->rowWidgets();
    for (int i = 0; i < count && i < rows.size(); ++i)
        shots::press(rows.at(i)->checkbox());
}

// Declared ahead because listStates() starts with it, while its body stands with the helpers of
// the new-task page.
void newTaskAndBack(Router &router, const std::function<void(const QString &)> &save);

void listStates(Router &router, const std::function<void(const QString &)> &save)
{
    newTaskAndBack(router, save);
    // Fetched only now: newTaskAndBack() leaves the list and enters it again, so a page pointer
    // taken before it could be stale.
    ScheduledTaskListPage *page = shownList(router);
    if (!page)
        return;
    // One row selected: edit and delete.
    tickRows(page, 1);
    shots::settle(400);
    save(QStringLiteral("selected"));
    // The same row is clicked again, so that the filter and deletion pictures start with nothing
    // selected.
    tickRows(page, 1);
    const int width = windowWidth(router);
    // The rest is taken at 1280 in both themes and at 800 only in the dark one; at 800 in the
    // light theme the function ends here.
    if (width != 1280 && !(width == 800 && showsDark(router)))
        return;

    // The filter dialog with a frequency and a range chosen, then the chips.
    shots::press(page->table()->header()->filterButton());
    if (ScheduledTasksFilter *panel = page->filterPanel()) {
        panel->frequencyFilter()->props().onChanged(QStringLiteral("Semanalmente"));
        // The range runs from today's midnight to the last second of the thirtieth day ahead. All
        // twelve tasks lie inside it, the furthest being twenty days away, so the frequency alone
        // narrows the list to the three "Semanalmente" rows.
        panel->pickStartDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
        panel->pickEndDate(QDateTime(QDate::currentDate().addDays(30), QTime(23, 59, 59)));
        shots::settle(250);
        save(QStringLiteral("filter_dialog"));
        panel->core()->filter();
    }
    // Waits for the filters to reach the bloc's state as well as for the table, since the table of
    // the unfiltered list would satisfy the second test at once.
    shots::waitFor([&] {
        const auto *state = page->bloc()->stateAs<SuccessScheduledTaskListState>();
        return state && !state->filters.isEmpty() && page->body()->showsTable();
    });
    shots::settle(250);
    save(QStringLiteral("filtered"));
    shots::press(page->table()->header()->filterButton());
    // The filter is taken off before the deletion, so that the rows ticked next come from the
    // whole list again.
    if (ScheduledTasksFilter *panel = page->filterPanel())
        panel->clear();
    shots::closeDialogs(page);
    page = shownList(router);
    if (!page)
        return;

    // The two latest deleted (never the edit route's task): the toast with
    // "Desfazer", which is then taken.
    tickRows(page, 2);
    if (IconActions *actions = page->table()->header()->iconActions())
        shots::press(actions->deleteButton());
    // deletedTasks in the state marks the deletion as done, and it is what the undo clears again
    // further down.
    shots::waitFor([&] {
        const auto *state = page->bloc()->stateAs<SuccessScheduledTaskListState>();
        return state && state->deletedTasks && page->body()->showsTable();
    });
    shots::settle(700); // the toast's entrance
    save(QStringLiteral("deleted"));
    // Toasts already leaving, and those without an action, are passed over: only the one offering
    // the undo may be pressed.
    for (SnackBarCore *toast : page->window()->findChildren<SnackBarCore *>()) {
        if (!toast->isLeaving() && toast->props().action)
            toast->pressAction();
    }
    // Twelve is the seeded count, the thirteenth task having been removed earlier. Waiting for it
    // makes the next width or theme start from the same rows.
    shots::waitFor([&] {
        const auto *state = page->bloc()->stateAs<SuccessScheduledTaskListState>();
        return state && !state->deletedTasks && state->page.totalItems == 12;
    });
    dismissToasts(router);
    shots::settle(300);
}

// --- the new-task page ---

// As the box's own click does.
void tap(CheckboxWithLabelCore *box)
{
    // The callback gets the opposite of the present value, and the box itself is not touched. A
    // missing box or callback makes this a no-op.
    if (box && box->props().onChanged)
        box->props().onChanged(!box->props().value);
}

// Goes to the home page first, so that the form is left and entered again instead of keeping the
// choices of the pictures before. The wait is thirty seconds, longer than the usual ten, because
// it also needs isConnected() to be true.
ScheduleTasksPage *freshNewTask(Router &router)
{
    router.navigate(QStringLiteral("/"));
    shots::waitFor([&] { return router.currentPath() == QStringLiteral("/"); });
    router.navigate(newTaskPath);
    ScheduleTasksPage *page = nullptr;
    shots::waitFor([&] {
        return (page = shots::pageOf<ScheduleTasksPage>(router)) && page->isVisible() && page->isConnected();
    }, 30000);
    return page;
}

// "Nova tarefa" from the list, a daily "Desligar PC" scheduled there and
// "Cancelar": the list as it is now, thirteen tasks. The task then goes
// again (row and job), and the list is entered afresh.
void newTaskAndBack(Router &router, const std::function<void(const QString &)> &save)
{
    ScheduledTaskListPage *list = shownList(router);
    if (!list)
        return;
    // The button is found by its object name. If that name changes, press() gets null and only
    // waits, no form appears and this function returns without its picture.
    shots::press(list->table()->header()->findChild<QWidget *>(QStringLiteral("newTaskButton")));
    ScheduleTasksPage *form = nullptr;
    shots::waitFor([&] { return (form = shots::pageOf<ScheduleTasksPage>(router)) && form->isVisible(); });
    if (!form)
        return;
    // The page's first-visit tutorial, when this is the first visit.
    shots::settle(600);
    shots::closeDialogs(form);
    shots::settle(300);
    tap(form->form()->frequencies()->checkbox(ScheduleFrequency::daily));
    tap(form->form()->events()->checkbox(ScheduleEvent::shutdownPC));
    // The time from its picker, as the form takes it.
    shots::press(form->form()->timeField());
    shots::waitFor([&] {
        DialogRoute *top = DialogHost::of(form)->top();
        return top && !top->isClosed() && qobject_cast<TimePickerCore *>(top->content());
    });
    // Closing the route with a time hands that time over as the picker's result, so the clock face
    // needs no clicks. The wait below confirms that the form has taken it.
    if (DialogRoute *picker = DialogHost::of(form)->top())
        picker->close(QTime(4, 0));
    shots::waitFor([&] { return form->timeText().text() == QStringLiteral("04:00"); });
    shots::closeDialogs(form);
    shots::settle(200);
    shots::press(form->mainButton());
    PopupCore *warning = nullptr;
    // `warning` is set afresh at every poll and is null while the top dialog is closed or is not a
    // PopupCore, so the wait ends only on an open popup.
    shots::waitFor([&] {
        DialogRoute *top = DialogHost::of(form)->top();
        return (warning = top && !top->isClosed() ? qobject_cast<PopupCore *>(top->content()) : nullptr) != nullptr;
    });
    if (!warning)
        return;
    shots::settle(900); // the dialog's entrance
    // Where the pointer would click, the dialog standing still.
    QWidget *accept = warning->primaryButton();
    // The click goes to the window at the button's centre, so it lands on whatever stands at that
    // point. That is why the entrance has to be over first: a button still moving would be missed.
    shots::pressAt(accept->window(), accept->mapTo(accept->window(), accept->rect().center()));
    QList<qint64> added;
    // Asks the database itself until the new row is there. The list is emptied at each round, so
    // that no id is collected twice.
    shots::waitFor([&] {
        added.clear();
        shots::inTransaction(router, [&added](SqlExecutor &executor) {
            // No seeded task pairs "Desligar PC" with "Diariamente", so this finds only the task
            // scheduled here. The seed has to stay that way: the ids found are deleted below, and
            // a matching seeded row would go with them.
            for (const SqlRow &row : executor.query(QStringLiteral(
                     "SELECT id FROM scheduled_tasks WHERE events = 'Desligar PC' AND frequency = 'Diariamente'")))
                added << row.value(QStringLiteral("id")).toLongLong();
        });
        return !added.isEmpty();
    });
    shots::closeDialogs(form);
    shots::press(form->cancelButton());
    // Thirteen is the twelve seeded tasks plus the new one. The list page is looked up at each
    // poll because leaving the form brings it back only after a while.
    shots::waitFor([&] {
        ScheduledTaskListPage *back = shots::pageOf<ScheduledTaskListPage>(router);
        const auto *state = back ? back->bloc()->stateAs<SuccessScheduledTaskListState>() : nullptr;
        return state && state->page.totalItems == 13 && back->body()->showsTable();
    });
    dismissToasts(router);
    shots::settle(500);
    save(QStringLiteral("after_new_task"));

    // Removing the row returns the table to twelve tasks, the count that listStates() waits for
    // after its undo and that the next run adds one to.
    shots::inTransaction(router, [added](SqlExecutor &executor) {
        for (const qint64 id : added)
            executor.update(QStringLiteral("DELETE FROM scheduled_tasks WHERE id = ?"), {id});
    });
    auto tasks = router.rootInjector()->get<ScheduleTasksService>();
    // The job list changes at once; nothing is awaited inside.
    for (const qint64 id : added) {
        // The row's id also names its job. Deleting the row alone would leave the job scheduled,
        // and it would still be due to shut the PC down at its time.
        QCoro::Task<void> cancelling = tasks->cancelTask(int(id));
        (void)cancelling;
    }
    // The row was deleted directly in the database, past the list's bloc, so the list is left and
    // entered again to load what is stored now.
    router.navigate(QStringLiteral("/"));
    shots::waitFor([&] { return router.currentPath() == QStringLiteral("/"); });
    router.navigate(listPath);
    shownList(router);
    shots::settle(300);
}

void newTaskStates(Router &router, const std::function<void(const QString &)> &save)
{
    const auto shoot = [&](const QString &state) {
        shots::settle(400);
        save(state);
    };
    // Run now, at every width in both themes.
    ScheduleTasksPage *page = shots::pageOf<ScheduleTasksPage>(router);
    if (!page)
        return;
    // The frequency is chosen before the action here and in the states below, as a user going
    // through the form would.
    tap(page->form()->frequencies()->checkbox(ScheduleFrequency::immediately));
    tap(page->form()->tests()->checkbox(ScheduleEvent::quickTest));
    shoot(QStringLiteral("now"));
    if (windowWidth(router) != 1280)
        return;

    // Each kind of action, 1280 wide.
    if (!(page = freshNewTask(router)))
        return;
    tap(page->form()->frequencies()->checkbox(ScheduleFrequency::weekly));
    tap(page->form()->events()->checkbox(ScheduleEvent::shutdownPCAndRestartNobreak));
    // The date text depends on the frequency: a weekday's name for the weekly task here, a full
    // day/month/year for the monthly one below. The daily task sets only a time.
    page->dateText().setText(QStringLiteral("Sexta-feira"));
    page->timeText().setText(QStringLiteral("22:30"));
    shoot(QStringLiteral("weekly_shutdown"));
    tap(page->form()->frequencies()->checkbox(ScheduleFrequency::daily));
    tap(page->form()->events()->beep()->disableBox());
    page->timeText().setText(QStringLiteral("08:00"));
    shoot(QStringLiteral("daily_beep"));
    tap(page->form()->frequencies()->checkbox(ScheduleFrequency::monthly));
    tap(page->form()->tests()->checkbox(ScheduleEvent::minutesTest));
    page->minutesText().setText(QStringLiteral("15"));
    // Two months ahead keeps the date in the future on whatever day the tool runs.
    page->dateText().setText(QDate::currentDate().addMonths(2).toString(QStringLiteral("dd/MM/yyyy")));
    page->timeText().setText(QStringLiteral("03:00"));
    shoot(QStringLiteral("monthly_test"));
    tap(page->form()->frequencies()->checkbox(ScheduleFrequency::immediately));
    tap(page->form()->events()->beep()->disableBox());
    // The note beside the beeper entry that cannot run now.
    BeepCheckboxes *beep = page->form()->events()->beep();
    // Tapped once more only while beeperOn() is true; otherwise the box stays as the tap above
    // left it.
    if (beep->beeperOn())
        tap(beep->disableBox());
    shoot(QStringLiteral("now_beep"));
    // The width test above has already ended the function at other sizes, so the dialogs are taken
    // once, at 1280 in the dark theme.
    if (!showsDark(router))
        return;

    // The dialogs, dark, over a fresh page.
    if (!(page = freshNewTask(router)))
        return;
    // Holds a function instead of a widget, so each dialog is built only when its turn comes.
    struct Dialog {
        const char *name;
        std::function<QWidget *()> make;
    };
    const std::vector<Dialog> dialogs = {
        {"dialog_warning_tests",
         [] { return TaskDialogs::warning(ScheduleEvent::quickTest, QStringLiteral("Executar evento"), {}); }},
        {"dialog_warning_shutdown",
         [] { return TaskDialogs::warning(ScheduleEvent::shutdownPC, QStringLiteral("Agendar evento"), {}); }},
        {"dialog_beep_info", [] { return TaskDialogs::beepInfo({}); }},
        {"dialog_date_unavailable", [] { return TaskDialogs::dateUnavailable({}); }},
        {"dialog_not_fully_recharged",
         [] { return new ScheduleTaskAlertDialog(ScheduleTaskAlerts::notFullyRechargedAlert, std::nullopt); }},
        {"dialog_low_battery_test",
         [] { return new ScheduleTaskAlertDialog(ScheduleTaskAlerts::lowBatteryTestAlert, ScheduleEvent::lowBatteryTest); }},
        {"dialog_shutdown_alert",
         [] { return new ScheduleTaskAlertDialog(ScheduleTaskAlerts::shutdownAlert, ScheduleEvent::restartUPS); }},
        {"dialog_infos", [] { return new InfosPopup; }},
        {"dialog_weekday_picker", [] { return new WeekdayPickerCore(std::nullopt); }},
        {"dialog_date_picker",
         [] { return new DatePickerCore(QDate::currentDate(), QDate(2023, 1, 1), QDate(2100, 1, 1)); }},
        {"dialog_time_picker",
         [] {
             // A fixed time, so that the picture does not change with the hour of the run. The
             // date picker above opens on today and does change.
             return new TimePickerCore({.initial = QTime(8, 30),
                                        .helpText = QStringLiteral("Selecione um Horário"),
                                        .cancelText = QStringLiteral("Cancelar"),
                                        .entryModeSwitch = false});
         }},
    };
    for (const Dialog &d : dialogs) {
        DialogRoute *route = showDialog(page, d.make());
        shoot(QLatin1String(d.name));
        // Closed through its own route and given time to leave, so that the next dialog is
        // photographed alone over the form.
        route->close();
        shots::settle(200);
    }
}

// --- the edit page ---

void editStates(Router &router, const std::function<void(const QString &)> &save)
{
    // One picture is enough for the bad id, so the other widths and the light theme skip it.
    if (windowWidth(router) != 1280 || !showsDark(router))
        return;
    // Kept so that the walk finds the route it was on when this function is done.
    const QString back = router.currentPath();
    // "doze" is not a number, so it cannot be the id of a stored task.
    router.navigate(editPath + QStringLiteral("doze"));
    // Once loading is over the page has dealt with the id. If that does not happen in time the
    // picture is left out, but the way back below is still taken.
    const bool shown = shots::waitFor([&] {
        auto *page = shots::pageOf<EditTasksPage>(router);
        return page && page->isVisible() && !page->showsLoading();
    });
    shots::settle(400);
    if (shown)
        save(QStringLiteral("bad_id"));
    // Done before navigating, because dismissToasts() reaches the window through the page
    // currently shown.
    dismissToasts(router);
    router.navigate(back);
}

} // namespace

// The three routes share one seed, which stores nothing when tasks are already there, so their
// order in the walk does not matter.
RouteShots taskListShots() { return {listPath, seed, listStates}; }
RouteShots newTaskShots() { return {newTaskPath, seed, newTaskStates}; }
RouteShots editTaskShots() { return {editPath + QStringLiteral("1"), seed, editStates}; }
