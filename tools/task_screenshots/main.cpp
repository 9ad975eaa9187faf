// Starts the UPS simulator on a pseudo-terminal and the real window (root
// module, core, frame) against it, enters the new-task page from the drawer
// and renders it for each kind of action, at three window widths in both
// themes, then its dialogs and the edit-task page of a stored task.
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/root/app_window.h"
#include "app/root/drawer_component.h"
#include "app/root/root_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/modular/router.h"
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"
#include "scheduled_task_list/src/ui/components/beep_checkboxes.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"
#include "scheduled_task_list/src/ui/widgets/infos_popup.h"
#include "scheduled_task_list/src/ui/widgets/schedule_task_alert_dialog.h"
#include "scheduled_task_list/src/ui/widgets/task_dialogs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <functional>

namespace {

// Tests the condition first, then handles events for up to 20 ms and sleeps 5 ms, until the
// condition holds or the time is up. A condition that already holds returns true without handling
// a single event; a timeout returns false. The simulator, the timers and the window progress only
// while events are handled here, so a plain sleep in its place would stall them.
bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The condition can never hold, so this runs the event loop for the full time, letting animations
// and repaints go on.
void settle(int ms) { waitUntil([] { return false; }, ms); }

// Awaits the task and puts its result where finish() can poll for it. The parameters are taken by
// value because a coroutine keeps its own copies in its frame; the task and the shared slot
// therefore stay alive across the suspension.
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out)
{
    *out = co_await task;
}

// The same for a task without a result: a flag stands in for the filled optional.
QCoro::Task<> keepVoid(QCoro::Task<void> task, std::shared_ptr<bool> done)
{
    co_await task;
    *done = true;
}

// Runs a task to its end on the event loop (no nested loop of its own).
template <typename T>
T finish(QCoro::Task<T> task)
{
    auto out = std::make_shared<std::optional<T>>();
    QCoro::Task<> keeping = keep(std::move(task), out);
    waitUntil([&] { return out->has_value(); }, 10000);
    // If the ten seconds pass without a result, the optional is empty and value() throws
    // std::bad_optional_access.
    return out->value();
}

void finish(QCoro::Task<void> task)
{
    auto done = std::make_shared<bool>(false);
    QCoro::Task<> keeping = keepVoid(std::move(task), done);
    waitUntil([&] { return *done; }, 10000);
}

// Owns the simulator process for the whole run: start() launches it and waits until it can be
// used, the destructor ends it.
class Simulator
{
public:
    bool start(const QString &executable, const QString &link)
    {
        m_process.setProgram(executable);
        m_process.setArguments({QStringLiteral("--link"), link});
        m_process.start();
        // A started process is not yet a usable terminal. The simulator creates the link only
        // after its terminal is set up, so the link's existence is the sign to go on.
        // QFileInfo::exists() follows symlinks, so a link with no device behind it does not count.
        return m_process.waitForStarted(5000) && waitUntil([&] { return QFileInfo::exists(link); }, 10000);
    }
    ~Simulator()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // "quit" lets the simulator leave its event loop and remove its link by itself; kill
            // is the last resort after three seconds.
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000))
                m_process.kill();
        }
    }

private:
    QProcess m_process;
};

// Looks for a P among the descendants of the current page, so a page that is itself a P is not
// found. Gives null when there is no current page or no match yet, which lets callers poll it.
template <typename P>
P *pageOf(Router &router)
{
    QWidget *page = router.currentPage();
    return page ? page->findChild<P *>() : nullptr;
}

// Sends a press and a release straight to the widget, without the window system. The last button
// argument is the state after the event: left is down after the press and nothing is down after
// the release.
void clickWidget(QWidget *widget)
{
    const QPointF at = QPointF(widget->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Reports the opposite of the present value to the box's handler, without any mouse event. The
// result depends on the state before: two taps on a box whose owner follows the change cancel out.
// A box without a handler is left as it is.
void tap(CheckboxWithLabelCore *box)
{
    if (box->props().onChanged)
        box->props().onChanged(!box->props().value);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir work;
    // The environment has to be complete before the application and the router are built, so that
    // what they read points into the temporary directory and not at the user's own data.
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("VANTELO_REACHABILITY_ENDPOINTS", "http://127.0.0.1:9/");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vantelo-task-screenshots <dir>\n");
        return 2;
    }
    const QString out = args.at(1);
    QDir().mkpath(out);

    // Declared after the temporary directory and before the router and the window. Destruction
    // runs the other way: window and router go first, then the simulator process, and last the
    // directory that holds its link.
    Simulator simulator;
    const QString link = work.filePath(QStringLiteral("ttyUPS"));
    // The simulator is expected beside this executable, not on the search path.
    const QString simulatorPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ups-simulator");
    if (!simulator.start(simulatorPath, link)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(simulatorPath));
        return 1;
    }
    // The simulated port is announced only once its link exists, and before the router that builds
    // the core is created.
    qputenv("UPS_SERIAL_EXTRA_PORTS", (link + QStringLiteral("=0403:6001")).toLocal8Bit());

    auto router = std::make_unique<Router>(std::make_unique<AppModule>());
    AppWindow window;
    auto *root = new AppWidget(*router, &window);
    auto tutorials = router->rootInjector()->get<TutorialStatusService>();
    // The marks are stored, one after the other, before the router starts and any page is shown.
    // The last path is for id 1, the row id SQLite gives to the first row of an empty table.
    for (const char *path : {"/", "/scheduled_task_list/schedule_tasks/", "/scheduled_task_list/edit_tasks/1"}) {
        finish(tutorials->markAsPresented(QString::fromLatin1(path)));
    }
    router->start();
    window.resize(1280, 860);
    window.show();
    auto theme = root->themeBloc();
    if (!waitUntil([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }

    // A stored weekly task for the edit page.
    auto sqlite = router->rootInjector()->get<SQLiteService>();
    auto database = finish(sqlite->openDatabase());
    // Finds the next Sunday strictly after today. On a Wednesday it starts at Thursday and takes
    // three more steps, four days ahead; on a Sunday it starts at Monday and ends a full week
    // ahead. The stored time is therefore in the future whatever day the tool runs.
    QDate sunday = QDate::currentDate().addDays(1);
    while (sunday.dayOfWeek() != 7)
        sunday = sunday.addDays(1);
    // The values bind in the order of the columns. Events and frequency are stored as the
    // Portuguese texts themselves, so these strings have to keep their exact spelling.
    const qint64 taskId = finish(database->insert(
        QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
        {sunday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 07:30:00.000"),
         QStringLiteral("Teste bateria (15m)"), QStringLiteral("Semanalmente")}));

    // Collects the result of every save. One failed picture turns the exit code into 1, but the
    // remaining pictures are still made.
    bool ok = true;
    // The event only toggles, so it is sent just when the themes differ; sending it each time
    // would flip a theme that is already right.
    auto setTheme = [&](bool dark) {
        if (theme->showsDark() != dark) {
            theme->add<ToggleAppThemeEvent>();
            waitUntil([&] { return theme->showsDark() == dark; }, 10000);
        }
    };
    auto shoot = [&](const QString &name) {
        // Gives transitions and pending updates 400 ms to finish before the window is grabbed.
        settle(400);
        const QString file = QStringLiteral("%1/%2.png").arg(out, name);
        ok &= window.grab().save(file);
        std::printf("%s\n", qPrintable(file));
    };
    // Entered from the drawer, as a user does.
    auto enterNewTask = [&]() -> ScheduleTasksPage * {
        // Leaves the task page first. Without this, a page still open from an earlier shot would
        // satisfy the wait for the target path at once, and nothing would be entered anew.
        router->navigate(QStringLiteral("/"));
        waitUntil([&] { return router->currentPath() == QStringLiteral("/"); });
        settle(200);
        auto *frame = qobject_cast<RootPage *>(router->currentPage());
        const QString target = QStringLiteral("/scheduled_task_list/schedule_tasks/");
        if (frame) {
            frame->openDrawer();
            settle(300);
            DrawerComponent *drawer = frame->drawer();
            if (drawer && drawer->controlPanelGroup()) {
                // The outer group is opened first, then the groups nested in it, so that the entry
                // is laid out before it is clicked at its centre.
                drawer->controlPanelGroup()->setExpanded(true);
                for (auto *group : drawer->controlPanelGroup()->findChildren<DrawerExpansionWidget *>())
                    group->setExpanded(true);
                settle(300);
                if (auto *entry = drawer->findChild<QWidget *>(QStringLiteral("drawerEntry:Agendar Tarefas")))
                    clickWidget(entry);
            }
        }
        // When the frame, the drawer or the entry is missing, or the click leads nowhere within
        // three seconds, the page is opened directly and the run goes on.
        if (!waitUntil([&] { return router->currentPath() == target; }, 3000))
            router->navigate(target);
        ScheduleTasksPage *page = nullptr;
        // The page is looked up again on each poll, because the router may still be replacing it.
        // It has to be found, visible and report a connection. Null is returned if no page turned
        // up before the timeout.
        waitUntil([&] { return (page = pageOf<ScheduleTasksPage>(*router)) && page->isVisible() && page->isConnected(); });
        return page;
    };
    // Indexed by the dark flag: false is 0 and gives "light", true is 1 and gives "dark".
    const QString themeName[] = {QStringLiteral("light"), QStringLiteral("dark")};

    // The page at each width in both themes, with an immediate battery test.
    for (const int width : {800, 1280, 1920}) {
        window.resize(width, width == 1920 ? 1080 : 860);
        for (const bool dark : {true, false}) {
            setTheme(dark);
            ScheduleTasksPage *page = enterNewTask();
            if (!page) {
                std::fprintf(stderr, "the new-task page is not shown\n");
                return 1;
            }
            // tap() flips what it finds, so these two lines count on a newly entered form where
            // neither box is ticked.
            tap(page->form()->frequencies()->checkbox(ScheduleFrequency::immediately));
            tap(page->form()->tests()->checkbox(ScheduleEvent::quickTest));
            shoot(QStringLiteral("schedule_tasks_now_%1_%2").arg(width).arg(themeName[dark]));
        }
    }

    // Each kind of action, 1280 wide.
    window.resize(1280, 860);
    // The five shots of a theme share one page. Each step starts from the choices and texts the
    // step before left behind, so moving or dropping a step changes the pictures after it.
    for (const bool dark : {true, false}) {
        setTheme(dark);
        ScheduleTasksPage *page = enterNewTask();
        shoot(QStringLiteral("schedule_tasks_empty_%1").arg(themeName[dark]));
        tap(page->form()->frequencies()->checkbox(ScheduleFrequency::weekly));
        tap(page->form()->events()->checkbox(ScheduleEvent::shutdownPCAndRestartNobreak));
        // The date field takes a weekday name for a weekly task and a full day/month/year date for
        // the monthly one further down. The daily step sets only the time.
        page->dateText().setText(QStringLiteral("Sexta-feira"));
        page->timeText().setText(QStringLiteral("22:30"));
        shoot(QStringLiteral("schedule_tasks_weekly_shutdown_%1").arg(themeName[dark]));
        tap(page->form()->frequencies()->checkbox(ScheduleFrequency::daily));
        tap(page->form()->events()->beep()->disableBox());
        page->timeText().setText(QStringLiteral("08:00"));
        shoot(QStringLiteral("schedule_tasks_daily_beep_%1").arg(themeName[dark]));
        tap(page->form()->frequencies()->checkbox(ScheduleFrequency::monthly));
        tap(page->form()->tests()->checkbox(ScheduleEvent::minutesTest));
        page->minutesText().setText(QStringLiteral("15"));
        page->dateText().setText(QStringLiteral("31/01/2027"));
        page->timeText().setText(QStringLiteral("03:00"));
        shoot(QStringLiteral("schedule_tasks_monthly_test_%1").arg(themeName[dark]));
        tap(page->form()->frequencies()->checkbox(ScheduleFrequency::immediately));
        tap(page->form()->events()->beep()->disableBox());
        // The note beside the beeper entry that cannot run now.
        BeepCheckboxes *beep = page->form()->events()->beep();
        if (beep->beeperOn())
            tap(beep->disableBox());
        shoot(QStringLiteral("schedule_tasks_now_beep_%1").arg(themeName[dark]));
    }

    // The dialogs, dark, over the page.
    setTheme(true);
    ScheduleTasksPage *page = enterNewTask();
    // A picture name together with a function that builds the dialog. The function is called only
    // when its turn comes, so the dialogs do not all exist at once.
    struct Dialog {
        const char *name;
        std::function<QWidget *()> make;
    };
    const std::vector<Dialog> dialogs = {
        {"dialog_warning_tests", [] { return TaskDialogs::warning(ScheduleEvent::quickTest, QStringLiteral("Executar evento"), {}); }},
        {"dialog_warning_shutdown", [] { return TaskDialogs::warning(ScheduleEvent::shutdownPC, QStringLiteral("Agendar evento"), {}); }},
        {"dialog_beep_info", [] { return TaskDialogs::beepInfo({}); }},
        {"dialog_date_unavailable", [] { return TaskDialogs::dateUnavailable({}); }},
        {"dialog_not_fully_recharged", [] { return new ScheduleTaskAlertDialog(ScheduleTaskAlerts::notFullyRechargedAlert, std::nullopt); }},
        {"dialog_low_battery_test", [] { return new ScheduleTaskAlertDialog(ScheduleTaskAlerts::lowBatteryTestAlert, ScheduleEvent::lowBatteryTest); }},
        {"dialog_shutdown_alert", [] { return new ScheduleTaskAlertDialog(ScheduleTaskAlerts::shutdownAlert, ScheduleEvent::restartUPS); }},
        {"dialog_infos", [] { return new InfosPopup; }},
        {"dialog_weekday_picker", [] { return new WeekdayPickerCore(std::nullopt); }},
        {"dialog_date_picker", [] { return new DatePickerCore(QDate::currentDate(), QDate(2023, 1, 1), QDate(2100, 1, 1)); }},
        {"dialog_time_picker", [] {
             return new TimePickerCore({.initial = QTime(8, 30), .helpText = QStringLiteral("Selecione um Horário"),
                                        .cancelText = QStringLiteral("Cancelar"), .entryModeSwitch = false});
         }},
    };
    for (const Dialog &d : dialogs) {
        DialogRoute *route = showDialog(page, d.make());
        shoot(QStringLiteral("schedule_tasks_%1").arg(QLatin1String(d.name)));
        // Closed and given time to go before the next one is shown; otherwise the dialogs would
        // pile up in the pictures.
        route->close();
        settle(200);
    }

    // The edit page of the stored task, both themes, and at 800 wide.
    for (const int width : {1280, 800}) {
        window.resize(width, 860);
        for (const bool dark : {true, false}) {
            // The narrow width is rendered in dark only, which leaves three pictures: 1280 dark,
            // 1280 light and 800 dark.
            if (width == 800 && !dark)
                continue;
            setTheme(dark);
            router->navigate(QStringLiteral("/scheduled_task_list/edit_tasks/%1").arg(taskId));
            EditTasksPage *edit = nullptr;
            // Waiting for the form, and not just for the page, keeps the loading state out of the
            // picture.
            waitUntil([&] { return (edit = pageOf<EditTasksPage>(*router)) && edit->showsForm() && edit->isVisible(); });
            shoot(QStringLiteral("edit_tasks_%1_%2").arg(width).arg(themeName[dark]));
            // Leaves the page so that the next round navigates to it again instead of finding it
            // already open.
            router->navigate(QStringLiteral("/"));
            settle(200);
        }
    }
    setTheme(true);
    // "doze" is a word where the path otherwise carries a numeric id. The wait is for the end of
    // loading and not for a form, since the page has no stored task to fill one with.
    router->navigate(QStringLiteral("/scheduled_task_list/edit_tasks/doze"));
    waitUntil([&] { auto *e = pageOf<EditTasksPage>(*router); return e && !e->showsLoading(); });
    shoot(QStringLiteral("edit_tasks_bad_id_dark"));

    window.setPreventClose(false);
    return ok ? 0 : 1;
}
