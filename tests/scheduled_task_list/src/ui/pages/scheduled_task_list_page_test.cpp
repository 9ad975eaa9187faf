/*
 * Tests the list of scheduled tasks from the stored rows up to the clicks on its table: paging,
 * filters, export, deletion with undo, and the ways to the edit and new-task pages. The fixture
 * replaces the job engine's clock and the save dialog, so due times come only when a test moves
 * time on. Tests usually fill the database with seed() before open() loads the table. Changes are
 * then checked in three places that must agree: the rows shown, the rows stored and the jobs
 * registered. A held database stretches the moment in which work is pending, to test leaving the
 * page or pressing twice.
 */
#include "scheduled_task_list/src/ui/pages/scheduled_task_list_page.h"

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/save_file_dialog.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/icon_actions.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_column.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/task_date_step.h"
#include "platform/di/injector.h"
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/task_form_component.h"
#include "support/export_file_readers.h"
#include "support/kit_host.h"
#include "support/list_screen_route.h"
#include "support/manual_timekeeper.h"
#include "support/pointer_controls.h"
#include "support/settled_layout.h"
#include "support/table_probe.h"
#include "support/task_pages_host.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The engine's clock starts on this day, far enough ahead that no page
// finds these tasks in the past.
const QDate day(2031, 3, 5);
// The clock starts 51 seconds before 14:08, the minute of the earliest seeded task, so nothing is
// due until a test moves the time.
const QDateTime start(day, QTime(14, 7, 9));

// Builds times relative to the first day: at(0, 14, 8) is 5 March 2031 14:08 and at(9, 16, 0) is
// 14 March 2031 16:00.
QDateTime at(int days, int hour, int minute) { return QDateTime(day.addDays(days), QTime(hour, minute)); }

// Holds the replaced clock and save dialog, a pointer to the job engine and the ids of the tasks
// it has handled, together with helpers that act on the list as a user would.
class ScheduledTaskListPageTest : public TaskPagesHost
{
protected:
    // The clock and the dialog are made before the base set-up because bindHost passes them on;
    // bound earlier than that, they would be null.
    void SetUp() override
    {
        clock = std::make_shared<ManualTimekeeper>(start);
        dialog = std::make_shared<listroute::AnsweringSaveFileDialog>();
        dialog->path = QDir(home.path()).filePath(QStringLiteral("tarefas.csv"));
        TaskPagesHost::SetUp();
        auto service = router->rootInjector()->get<ScheduleTasksService>();
        tasks = dynamic_cast<ScheduleTasksServiceImpl *>(service.get());
        ASSERT_NE(tasks, nullptr);
        // The engine first has to finish loading, so that the tasks a test stores do not mix with
        // that work.
        ASSERT_TRUE(waitUntil([&] { return tasks->isLoaded(); }));
        // Notes each handled task in order, which lets tests tell a job that ran from one that was
        // merely removed.
        QObject::connect(tasks, &ScheduleTasksServiceImpl::taskHandled, tasks, [this](int id) { fired << id; });
        // The beeper on, so that a task disabling it sends the toggle.
        ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 0")));
    }

    // The engine takes its time from the manual clock, and an export gets its path from the
    // prepared dialog instead of opening a window.
    void bindHost(Binder &host) override
    {
        host.instance<CronClock>(clock);
        host.instance<SaveFileDialog>(dialog);
    }

    // Stores a task and registers its job, as the new-task page does.
    int store(const QDateTime &date, ScheduleEvent event, ScheduleFrequency frequency,
              std::optional<int> minutes = std::nullopt)
    {
        auto adding = router->rootInjector()->get<AddScheduledTaskService>();
        const TaskModel task = waitForTask(adding->call(TaskModel{std::nullopt, event, frequency, date, minutes}));
        // The job is registered with the task returned by the service, since only that one carries
        // the id given by the database.
        tasks->call(task, minutes);
        return *task.id;
    }

    // Twelve tasks of every frequency; the first three fall due within the
    // first minutes of the clock.
    void seed()
    {
        // There are three tasks of each frequency, stored from the earliest to the latest. The
        // totals and the orders expected by the tests follow from this table, so a change here
        // reaches most of them.
        ids.shutdownSoon = store(at(0, 14, 8), ScheduleEvent::shutdownPC, ScheduleFrequency::once);
        ids.beepOn = store(at(0, 14, 9), ScheduleEvent::enableBeep, ScheduleFrequency::weekly);
        ids.beepOff = store(at(0, 14, 10), ScheduleEvent::disableBeep, ScheduleFrequency::daily);
        // The lengths 7, 10 and 120 have one, two and three digits, which the minutes filter has
        // to cover alike.
        store(at(1, 8, 0), ScheduleEvent::minutesTest, ScheduleFrequency::monthly, 7);
        store(at(2, 9, 0), ScheduleEvent::minutesTest, ScheduleFrequency::once, 10);
        store(at(3, 10, 0), ScheduleEvent::minutesTest, ScheduleFrequency::weekly, 120);
        store(at(4, 11, 0), ScheduleEvent::quickTest, ScheduleFrequency::monthly);
        store(at(5, 12, 0), ScheduleEvent::lowBatteryTest, ScheduleFrequency::once);
        store(at(6, 13, 0), ScheduleEvent::shutdownPCAndNobreak, ScheduleFrequency::weekly);
        store(at(7, 14, 0), ScheduleEvent::shutdownPCAndRestartNobreak, ScheduleFrequency::monthly);
        store(at(8, 15, 0), ScheduleEvent::shutdownPC, ScheduleFrequency::daily);
        ids.latest = store(at(9, 16, 0), ScheduleEvent::enableBeep, ScheduleFrequency::daily);
    }

    // Opens the list and waits until rows can be clicked. The check is non-fatal because a page is
    // returned, so callers still test the pointer.
    ScheduledTaskListPage *open()
    {
        ScheduledTaskListPage *page = go<ScheduledTaskListPage>(QStringLiteral("/scheduled_task_list/"));
        EXPECT_TRUE(waitForTable(page));
        return page;
    }

    // Looks the page up on each call, since going away and back creates a new one; it gives null
    // while another page is shown.
    ScheduledTaskListPage *page() const
    {
        QWidget *current = router->currentPage();
        return current ? current->findChild<ScheduledTaskListPage *>() : nullptr;
    }

    // Waits for the table, laid out as the user sees it.
    bool waitForTable(ScheduledTaskListPage *shown = nullptr)
    {
        // Both conditions count: the bloc may have its rows before the body has changed from the
        // loading view to the table.
        const bool ready = waitUntil([&] {
            ScheduledTaskListPage *p = shown ? shown : page();
            return p && p->bloc()->stateIs<SuccessScheduledTaskListState>() && p->body()->showsTable();
        }, 10s);
        // The layouts are settled after the wait so that clicks aimed at widget positions land
        // where the widgets finally stand.
        settleLayouts();
        return ready;
    }

    // Points into the state held by the bloc, and is null on another page and while the state is
    // not a success. That is why the polls ask for shown() first and fetch it again each time.
    const SuccessScheduledTaskListState *shown() const
    {
        return page() ? page()->bloc()->stateAs<SuccessScheduledTaskListState>() : nullptr;
    }

    // The shown rows as "dd/MM/yyyy HH:mm events frequency", top first.
    QStringList shownRows() const
    {
        QStringList rows;
        if (const auto *state = shown()) {
            for (const ScheduledTaskListModel &row : state->page.items)
                rows << row.dateTime.toString("dd/MM/yyyy HH:mm") + ' ' + row.events + ' ' + row.frequency;
        }
        return rows;
    }

    QStringList eventsShown() const
    {
        QStringList events;
        if (const auto *state = shown()) {
            for (const ScheduledTaskListModel &row : state->page.items)
                events << row.events;
        }
        return events;
    }

    // Reads the ids from the database itself, not from the table on screen. They come in rising
    // order, so the last one is the newest row.
    QList<int> storedIds()
    {
        auto db = database();
        QList<int> list;
        for (const SqlRow &row : waitForTask(db->query("SELECT id FROM scheduled_tasks ORDER BY id")))
            list << int(row.value("id").toLongLong());
        return list;
    }

    // Runs a statement past the services, for rows and failures that the program would not produce
    // by itself.
    void execute(const QString &sql) { waitForTask(database()->execute(sql)); }

    // Needs the list to be the current page, as it dereferences page().
    TableCore *table() const { return page()->table(); }

    // Ticks the row of task `id`, scrolled into sight first as the wheel
    // would (the body shows ten rows, the window not the whole page).
    void tick(int id)
    {
        // Searches the shown page only, so the task has to be on it. The search ends at the click,
        // and a row that is not found is reported as a failure of the test without stopping it.
        for (DataTableRow *row : table()->rowWidgets()) {
            if (row->row().value("id").toInt() == id) {
                scrollIntoView(row->checkbox());
                click(row->checkbox());
                return;
            }
        }
        ADD_FAILURE() << "no row " << id;
    }

    // The selection's pair once it has slid in: a button on its way in is
    // not where it is going to be.
    IconActions *iconActions() const
    {
        // The pointer is read again in each poll, because the pair appears only once a row is
        // selected. It comes back null when that does not happen in time, so callers assert on it.
        IconActions *actions = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            actions = table()->header()->iconActions();
            return actions && actions->slideOffset() == 0.0;
        }, 10s));
        return actions;
    }

    void pressDelete()
    {
        IconActions *actions = iconActions();
        ASSERT_NE(actions, nullptr);
        settleLayouts();
        click(actions->deleteButton());
    }

    // A quick double click on "delete": the second press lands on what
    // stands under the pointer by then (the list loading, the button gone).
    void pressDeleteTwice()
    {
        IconActions *actions = iconActions();
        ASSERT_NE(actions, nullptr);
        settleLayouts();
        RoundIconButton *button = actions->deleteButton();
        // The place is worked out in window coordinates before the first click, because the button
        // may no longer exist after it.
        const QPoint spot = button->mapTo(window.get(), button->rect().center());
        click(button);
        // The second press goes to the window at that place and not to the button, as a real
        // pointer would.
        clickAt(window.get(), spot);
        QCoreApplication::processEvents();
    }

    // Opens the filter dialog and returns its panel once the dialog is visible. Tests take the
    // pointer from each new opening instead of keeping the old one.
    ScheduledTasksFilter *openFilters()
    {
        settleLayouts();
        click(table()->header()->filterButton());
        QCoreApplication::processEvents();
        ScheduledTasksFilter *panel = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            panel = page()->filterPanel();
            return panel && page()->filterDialog() && page()->filterDialog()->isVisible();
        }, 10s));
        return panel;
    }

    // "Filtrar" on the open dialog.
    void applyFilters()
    {
        ASSERT_NE(page()->filterDialog(), nullptr);
        click(page()->filterDialog()->filterButton());
        QCoreApplication::processEvents();
    }

    // Finds a chip by the column it filters and clicks its close mark. It returns at once, since
    // removing a chip reloads the table and may change the list being walked.
    void removeChip(const QString &column)
    {
        for (FilterChipCore *chip : table()->header()->filterChips()->chips()) {
            if (chipColumn(chip) == column) {
                scrollIntoView(chip->closeMark());
                click(chip->closeMark());
                return;
            }
        }
        ADD_FAILURE() << "no chip " << column.toStdString();
    }

    // Works out a chip's column from what it shows: no value means the execution range, which goes
    // by created_at here, the label Evento means the event, and what remains is the frequency.
    static QString chipColumn(FilterChipCore *chip)
    {
        // The range chip has no value; the others read "label: value".
        if (!chip->model().value)
            return QStringLiteral("created_at");
        if (chip->model().label == QLatin1String("Evento"))
            return QStringLiteral("events");
        return QStringLiteral("frequency");
    }

    // Lets engine time pass second by second (the status poll runs with
    // it) until the clock reads `until`.
    bool runTo(const QDateTime &until)
    {
        // From 14:07:09 to 14:09:30 this makes 141 steps. Jumping there in one go would skip the
        // seconds in between, and with them the order in which tasks fall due.
        while (clock->now() < until) {
            clock->advance(1s);
            QCoreApplication::processEvents();
            // Lets the work of each second finish before the next one starts; a job that does not
            // end in time gives false instead of a hanging test.
            if (!waitUntil([&] { return tasks->isIdle(); }, 10s))
                return false;
        }
        pumpEvents(200ms);
        return true;
    }

    // Finds a toast by its text and passes over one that is leaving, because an older toast with
    // the same words may still be sliding out.
    SnackBarCore *toast(const QString &message) const
    {
        for (SnackBarCore *bar : window->findChildren<SnackBarCore *>()) {
            if (bar->props().message == message && !bar->isLeaving())
                return bar;
        }
        return nullptr;
    }

    // Clicks where `part` of the card (its action or its close mark) is
    // drawn, once the toast has slid into the window; the card stands
    // (20, 4) inside the toast's widget.
    void clickOnToast(SnackBarCore *bar, QRectF part)
    {
        ASSERT_NE(bar, nullptr);
        // A toast enters from above the window, so a negative top means that it is still on its
        // way.
        ASSERT_TRUE(waitUntil([&] { return !bar->isLeaving() && bar->geometry().top() >= 0; }, 10s));
        // The rectangle is measured from the card, so the card's offset is added: a part centred
        // on (100, 10) is clicked at (120, 14).
        click(bar, (part.center() + QPointF(20, 4)).toPoint());
    }
    // A missing toast passes an empty rectangle, so the assertion in clickOnToast reports the null
    // instead of a crash here.
    void pressUndo(SnackBarCore *bar) { clickOnToast(bar, bar ? bar->actionRect() : QRectF()); }

    // "Nova tarefa" on the list, then the form, waiting until it shows.
    ScheduleTasksPage *openNewTask()
    {
        click(table()->header()->findChild<QWidget *>(QStringLiteral("newTaskButton")));
        ScheduleTasksPage *form = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QWidget *current = router->currentPage();
            form = current ? current->findChild<ScheduleTasksPage *>() : nullptr;
            return form && form->isVisible();
        }, 10s));
        return form;
    }

    // Schedules a daily "Desligar PC" at `time` on the form, as the user
    // does: frequency, action, time, "Agendar Tarefa" and the warning.
    void scheduleDailyShutdown(ScheduleTasksPage *form, QTime time)
    {
        // The frequency comes first, since without one the actions are disabled, and each control
        // is scrolled into view before its click because the form can be taller than the window.
        ASSERT_NE(form, nullptr);
        CheckboxWithLabelCore *daily = form->form()->frequencies()->checkbox(ScheduleFrequency::daily);
        scrollIntoView(daily);
        click(daily);
        CheckboxWithLabelCore *shutdown = form->form()->events()->checkbox(ScheduleEvent::shutdownPC);
        scrollIntoView(shutdown);
        click(shutdown);
        scrollIntoView(form->form()->timeField());
        click(form->form()->timeField());
        ASSERT_TRUE(waitUntil([&] { return dialogContent<TimePickerCore>() != nullptr; }));
        topDialog()->close(time);
        ASSERT_TRUE(waitUntil([&] { return form->timeText().text() == time.toString("HH:mm"); }));
        // Counts the earlier messages, so that the wait below asks for one more. This lets a test
        // schedule several tasks in a row without taking an old toast for the new one.
        const qsizetype said = toasts->messages.count(QStringLiteral("Tarefa agendada com sucesso!"));
        scrollIntoView(form->mainButton());
        click(form->mainButton());
        PopupCore *warning = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (warning = dialogContent<PopupCore>()) != nullptr; }));
        pressInDialog(warning->primaryButton());
        ASSERT_TRUE(toastSaid(QStringLiteral("Tarefa agendada com sucesso!"), int(said) + 1));
        ASSERT_TRUE(dialogsGone());
    }

    // "Cancelar" on the form: back on the list, its table shown.
    void backToList(ScheduleTasksPage *form)
    {
        ASSERT_NE(form, nullptr);
        scrollIntoView(form->cancelButton());
        click(form->cancelButton());
        ASSERT_TRUE(waitUntil([&] { return router->currentPath() == "/scheduled_task_list/"; }, 10s));
        ASSERT_TRUE(waitForTable());
    }

    QString rangeShown() const { return table()->footer()->rangeLabel()->text(); }

    // Ids of the seeded tasks that tests refer to; they stay 0 in a test that does not call
    // seed().
    struct {
        int shutdownSoon = 0;
        int beepOn = 0;
        int beepOff = 0;
        int latest = 0;
    } ids;
    std::shared_ptr<ManualTimekeeper> clock;
    std::shared_ptr<listroute::AnsweringSaveFileDialog> dialog;
    // Set during SetUp and not owned here: the service is obtained from the root injector.
    ScheduleTasksServiceImpl *tasks = nullptr;
    // Ids in the order their jobs were handled; nothing in the fixture empties it during a test.
    QList<int> fired;
};

// Checks the first page, its order and the table's set-up, then paging and the fallback for an
// unknown sort column.
TEST_F(ScheduledTaskListPageTest, FirstDisplayShowsTheLatestTenAndTheTableActions)
{
    seed();
    ScheduledTaskListPage *list = open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(shownRows().size(), 10);
    EXPECT_EQ(shownRows().first(), "14/03/2031 16:00 Bipe Diariamente");
    // Twelve tasks with the newest first put ten on this page, so the 14:10 task closes it and
    // those of 14:09 and 14:08 go to the next.
    EXPECT_EQ(shownRows().last(), "05/03/2031 14:10 Bipe (desativar) Diariamente");
    EXPECT_EQ(table()->props().totalItems, 12);
    EXPECT_TRUE(table()->props().showNewTask);
    EXPECT_TRUE(table()->props().selectable);
    EXPECT_FALSE(table()->props().showSettings);
    EXPECT_FALSE(table()->props().showCleanTests);
    QStringList labels;
    for (const ColumnType &column : table()->props().columns)
        labels << column.label;
    EXPECT_EQ(labels, (QStringList{"Data & Hora da Execução", "Eventos", "Frequência"}));

    // Page 2 holds the two earliest.
    clickPaging(table(), PageStep::next);
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.page == 2; }, 10s));
    EXPECT_EQ(shownRows(), (QStringList{"05/03/2031 14:09 Bipe Semanalmente", "05/03/2031 14:08 Desligar PC Uma vez"}));

    // Only a column of the table sorts; any other name sorts by execution.
    DataTableControl control;
    control.onChangeOrderBy(QStringLiteral("id; DROP TABLE scheduled_tasks"));
    list->bloc()->add<LoadScheduledTaskListEvent>(control);
    // The list stood on page 2, so page 1 shows that the new load has arrived.
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.page == 1; }, 10s));
    EXPECT_EQ(shownRows().first(), "14/03/2031 16:00 Bipe Diariamente");
    // Nothing was lost: the text given as a column name did not run as a statement.
    EXPECT_EQ(storedIds().size(), 12);
}

// Adds filters one by one and takes them away through their chips, checking the rows, the chips
// and the choices left in each select.
TEST_F(ScheduledTaskListPageTest, FiltersAndChipsSelectByEventFrequencyAndExecutionTime)
{
    seed();
    ASSERT_NE(open(), nullptr);

    // Every minutes test, of any number of digits.
    ScheduledTasksFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseInSelect(panel->eventFilter(), QStringLiteral("Teste bateria (minutos)")));
    applyFilters();
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 3; }, 10s));
    // One choice stands for every length of test, and the rows keep the usual order: 8, 7 and 6
    // March.
    EXPECT_EQ(eventsShown(), (QStringList{"Teste bateria (120m)", "Teste bateria (10m)", "Teste bateria (7m)"}));
    EXPECT_EQ(chipTexts(table()), (QStringList{"Evento: Teste bateria (minutos)"}));

    // A test leaves no daily frequency to choose, and daily no test.
    panel = openFilters();
    ASSERT_NE(panel, nullptr);
    QStringList frequencies;
    for (const SelectListModel &item : panel->frequencyFilter()->props().items)
        frequencies << item.label;
    EXPECT_EQ(frequencies, (QStringList{"Uma vez", "Semanalmente", "Mensalmente"}));
    ASSERT_TRUE(chooseInSelect(panel->frequencyFilter(), QStringLiteral("Semanalmente")));
    // Execution from the 6th, 00:00, to the 9th, 23:59.
    panel->pickStartDate(QDateTime(day.addDays(1), QTime(0, 0)));
    panel->pickEndDate(QDateTime(day.addDays(4), QTime(23, 59, 59)));
    applyFilters();
    // The range holds four tasks, from 6 to 9 March. Only that of the 8th is both weekly and a
    // minutes test.
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 1; }, 10s));
    EXPECT_EQ(shownRows(), (QStringList{"08/03/2031 10:00 Teste bateria (120m) Semanalmente"}));
    EXPECT_EQ(chipTexts(table()).size(), 3);

    // Without the event the range and the frequency still hold.
    removeChip(QStringLiteral("events"));
    // The wait looks at the chips because the rows cannot tell: with or without the event, the
    // same single task matches.
    ASSERT_TRUE(waitUntil([&] { return shown() && chipTexts(table()).size() == 2; }, 10s));
    EXPECT_EQ(shownRows(), (QStringList{"08/03/2031 10:00 Teste bateria (120m) Semanalmente"}));
    // Without the range, every weekly task: no hidden bound left.
    removeChip(QStringLiteral("created_at"));
    ASSERT_TRUE(waitUntil([&] { return shown() && chipTexts(table()).size() == 1; }, 10s));
    // The weekly tasks are those of 5, 8 and 11 March; a bound left behind would hide the first or
    // the last.
    EXPECT_EQ(shown()->page.totalItems, 3);
    EXPECT_EQ(chipTexts(table()), (QStringList{"Frequência: Semanalmente"}));
    // The range had set two bounds under one chip, and closing that chip has to remove both of
    // them from the control.
    EXPECT_EQ(page()->control().filters().size(), 1);
    removeChip(QStringLiteral("frequency"));
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 12; }, 10s));
    EXPECT_TRUE(page()->control().filters().isEmpty());

    // Daily leaves no test to choose.
    panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseInSelect(panel->frequencyFilter(), QStringLiteral("Diariamente")));
    QStringList events;
    for (const SelectListModel &item : panel->eventFilter()->props().items)
        events << item.label;
    // The rule works in both directions: a chosen test takes daily out of the frequencies, and a
    // chosen daily takes the tests out of the events.
    EXPECT_EQ(events, (QStringList{"Desligar PC", "Desligar PC + UPS", "Desligar PC + Reiniciar UPS"}));
    // Only the range: the range chip alone brings every row back.
    click(page()->filterDialog()->clearButton());
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 12 && chipTexts(table()).isEmpty(); }, 10s));
    panel = openFilters();
    ASSERT_NE(panel, nullptr);
    panel->pickStartDate(QDateTime(day.addDays(8), QTime(0, 0)));
    applyFilters();
    // From 13 March on there are two tasks, those of the 13th and the 14th; the range has no end
    // here.
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 2; }, 10s));
    removeChip(QStringLiteral("created_at"));
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 12; }, 10s));
    EXPECT_TRUE(chipTexts(table()).isEmpty());
}

// Exports a filtered table and reads the file back, to check that it holds the selected rows and
// not just the ones on screen or the whole table.
TEST_F(ScheduledTaskListPageTest, ExportWritesWhatTheFiltersSelect)
{
    seed();
    ASSERT_NE(open(), nullptr);
    ScheduledTasksFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseInSelect(panel->frequencyFilter(), QStringLiteral("Mensalmente")));
    applyFilters();
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 3; }, 10s));
    // The table's own sort is not the export's.
    sortBy(table(), QStringLiteral("events"));
    ASSERT_TRUE(waitForTable());
    ASSERT_TRUE(exportAs(table(), ExportType::csv));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(dialog->path); }, 10s));
    auto exportData = router->rootInjector()->get<ExportDataService>();
    // The file can exist before it is complete, so the test also waits until the service has no
    // table in work.
    ASSERT_TRUE(waitUntil([&] { return !exportData->currentTable().has_value(); }, 10s));
    // The rows are ordered by execution with the newest first, 12, 9 and 6 March, and the dates
    // carry seconds, which the list does not show.
    EXPECT_EQ(exportfiles::parseCsv(dialog->path),
              (QList<QStringList>{{"Data & Hora da Execução", "Eventos", "Frequência"},
                                  {"12/03/2031 14:00:00", "Desligar PC + Reiniciar UPS", "Mensalmente"},
                                  {"09/03/2031 11:00:00", "Teste bateria (10s)", "Mensalmente"},
                                  {"06/03/2031 08:00:00", "Teste bateria (7m)", "Mensalmente"}}));
}

// Follows two deleted tasks through the rows, the jobs and the clock, then restores them and
// checks that they run again.
TEST_F(ScheduledTaskListPageTest, DeletingTwoTasksDropsTheirRowsAndJobsAndUndoBringsThemBack)
{
    seed();
    ASSERT_NE(open(), nullptr);
    // Both on one page of 25: the 14:08 and the 14:10 task, around the
    // kept one of 14:09.
    ASSERT_TRUE(chooseRowsPerPage(table(), 25));
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.items.size() == 12; }, 10s));
    tick(ids.shutdownSoon);
    tick(ids.beepOff);
    ASSERT_EQ(table()->selectedIds().size(), 2);
    // Two selected: delete only.
    IconActions *pair = iconActions();
    ASSERT_NE(pair, nullptr);
    // Asks whether the button is hidden within its own pair, whatever the state of the widgets
    // around it. Editing takes one task, so two selected rows leave only the deletion.
    EXPECT_FALSE(pair->editButton()->isVisibleTo(pair));
    pressDelete();

    ASSERT_TRUE(toastSaid(QStringLiteral("2 tarefas foram deletadas")));
    ASSERT_TRUE(waitForTable());
    EXPECT_EQ(shown()->page.items.size(), 10);
    // The state keeps the deleted tasks, which is what the undo stores again.
    EXPECT_EQ(shown()->deletedTasks->size(), 2);
    EXPECT_FALSE(storedIds().contains(ids.shutdownSoon));
    EXPECT_FALSE(storedIds().contains(ids.beepOff));
    EXPECT_FALSE(tasks->scheduledIds().contains(ids.shutdownSoon));
    EXPECT_FALSE(tasks->scheduledIds().contains(ids.beepOff));
    EXPECT_TRUE(table()->selectedIds().isEmpty());
    // The selection went with the deleted rows, so the pair of buttons has to go as well; left
    // behind, it would act on nothing.
    EXPECT_EQ(table()->header()->iconActions(), nullptr);
    SnackBarCore *undo = toast(QStringLiteral("2 tarefas foram deletadas"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->props().type, SnackBarType::alert);

    // Past both minutes: the deleted tasks never fire, the kept one does.
    ASSERT_TRUE(runTo(at(0, 14, 9).addSecs(30)));
    // The clock stops at 14:09:30, so 14:08 and 14:09 have passed while 14:10 still lies ahead for
    // the restored task.
    ASSERT_TRUE(waitUntil([&] { return fired.contains(ids.beepOn); }, 10s));
    EXPECT_FALSE(fired.contains(ids.shutdownSoon));
    EXPECT_TRUE(shutdownLog.calls().isEmpty());

    // "Desfazer": both back with new ids and jobs.
    const QList<int> before = storedIds();
    pressUndo(undo);
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 12; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.items.size() == 12 && !shown()->deletedTasks; }, 10s));
    // The earlier list was read after the deletion, so taking its ten ids away leaves those given
    // by the undo.
    QList<int> restored = storedIds();
    for (int id : before)
        restored.removeAll(id);
    ASSERT_EQ(restored.size(), 2);
    EXPECT_FALSE(restored.contains(ids.shutdownSoon));
    EXPECT_FALSE(restored.contains(ids.beepOff));
    // Both tasks get a job again, even the one whose 14:08 has already passed on the engine's
    // clock.
    for (int id : restored)
        EXPECT_TRUE(tasks->scheduledIds().contains(id)) << id;
    EXPECT_TRUE(storedRows().contains("2031-03-05 14:10:00.000 Bipe (desativar) Diariamente"));
    EXPECT_TRUE(storedRows().contains("2031-03-05 14:08:00.000 Desligar PC Uma vez"));

    // The restored beeper task still disables: at 14:10 it sends the toggle.
    simulator.clearReceived();
    ASSERT_TRUE(runTo(at(0, 14, 10).addSecs(30)));
    // The test does not assume which of the two new ids belongs to the beeper task, so either one
    // will do; the command below settles what ran.
    ASSERT_TRUE(waitUntil([&] { return fired.contains(restored.last()) || fired.contains(restored.first()); }, 10s));
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
}

// Deletes and restores a monthly task whose date falls on the last day of a month, where the
// stored text also carries the day the task was made for.
TEST_F(ScheduledTaskListPageTest, UndoStoresAMonthlyTaskOnAMonthsEndWithItsOwnDay)
{
    // A task of the 30th whose next run is 30 April, April's last day.
    const int id = store(TaskDateStep::keepingMonthDay(QDateTime(QDate(2031, 4, 30), QTime(8, 0)), 30),
                         ScheduleEvent::shutdownPC, ScheduleFrequency::monthly);
    const QStringList before = storedRows();
    ASSERT_EQ(before, QStringList{"2031-04-30 08:00:00.000 Desligar PC Mensalmente (dia 30)"});
    ASSERT_NE(open(), nullptr);
    tick(id);
    pressDelete();
    ASSERT_TRUE(toastSaid(QStringLiteral("Uma tarefa foi deletada")));
    ASSERT_TRUE(waitForTable());
    SnackBarCore *undo = toast(QStringLiteral("Uma tarefa foi deletada"));
    ASSERT_NE(undo, nullptr);
    pressUndo(undo);
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 1; }, 10s));
    // The whole row is compared as text, so an undo that lost the "(dia 30)" would be noticed
    // although the date is the same.
    EXPECT_EQ(storedRows(), before);
}

// Rows whose event is not known to the program can be deleted but not rebuilt as tasks. The toast
// therefore counts rows, while the undo depends on how many tasks were among them.
TEST_F(ScheduledTaskListPageTest, TheDeletionToastCountsEveryRowDeletedAndOffersUndoOnlyForWhatCanComeBack)
{
    seed();
    // Two rows that name no task (an old program's, say): deleted like any
    // other, but nothing to store again.
    execute("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES "
            "('2031-04-01 10:00:00.000', 'Tarefa antiga', 'Uma vez'), "
            "('2031-04-02 10:00:00.000', 'Tarefa antiga', 'Uma vez')");
    // Asks the database each time it is called, so the same lambda finds the rows, confirms that
    // they are gone and later finds the new one.
    const auto unnamed = [&] {
        auto db = waitForTask(router->rootInjector()->get<SQLiteService>()->openDatabase());
        QList<int> found;
        for (const SqlRow &row : waitForTask(db->query("SELECT id FROM scheduled_tasks WHERE events = 'Tarefa antiga'")))
            found << int(row.value("id").toLongLong());
        return found;
    };
    const QList<int> old = unnamed();
    ASSERT_EQ(old.size(), 2);
    ASSERT_NE(open(), nullptr);

    // Both unnamed rows: counted, and no "Desfazer" that would do nothing.
    tick(old.at(0));
    tick(old.at(1));
    pressDelete();
    const QString two = QStringLiteral("2 tarefas foram deletadas");
    ASSERT_TRUE(toastSaid(two));
    SnackBarCore *told = toast(two);
    ASSERT_NE(told, nullptr);
    // The type changes with the offer: success when nothing can be restored, alert when the toast
    // carries the undo.
    EXPECT_EQ(told->props().type, SnackBarType::success);
    EXPECT_FALSE(told->props().action);
    EXPECT_TRUE(unnamed().isEmpty());
    EXPECT_EQ(storedIds().size(), 12);
    // Closed by hand because the next deletion uses the same words, and toast() could otherwise
    // return this one.
    clickOnToast(told, told->closeRect());
    ASSERT_TRUE(waitUntil([&] { return toast(two) == nullptr; }, 10s));

    // One task and one unnamed row: both counted; the undo brings the task.
    execute("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES "
            "('2031-04-03 10:00:00.000', 'Tarefa antiga', 'Uma vez')");
    // The new row was written past the page, so a load is asked for. It also ends the state with
    // the deleted tasks, which the wait below relies on.
    table()->props().onChangePage(1);
    ASSERT_TRUE(waitUntil([&] { return shown() && !shown()->deletedTasks && shown()->page.totalItems == 13; }, 10s));
    // If the row were missing, value(0) would give 0 and tick() would report it, where at(0) would
    // stop the program.
    tick(unnamed().value(0));
    tick(ids.latest);
    pressDelete();
    ASSERT_TRUE(toastSaid(two, 2));
    SnackBarCore *undo = toast(two);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->props().type, SnackBarType::alert);
    pressUndo(undo);
    // Thirteen rows less the two deleted, plus the one task that can be restored.
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 12; }, 10s));
    EXPECT_TRUE(storedRows().contains("2031-03-14 16:00:00.000 Bipe Diariamente"));
    EXPECT_TRUE(unnamed().isEmpty());
}

// Holds the database so that a deletion is still pending when the second press comes, then checks
// that the guard against it ends with the deletion.
TEST_F(ScheduledTaskListPageTest, ASecondDeletePressWhileTheFirstRunsIsIgnoredAndALaterDeletionToastsAgain)
{
    const QString deleted = QStringLiteral("Uma tarefa foi deletada");
    seed();
    ASSERT_NE(open(), nullptr);
    tick(ids.latest);
    // The first deletion waits behind the held database at the second press.
    std::unique_ptr<DatabaseHold> hold = holdDatabase();
    pressDeleteTwice();
    hold->release();
    ASSERT_TRUE(toastSaid(deleted));
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->deletedTasks; }, 10s));
    pumpEvents(300ms);
    // The pause before this gives a second deletion time to announce itself; an exact count is
    // needed, as the wait above is met by the first toast.
    EXPECT_EQ(toasts->messages.count(deleted), 1);
    EXPECT_EQ(shown()->page.totalItems, 11);
    EXPECT_FALSE(storedIds().contains(ids.latest));

    // Once it has ended, the next deletion is announced again.
    tick(ids.beepOn);
    pressDelete();
    ASSERT_TRUE(toastSaid(deleted, 2));
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 10; }, 10s));
    EXPECT_FALSE(tasks->scheduledIds().contains(ids.beepOn));

    // Two presses, then the list is left while the deletion waits: it still
    // ends, once, without a toast.
    tick(ids.beepOff);
    // Kept here because the page releases its bloc when the list is left, and the test still has
    // to see it close.
    const std::shared_ptr<ScheduledTaskListBloc> bloc = page()->bloc();
    hold = holdDatabase();
    pressDeleteTwice();
    ASSERT_TRUE(router->navigate(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return bloc->isClosed(); }, 10s));
    // The row's deletion is still waiting, so the job has to remain: cancelled too early, a
    // deletion that failed would leave a task that never runs.
    EXPECT_TRUE(tasks->scheduledIds().contains(ids.beepOff));
    hold->release();
    // Three of the twelve tasks have been deleted by now, each of them once.
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 9; }, 10s));
    // The job is cancelled after the row's deletion is committed.
    EXPECT_TRUE(waitUntil([&] { return !tasks->scheduledIds().contains(ids.beepOff); }, 10s));
    pumpEvents(300ms);
    // Still two, from the deletions made while the list was open; the third ended with no page to
    // show it.
    EXPECT_EQ(toasts->messages.count(deleted), 2);
}

// A deletion shows the whole list again but leaves the filter in the page's control, so the next
// load by that control has to bring back both the filter and its chip.
TEST_F(ScheduledTaskListPageTest, AfterADeletionTheNextPageShowsTheFiltersStillInForce)
{
    seed();
    ASSERT_NE(open(), nullptr);
    ScheduledTasksFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseInSelect(panel->frequencyFilter(), QStringLiteral("Diariamente")));
    applyFilters();
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalItems == 3; }, 10s));
    tick(ids.latest);
    pressDelete();
    // Every remaining task, without chips.
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->deletedTasks && shown()->page.totalItems == 11; }, 10s));
    EXPECT_TRUE(chipTexts(table()).isEmpty());
    // The next table action (the rows-per-page menu) loads by the control:
    // its filter shows again.
    ASSERT_TRUE(chooseRowsPerPage(table(), 10));
    ASSERT_TRUE(waitUntil([&] { return shown() && !shown()->deletedTasks; }, 10s));
    // Three tasks were daily and one of them has been deleted.
    EXPECT_EQ(shown()->page.totalItems, 2);
    EXPECT_EQ(chipTexts(table()), (QStringList{"Frequência: Diariamente"}));
}

// Makes a deletion fail by taking its table away, then an undo by taking its minute, and checks
// that neither leaves half of its work behind.
TEST_F(ScheduledTaskListPageTest, AFailedDeletionIsReportedAndAFailedUndoToo)
{
    seed();
    ASSERT_NE(open(), nullptr);
    tick(ids.latest);
    // Renamed only after the row has been ticked, since the list needs the table to load; the
    // deletion then finds no table of that name.
    execute("ALTER TABLE scheduled_tasks RENAME TO kept_tasks");
    pressDelete();
    ASSERT_TRUE(toastSaid(ScheduledTaskListBloc::deleteErrorMessage));
    EXPECT_TRUE(page()->body()->showsError());
    EXPECT_EQ(page()->body()->errorView()->text(), ScheduledTaskListBloc::deleteErrorMessage);
    // The job was never cancelled: nothing was deleted.
    EXPECT_TRUE(tasks->scheduledIds().contains(ids.latest));
    execute("ALTER TABLE kept_tasks RENAME TO scheduled_tasks");
    // The error's toast lies over the table's header until it has gone; on a
    // busy machine it can still be there when the list comes back.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto bars = window->findChildren<SnackBarCore *>();
            return std::none_of(bars.cbegin(), bars.cend(), [](SnackBarCore *bar) { return bar->isVisible(); });
        },
        30s));

    // An undo whose minute was taken meanwhile stores nothing at all.
    ASSERT_TRUE(router->navigate(QStringLiteral("/")));
    // The list was left and is opened again, which replaces the error view with a freshly loaded
    // table.
    ScheduledTaskListPage *list = open();
    ASSERT_NE(list, nullptr);
    tick(ids.latest);
    pressDelete();
    ASSERT_TRUE(toastSaid(QStringLiteral("Uma tarefa foi deletada")));
    SnackBarCore *undo = toast(QStringLiteral("Uma tarefa foi deletada"));
    ASSERT_NE(undo, nullptr);
    // Takes the very minute of the deleted task, 14 March 16:00, while the undo is still on offer.
    const int taker = store(at(9, 16, 0), ScheduleEvent::quickTest, ScheduleFrequency::once);
    const QList<int> before = storedIds();
    pressUndo(undo);
    ASSERT_TRUE(toastSaid(ScheduledTaskListBloc::undoErrorMessage));
    EXPECT_TRUE(page()->body()->showsError());
    // The ids were read after the minute was taken, so an equal list means that the undo added no
    // row and removed none.
    EXPECT_EQ(storedIds(), before);
    EXPECT_TRUE(tasks->scheduledIds().contains(taker));
}

// Checks that the list hands the right task to the edit page, that coming back starts a new list,
// and that the new-task button leads to its form.
TEST_F(ScheduledTaskListPageTest, EditAndNewTaskOpenTheirPagesBelowTheList)
{
    seed();
    ASSERT_NE(open(), nullptr);
    tick(ids.latest);
    IconActions *actions = iconActions();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->editButton()->isVisibleTo(actions));
    click(actions->editButton());
    EditTasksPage *edit = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget *current = router->currentPage();
        edit = current ? current->findChild<EditTasksPage *>() : nullptr;
        // The page exists before its task has been read, so the wait goes on until the form is
        // shown.
        return edit && edit->showsForm();
    }, 10s));
    EXPECT_EQ(router->currentPath(), "/scheduled_task_list/edit_tasks/" + QString::number(ids.latest));
    // The action and the frequency are those seeded for the latest task, so the id in the path was
    // really used to load it.
    EXPECT_EQ(edit->event(), ScheduleEvent::enableBeep);
    EXPECT_EQ(edit->frequency(), ScheduleFrequency::daily);

    // Back on the list: a new page on page 1 again.
    scrollIntoView(edit->cancelButton());
    click(edit->cancelButton());
    ASSERT_TRUE(waitUntil([&] { return router->currentPath() == "/scheduled_task_list/"; }, 10s));
    ASSERT_TRUE(waitForTable());
    EXPECT_EQ(shown()->page.page, 1);
    click(table()->header()->findChild<QWidget *>(QStringLiteral("newTaskButton")));
    ASSERT_TRUE(waitUntil([&] {
        QWidget *current = router->currentPage();
        return router->currentPath() == "/scheduled_task_list/schedule_tasks/" && current
               && current->findChild<ScheduleTasksPage *>();
    }, 10s));
}

// Tasks come into being while the list is not shown, so the counts, the range text and the paging
// all have to be right on its return without a further action.
TEST_F(ScheduledTaskListPageTest, TasksCreatedOnNewTaskAreCountedAndReachableWhenTheListComesBack)
{
    // A fresh profile: no task, no range.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(rangeShown(), "");
    ScheduleTasksPage *form = openNewTask();
    scheduleDailyShutdown(form, QTime(3, 0));
    backToList(form);
    EXPECT_EQ(shownRows().size(), 1);
    EXPECT_EQ(rangeShown(), "1 a 1 de 1");

    // Twelve more made while the list was away, two of them on the form.
    form = openNewTask();
    // Each task gets its own minute, because a minute already taken would be refused.
    scheduleDailyShutdown(form, QTime(3, 1));
    scheduleDailyShutdown(form, QTime(3, 2));
    for (int i = 0; i < 10; ++i)
        store(at(1 + i, 9, 0), ScheduleEvent::shutdownPC, ScheduleFrequency::once);
    backToList(form);
    ASSERT_EQ(storedIds().size(), 13);
    EXPECT_EQ(table()->rowWidgets().size(), 10);
    // One task from the first visit, two from the form and ten stored directly make thirteen,
    // which fill one page of ten and leave three for the second.
    EXPECT_EQ(rangeShown(), "1 a 10 de 13");
    EXPECT_EQ(table()->props().totalPages, 2);
    // The next-page arrow reaches the other three.
    clickPaging(table(), PageStep::next);
    ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.page == 2; }, 10s));
    ASSERT_TRUE(waitForTable());
    EXPECT_EQ(table()->rowWidgets().size(), 3);
    EXPECT_EQ(rangeShown(), "11 a 13 de 13");
    // The first two words, the date and the time, are cut off: the day given by the form is not
    // what is checked here.
    EXPECT_EQ(shownRows().last().section(' ', 2), "Desligar PC Diariamente");
}

// Runs two ways of reloading the table one after the other on the same page and asks the same of
// both: no selection, no ticked header and both scroll bars at their start.
TEST_F(ScheduledTaskListPageTest, AReloadStartsWithNothingSelectedAndTheBodyAtItsTop)
{
    seed();
    ASSERT_NE(open(), nullptr);
    TableColumn *selectAll = table()->columnHeader(QStringLiteral("checkbox"));
    ASSERT_NE(selectAll, nullptr);
    // The select-all box is still the table's: a fresh table has it clear.
    const auto clean = [&] {
        EXPECT_TRUE(table()->selectedIds().isEmpty());
        TableColumn *cell = table()->columnHeader(QStringLiteral("checkbox"));
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->ticked());
        EXPECT_FALSE(cell->selectAll()->props().value);
        EXPECT_EQ(table()->bodyScroll()->verticalScrollBar()->value(), 0);
        EXPECT_EQ(table()->horizontalScroll()->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(table()->header()->iconActions(), nullptr);
    };

    // A name for the trace and the steps that end in a reload; the check itself is shared and
    // follows each act.
    struct Case {
        const char *name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"a sort, with a row ticked and the body scrolled down",
         [&] {
             ASSERT_TRUE(chooseRowsPerPage(table(), 25));
             // All twelve rows have to stand on one page, so that the body is long enough to
             // scroll and the earliest task is its last row.
             ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.items.size() == 12; }, 10s));
             ASSERT_TRUE(waitForTable());
             tick(ids.shutdownSoon); // the last row: scrolled to
             ASSERT_GT(table()->bodyScroll()->verticalScrollBar()->value(), 0);
             scrollIntoView(table()->columnHeader(QStringLiteral("events")));
             sortBy(table(), QStringLiteral("events"));
         }},
        {"deleting the only rows selected, by select-all on the last page",
         [&] {
             // The case before left 25 rows on a page; with 10 there is a second page again, which
             // holds the two earliest tasks.
             ASSERT_TRUE(chooseRowsPerPage(table(), 10));
             ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.totalPages == 2; }, 10s));
             ASSERT_TRUE(waitForTable());
             clickPaging(table(), PageStep::last);
             ASSERT_TRUE(waitUntil([&] { return shown() && shown()->page.page == 2; }, 10s));
             ASSERT_TRUE(waitForTable());
             TableColumn *cell = table()->columnHeader(QStringLiteral("checkbox"));
             scrollIntoView(cell->selectAll());
             click(cell->selectAll());
             // The select-all box takes the rows of the shown page, two here, and not all twelve.
             ASSERT_EQ(table()->selectedIds().size(), 2);
             pressDelete();
             ASSERT_TRUE(waitUntil([&] { return shown() && shown()->deletedTasks; }, 10s));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // The state may change before the table has been rebuilt, so the widgets are looked at
        // only after both are ready.
        ASSERT_TRUE(waitForTable());
        clean();
    }
}

// Leaves the list first with a deletion and then with an undo waiting for the database. Work that
// was accepted has to reach both the rows and the jobs, even though its page is gone.
TEST_F(ScheduledTaskListPageTest, LeavingWhileADeletionOrAnUndoWaitsStillFinishesTheirWork)
{
    seed();
    ASSERT_NE(open(), nullptr);
    const std::shared_ptr<ScheduledTaskListBloc> bloc = page()->bloc();
    tick(ids.latest);
    // The deletion waits behind the held database until the list is left.
    std::unique_ptr<DatabaseHold> hold = holdDatabase();
    pressDelete();
    ASSERT_TRUE(router->navigate(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return bloc->isClosed(); }, 10s));
    EXPECT_TRUE(tasks->scheduledIds().contains(ids.latest));
    hold->release();
    ASSERT_TRUE(waitUntil([&] { return !storedIds().contains(ids.latest); }, 10s));
    // The job is cancelled after the row's deletion is committed.
    EXPECT_TRUE(waitUntil([&] { return !tasks->scheduledIds().contains(ids.latest); }, 10s));
    pumpEvents(300ms);
    EXPECT_FALSE(toasts->messages.contains(QStringLiteral("Uma tarefa foi deletada")));

    // An undo whose list is left: the row and its job both come back.
    ScheduledTaskListPage *again = open();
    ASSERT_NE(again, nullptr);
    const std::shared_ptr<ScheduledTaskListBloc> second = page()->bloc();
    // Builds the task from a row as the table shows it, with the date in the displayed format, to
    // stand for the one deleted above.
    std::optional<TaskModel> task = ScheduledTaskListBloc::taskOf(
        {{"id", 999}, {"date_time", "14/03/2031 16:00"}, {"events", "Bipe"}, {"frequency", "Diariamente"}});
    ASSERT_TRUE(task);
    const QList<int> jobs = tasks->scheduledIds();
    hold = holdDatabase();
    // The event is added directly because the deletion ended without a toast, so there is no undo
    // to press.
    second->add<UndoDeleteScheduledTaskListEvent>(QList<TaskModel>{*task});
    ASSERT_TRUE(router->navigate(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return second->isClosed(); }, 10s));
    // While the database is held there is no restored row, so the jobs must be the same as before.
    EXPECT_EQ(tasks->scheduledIds(), jobs);
    hold->release();
    // Eleven tasks were left after the deletion, and the restored one makes twelve.
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 12; }, 10s));
    // The job is registered after the restored row's commit.
    EXPECT_TRUE(waitUntil([&] { return tasks->scheduledIds().contains(storedIds().last()); }, 10s));
}

} // namespace
