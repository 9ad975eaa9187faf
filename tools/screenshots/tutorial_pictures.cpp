/*
 * Makes the pictures of the help tutorials from the running program and checks that each image the
 * tutorials name has one. A table pairs every image with a route, a step that prepares the page,
 * and finders for the frame, the rings and a part to scroll to. The main loop enters the route,
 * prepares the page and hands the row to a function that grabs the window, rings and dims it,
 * crops and scales it, and cuts its colours. Finders run only at that moment, so the table can be
 * built before the pages exist. Rows share the page, the simulator's values and stored settings,
 * so their order matters.
 */
#include "tutorial_pictures.h"

#include "shot_helpers.h"
#include "simulator_control.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/table/anchored_menu.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_column.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_header.h"
#include "app/utils/tutorial/tutorial_data.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/ui/pages/email_server_page.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "email_server/src/ui/views/email_server_step_two_view.h"
#include "email_server/src/ui/widgets/email_chips_widget.h"
#include "email_server/src/ui/widgets/email_text_field.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/ui/pages/oberix_page.h"
#include "shutdown/src/interactor/shutdown_bloc.h"
#include "shutdown/src/ui/pages/shutdown_page.h"
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/task_form_component.h"
#include "scheduled_task_list/src/ui/pages/scheduled_task_list_page.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/components/create_bots_component.h"
#include "telegram/src/ui/pages/telegram_page.h"
#include "telegram/src/ui/views/telegram_step_one_view.h"
#include "ups_history_management/src/ui/components/data_export_component.h"
#include "ups_history_management/src/ui/components/data_recording_component.h"
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_widget.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The tutorial shows its pictures 672 x 360 at most (wide windows); the
// window they are taken from is twice that, so nothing is stretched.
const QSize kPicture(672, 360);
// Colour of both the rings and the number badges; the digits on the badges are black, so it has to
// stay light enough to read them.
const QColor kRing(0xFFEAB42A);

using Finder = std::function<QList<QWidget *>(Router &)>;

QWidget *windowOf(Router &router)
{
    QWidget *page = router.currentPage();
    return page ? page->window() : nullptr;
}

// The window must be w itself or one of its ancestors, as mapTo requires. take uses these
// coordinates as pixels of the grabbed image, which holds at a device pixel ratio of 1.
QRect rectIn(QWidget *window, QWidget *w) { return QRect(w->mapTo(window, QPoint()), w->size()); }

// The smallest rectangle around all the widgets. An empty list gives an empty rectangle, which
// frameOn reads as "the whole window" and together as "no ring".
QRect unite(QWidget *window, const QList<QWidget *> &widgets)
{
    QRect r;
    for (QWidget *w : widgets)
        r |= rectIn(window, w);
    return r;
}

// The rings of a picture, in the window's coordinates: by default one
// around each part found; `together` rings several parts as one (a column
// of fields the text names as one step).
struct Rings {
    using Marks = std::function<QList<QRect>(Router &)>;
    Rings() = default;
    // Not explicit, so a table row can give a plain Finder where rings are expected. An empty
    // Finder leaves marks unset, and take then draws no ring.
    Rings(Finder each)
    {
        if (each)
            marks = [each](Router &router) {
                // Measured when the picture is taken, after the page has been prepared and
                // scrolled; rectangles stored earlier would point at old positions.
                QList<QRect> found;
                for (QWidget *w : each(router))
                    found << rectIn(windowOf(router), w);
                return found;
            };
    }
    static Rings together(Finder parts)
    {
        Rings r;
        r.marks = [parts](Router &router) {
            // If none of the parts is found there is no ring at all, so the rings that follow move
            // up by one number.
            const QRect all = unite(windowOf(router), parts(router));
            return all.isEmpty() ? QList<QRect>{} : QList<QRect>{all};
        };
        return r;
    }
    // Puts the rings of next after these. ring numbers them by their place in the list, so the
    // order of the calls is the order of the numbers in the picture: a.then(b).then(c) gives 1, 2,
    // 3 when each holds one part.
    Rings then(Rings next) const
    {
        Rings r;
        // Both functions are copied into the new one, so the result does not depend on the two
        // Rings it was made from. A side that is unset adds nothing.
        r.marks = [first = marks, next = next.marks](Router &router) {
            return (first ? first(router) : QList<QRect>{}) + (next ? next(router) : QList<QRect>{});
        };
        return r;
    }
    Marks marks;
};

struct Picture {
    // Serves twice: as the path of the file below the output folder, and, with assets/images/
    // before it, as the name compared with the tutorials' own image lists.
    const char *asset; // under assets/images/
    // A row that has the route of the row before it and no prepare is taken on the page as that
    // row left it.
    const char *route;
    // Brings the page into the state the picture's text speaks of.
    std::function<void(Router &)> prepare;
    // The part the picture is framed on; none: the whole window.
    Finder focus;
    // The parts the text points at, in the text's order.
    Rings highlight;
    // Parts further down the page, scrolled into sight for the picture.
    Finder reveal = {};
};

// The class name is that of the object's own class, so a widget is not found by the name of its
// base class.
bool matches(const QWidget *w, const QString &name)
{
    return w->objectName() == name || QLatin1String(w->metaObject()->className()) == name;
}

// The first shown widget of the window by object or class name.
QWidget *find(Router &router, const QString &name)
{
    QWidget *window = windowOf(router);
    if (!window)
        return nullptr;
    // Goes through all descendants, not just direct children. Hidden widgets are passed over,
    // since a page may keep parts that are not on show under the same name.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisible() && matches(w, name))
            return w;
    }
    return nullptr;
}

Finder named(QStringList names)
{
    // Gives at most one widget for each name, in the order of the names. A missing one is reported
    // and left out, and the picture is still taken with the others, so the messages are worth
    // reading after a run.
    return [names](Router &router) {
        QList<QWidget *> found;
        for (const QString &name : names) {
            if (QWidget *w = find(router, name))
                found << w;
            else
                std::fprintf(stderr, "  no shown \"%s\"\n", qPrintable(name));
        }
        return found;
    };
}

// The shown button that reads `label`.
Finder button(QString label)
{
    // The label must match in full, accents and capitals included; a changed text in the program
    // shows up here as a message and a missing ring.
    return [label](Router &router) {
        QWidget *window = windowOf(router);
        for (ButtonCore *b : window ? window->findChildren<ButtonCore *>() : QList<ButtonCore *>()) {
            if (b->isVisible() && b->props().label == label)
                return QList<QWidget *>{b};
        }
        std::fprintf(stderr, "  no button \"%s\"\n", qPrintable(label));
        return QList<QWidget *>{};
    };
}

// The new-task form's date and time fields.
Finder dateAndTime()
{
    return [](Router &router) {
        auto *p = shots::pageOf<ScheduleTasksPage>(router);
        return p ? QList<QWidget *>{p->form()->dateField(), p->form()->timeField()} : QList<QWidget *>{};
    };
}

// The list's row of column headings.
Finder columnHeadings()
{
    return [](Router &router) {
        QWidget *window = windowOf(router);
        for (TableColumn *c : window ? window->findChildren<TableColumn *>() : QList<TableColumn *>()) {
            // The first visible heading is enough: its parent is the row that holds them, and that
            // row is what gets the ring.
            if (c->isVisible() && c->parentWidget())
                return QList<QWidget *>{c->parentWidget()};
        }
        std::fprintf(stderr, "  no column headings\n");
        return QList<QWidget *>{};
    };
}

// Keeps the order, the parts of a before those of b. It is used where two finders have to share
// one ring.
Finder both(Finder a, Finder b)
{
    return [a, b](Router &router) { return a(router) + b(router); };
}

template <typename Page>
Page *page(Router &router)
{
    // Filled by the condition itself, so it keeps what the last look found. After a wait that runs
    // out it may be null, which is why the callers test it.
    Page *p = nullptr;
    shots::waitFor([&] { return (p = shots::pageOf<Page>(router)) && p->isVisible(); });
    return p;
}

// The status card that shows `label`.
Finder card(QString label)
{
    return [label](Router &router) {
        QWidget *window = windowOf(router);
        for (StatusCardWidget *c : window ? window->findChildren<StatusCardWidget *>() : QList<StatusCardWidget *>()) {
            // A card may have no model, so that is tested before its label is read. No match gives
            // an empty list without a message, and the picture then has no ring.
            if (c->isVisible() && c->model() && c->model()->label() == label)
                return QList<QWidget *>{c};
        }
        return QList<QWidget *>{};
    };
}

// Two readings with the simulator's new value, and the event dialog it
// may raise closed.
void reading(Router &router, const QString &control)
{
    // The simulator keeps the value afterwards: a row that follows without setting its own still
    // shows it.
    simulatorControl(control);
    shots::settle(2600);
    shots::closeDialogs(router.currentPage());
    shots::settle(300);
}

void scrollTop(Router &router)
{
    // Does nothing on a page without a shown scroll area of this name, so it can be called for
    // every route.
    if (auto *area = qobject_cast<QScrollArea *>(find(router, QStringLiteral("pageScroll"))))
        area->verticalScrollBar()->setValue(0);
}

// --- the pages' states ---

void runQuickTest(Router &router)
{
    auto mediator = router.rootInjector()->get<EventMediator>();
    auto test = router.rootInjector()->get<QuickTestEvent>();
    // The task is started and not awaited, so that the picture shows the test while it runs. The
    // button that appears for a running event is the sign that it has begun; the dialog at its end
    // is closed by the main loop if it comes up later.
    QCoro::Task<void> running = mediator->executeEvent(*test);
    (void)running;
    shots::waitFor([&] { return find(router, QStringLiteral("runningEventButton")) != nullptr; }, 8000);
    shots::settle(800);
}

void newTask(Router &router, std::optional<ScheduleFrequency> frequency, std::optional<ScheduleEvent> event)
{
    auto *p = page<ScheduleTasksPage>(router);
    if (!p)
        return;
    // The boxes are touched only after this wait for the connection. Its result is not used, so
    // the form is filled even when the wait runs out.
    shots::waitFor([&] { return p->isConnected(); });
    // Acts only on a box that is not ticked, so it cannot untick one. A box that is missing or has
    // no handler is left alone.
    const auto tap = [](CheckboxWithLabelCore *box) {
        if (box && box->props().onChanged && !box->props().value)
            box->props().onChanged(true);
    };
    if (frequency)
        tap(p->form()->frequencies()->checkbox(*frequency));
    // The quick test has its box in the tests' group, the other events used here in the events'
    // group. An empty optional is unequal to quickTest and false in the second test, so no event
    // is ticked.
    if (event == ScheduleEvent::quickTest)
        tap(p->form()->tests()->checkbox(*event));
    else if (event)
        tap(p->form()->events()->checkbox(*event));
    shots::settle(400);
}

// A weekly shutdown with its day and time: the form ready to be saved.
void weeklyTask(Router &router)
{
    newTask(router, ScheduleFrequency::weekly, ScheduleEvent::shutdownPC);
    if (auto *p = page<ScheduleTasksPage>(router)) {
        // Written after the frequency is chosen, because the date field holds a weekday for a
        // weekly task: "Sexta-feira" and not a date.
        p->dateText().setText(QStringLiteral("Sexta-feira"));
        p->timeText().setText(QStringLiteral("22:30"));
        shots::settle(300);
    }
}

// The automatic shutdown switched on (not saved); `underWay`: as while a
// shutdown runs, its cancel button offered (nothing runs).
void shutdownOn(Router &router, bool underWay)
{
    auto *p = page<ShutdownPage>(router);
    // The stored settings have to be loaded first; if they do not arrive, the page is left as it
    // stands.
    if (!p || !shots::waitFor([&] { return p->bloc()->stateIs<Shutdown::SuccessShutdownState>(); }))
        return;
    if (!p->enableSwitch()->props().value && p->enableSwitch()->props().onChanged)
        p->enableSwitch()->props().onChanged(true);
    if (underWay) {
        // Only the look of the button changes: its properties are copied, enabled is set and they
        // are handed back. Neither a shutdown nor the page's bloc is involved.
        ButtonCore::Props props = p->cancelButton()->props();
        props.enabled = true;
        p->cancelButton()->setProps(std::move(props));
    }
    shots::settle(400);
}

void historyTab(Router &router, int tab)
{
    auto *p = page<UpsHistoryManagementPage>(router);
    if (!p)
        return;
    // Tab 0 is the recording and any other value the export. The page is changed only when needed.
    if (p->shownTab() != tab)
        p->changePage(tab);
    // A tab's component may not exist yet, or exist and still be empty, so both are waited for
    // before the pause that lets it come to rest.
    shots::waitFor([&] { return tab == 0 ? p->recording() && p->recording()->isBuilt()
                                         : p->exporting() && p->exporting()->isBuilt(); });
    shots::settle(700);
}

void emailFilled(Router &router)
{
    auto *p = page<EmailServerPage>(router);
    if (!p)
        return;
    // Without the first step's view the page stands on another step, as it may after the alert
    // pictures, so it is sent back to step 0 before the fields are filled.
    if (!p->stepOne()) {
        p->bloc()->add<ChangeStepEvent>(0);
        shots::waitFor([&] { return p->stepOne() != nullptr; });
    }
    p->bloc()->add<EnableEvent>();
    shots::settle(300);
    // Asked for after the pause and not before, so that the fields filled are those of the view
    // now on show.
    EmailServerStepOneView *view = p->stepOne();
    if (!view)
        return;
    view->serverField()->setText(QStringLiteral("smtp.exemplo.com.br"));
    view->portField()->setText(QStringLiteral("465"));
    view->userField()->setText(QStringLiteral("alertas@minha-empresa.com.br"));
    view->passwordField()->setText(QStringLiteral("senha-de-app"));
    // Several rows fill this form in one run. The addresses are entered only into an empty list,
    // so they do not pile up; each submit turns the typed text into one recipient.
    if (view->recipients()->emails().isEmpty()) {
        for (const QString &address :
             {QStringLiteral("ana@minha-empresa.com.br"), QStringLiteral("suporte@minha-empresa.com.br")}) {
            view->recipients()->input()->setText(address);
            view->recipients()->input()->submit();
        }
    }
    shots::settle(300);
}

void emailAlerts(Router &router)
{
    emailFilled(router);
    auto *p = page<EmailServerPage>(router);
    if (!p || !p->stepOne())
        return;
    // Saving is what leads to the second step, so the form has to be filled before. The alerts are
    // ticked by their index, which needs the list to be loaded first.
    shots::press(p->stepOne()->saveButton());
    shots::waitFor([&] { return p->stepTwo() && p->stepTwo()->loaded(); });
    p->bloc()->add<ToggleAlertEvent>(0, true);
    p->bloc()->add<ToggleAlertEvent>(4, true);
    shots::settle(1600); // the cards slide in
}

void telegramAlerts(Router &router)
{
    auto *p = page<TelegramPage>(router);
    if (!p)
        return;
    auto bloc = p->bloc();
    // The setting may already be on from an earlier row, and then the switch is left alone.
    if (!bloc->model().isEnabled) {
        p->createBots()->enabledSwitch()->props().onChanged(true);
        shots::waitFor([&] { return bloc->model().isEnabled; });
    }
    // After the bot pictures the page can still be on the second step; the alerts are chosen on
    // step 0.
    if (bloc->state()->step != 0) {
        bloc->add<Telegram::ChangeStepEvent>(0);
        shots::waitFor([&] { return bloc->state()->step == 0; });
    }
    bloc->add<Telegram::ToggleAlertEvent>(0, true);
    bloc->add<Telegram::ToggleAlertEvent>(3, true);
    shots::settle(1600);
}

void telegramBots(Router &router)
{
    // Starts from step 0 with alerts chosen, since the bot step is reached by pressing that step's
    // save button.
    telegramAlerts(router);
    auto *p = page<TelegramPage>(router);
    if (!p || !p->createBots()->stepOne())
        return;
    shots::press(p->createBots()->stepOne()->saveButton());
    shots::waitFor([&] { return p->bloc()->state()->step == 1; });
    shots::settle(500);
}

void oberixOn(Router &router)
{
    auto *p = page<OberixPage>(router);
    if (!p)
        return;
    // In the initial state the switch does not yet show the stored setting, so its value is read
    // only after the bloc has left that state.
    shots::waitFor([&] { return !p->bloc()->stateIs<Oberix::InitialOberixState>(); });
    if (p->switchCore() && !p->switchCore()->props().value && p->switchCore()->props().onChanged)
        p->switchCore()->props().onChanged(true);
    shots::settle(600);
}

void tickRows(Router &router, int count)
{
    auto *p = page<ScheduledTaskListPage>(router);
    // The null test is inside the condition because p may be null here; the wait then runs out and
    // the function returns below.
    shots::waitFor([&] { return p && p->table() && !p->table()->rowWidgets().isEmpty(); });
    if (!p || !p->table())
        return;
    const QList<DataTableRow *> rows = p->table()->rowWidgets();
    // Stops at the shorter of count and the rows shown: asked for 2 in a list of one row, it ticks
    // that row.
    for (int i = 0; i < count && i < rows.size(); ++i)
        shots::press(rows.at(i)->checkbox());
    shots::settle(400);
}

// "Exportar" pressed: its menu open, as the text's second step says.
void openExportMenu(Router &router)
{
    auto *option = qobject_cast<ExportOptionCore *>(find(router, QStringLiteral("ExportOptionCore")));
    if (!option)
        return;
    shots::press(option->button());
    // The menu exists before it is fully open. A progress of 1.0 means the opening has ended, so
    // the ring is measured at the final size.
    shots::waitFor([&] { return option->menu() && option->menu()->progress() == 1.0; }, 3000);
    shots::settle(200);
}

// Rows of one route stand together, and some lean on those before them: monitors_2 to monitors_4
// use the quick test started for monitors_1, and both navigation pictures show what the alert row
// above left. Moving a row, or giving it a prepare, can change the pictures after it.
std::vector<Picture> pictures()
{
    using F = ScheduleFrequency;
    using E = ScheduleEvent;
    // An empty Finder: as focus it means the whole window, as highlight no ring and no dimming.
    const auto none = Finder();
    const auto nothing = std::function<void(Router &)>();
    // The labels hold accented letters, so they are read as UTF-8 before they are compared with
    // the program's texts.
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    return {
        // The status cards.
        {"initial_screen/intro.png", "/", nothing, none, none},
        {"initial_screen/status_card_1.png", "/", nothing, named({s("CardListComponent")}), card(s("Tensão de Entrada"))},
        {"initial_screen/status_card_2.png", "/",
         [](Router &r) { reading(r, QStringLiteral("set temperature 80.0")); }, named({s("CardListComponent")}),
         card(s("Temperatura"))},
        {"initial_screen/status_card_3.png", "/",
         [](Router &r) { reading(r, QStringLiteral("set temperature 97.0")); }, named({s("CardListComponent")}),
         card(s("Temperatura"))},
        {"initial_screen/monitors_1.png", "/",
         [](Router &r) {
             // The picture before left the simulator at 97.0, so the value is lowered first and
             // any dialog it raised is closed before the test starts.
             reading(r, QStringLiteral("set temperature 32.0"));
             runQuickTest(r);
         },
         none, named({s("statusSlot"), s("runningEventsSlot")})},
        {"initial_screen/monitors_2.png", "/", nothing, named({s("statusSlot")}), named({s("beepButton")})},
        {"initial_screen/monitors_3.png", "/", nothing, named({s("statusSlot")}), named({s("upsPowerStatus")})},
        {"initial_screen/monitors_4.png", "/", nothing, named({s("runningEventsSlot")}),
         named({s("runningEventsSlot")})},
        {"initial_screen/ending.png", "/", nothing, none, named({s("appBarButton:Ajuda")})},

        // The block diagram.
        {"block_monitoring/block_monitoring1.png", "/block_monitoring/", nothing, none,
         named({s("BlocksComponent"), s("StatusListComponent")})},
        {"block_monitoring/block_monitoring2.png", "/block_monitoring/", nothing, named({s("BlocksComponent")}),
         named({s("BlocksComponent")})},
        {"block_monitoring/block_monitoring3.png", "/block_monitoring/", nothing, named({s("StatusListComponent")}),
         named({s("StatusListComponent")})},

        // The four lists.
        {"lists/scheduled_tasks.png", "/scheduled_task_list/", nothing, none, none},
        {"lists/events_and_failures.png", "/events_and_failures/", nothing, none, none},
        {"lists/status_history.png", "/status_history/", nothing, none, none},
        {"lists/autonomy_tests.png", "/autonomy_test/", nothing, none, none},

        // The new-task form.
        {"schedule_tasks/schedule_tasks_1.png", "/scheduled_task_list/schedule_tasks/", nothing, none, none},
        {"schedule_tasks/schedule_tasks_2.png", "/scheduled_task_list/schedule_tasks/",
         weeklyTask, none,
         // As the text counts: frequency, date and time, the action or
         // test, then the buttons that save or cancel.
         Rings(named({s("FrequencyCheckboxComponent")}))
             .then(Rings::together(dateAndTime()))
             .then(Rings::together(named({s("EventCheckboxComponent"), s("EventTestCheckboxComponent")})))
             .then(Rings::together(both(button(s("Cancelar Evento Ativo")), button(s("Agendar Tarefa")))))},
        {"schedule_tasks/restrictions_1.png", "/scheduled_task_list/schedule_tasks/",
         [](Router &r) { newTask(r, F::immediately, E::quickTest); }, none,
         Rings(named({s("FrequencyCheckboxComponent")})).then(Rings::together(dateAndTime()))},
        {"schedule_tasks/restrictions_2.png", "/scheduled_task_list/schedule_tasks/",
         [](Router &r) { newTask(r, F::daily, std::nullopt); }, none,
         named({s("EventTestCheckboxComponent"), s("BeepCheckboxes")})},

        // History management.
        {"ups_status_history_management/intro_1.png", "/ups_history_management/",
         [](Router &r) { historyTab(r, 0); }, none, named({s("DataRecordingComponent")})},
        {"ups_status_history_management/intro_2.png", "/ups_history_management/",
         [](Router &r) { historyTab(r, 1); }, none, named({s("DataExportComponent")})},
        {"ups_status_history_management/data_recording_1.png", "/ups_history_management/",
         [](Router &r) { historyTab(r, 0); }, named({s("historyManagementCard")}),
         Rings(named({s("SwitchCore")}))
             .then(Rings::together(named({s("intervalSelect"), s("periodSelect"), s("frequencySelect")})))},
        {"ups_status_history_management/data_recording_2.png", "/ups_history_management/",
         [](Router &r) { historyTab(r, 0); }, named({s("historyManagementCard")}),
         // The space it will take beside the space it takes now, then the clearing.
         Rings::together(named({s("estimateLine"), s("currentLine")})).then(named({s("cleanDataButton")}))},
        {"ups_status_history_management/data_exporting_1.png", "/ups_history_management/",
         [](Router &r) { historyTab(r, 1); }, named({s("historyManagementCard")}),
         Rings(named({s("SwitchCore")}))
             .then(Rings::together(named({s("folderField"), s("formatSelect"), s("exportFrequencySelect"),
                                          s("calendarPicker"), s("timePicker")})))},
        {"ups_status_history_management/data_exporting_2.png", "/ups_history_management/",
         [](Router &r) { historyTab(r, 1); }, named({s("historyManagementCard")}), named({s("nextExportLine")})},

        // The automatic shutdown.
        // The card runs past the window: a ring round it would be open.
        {"shutdown/shutdown_intro_without_script.png", "/shutdown/", nothing, none, none},
        {"shutdown/shutdown_switch.png", "/shutdown/", nothing, named({s("shutdownCard")}),
         named({s("enableSwitch")})},
        {"shutdown/shutdown_settings_1.png", "/shutdown/", [](Router &r) { shutdownOn(r, false); },
         named({s("computerDelay"), s("upsDelay")}), named({s("computerDelay"), s("upsDelay")})},
        {"shutdown/shutdown_settings_2.png", "/shutdown/", [](Router &r) { shutdownOn(r, true); },
         named({s("warningDelay"), s("cancelShutdownButton")}), named({s("warningDelay"), s("cancelShutdownButton")}),
         named({s("cancelShutdownButton")})},

        // Oberix.
        {"oberix/oberix_intro.png", "/oberix/", nothing, none, named({s("oberixCard")})},
        {"oberix/oberix_settings1.png", "/oberix/", oberixOn, named({s("oberixCard")}),
         named({s("oberixSwitch"), s("OberixStepOneView")})},
        {"oberix/oberix_settings2.png", "/oberix/", oberixOn, named({s("oberixCard")}),
         named({s("StepperComponent")})},

        // E-mail.
        {"email_server/email_server_intro.png", "/email_server/", emailFilled, none,
         named({s("EmailServerStepOneView")})},
        {"email_server/email_server_intro_alerts.png", "/email_server/", emailAlerts, none,
         named({s("EmailServerStepTwoView")})},
        {"email_server/email_server_intro_navigation.png", "/email_server/", nothing, named({s("emailServerCard")}),
         named({s("EmailServerStepperComponent")})},
        {"email_server/email_server_connection_settings.png", "/email_server/", emailFilled,
         named({s("emailServerCard")}),
         Rings(named({s("EmailServerSwitchComponent")}))
             .then(Rings::together(named({s("serverField"), s("portField"), s("sslCheckbox")})))
             .then(Rings::together(named({s("userField"), s("passwordField")})))
             .then(named({s("EmailChipsWidget")}))},
        {"email_server/email_server_alerts_settings.png", "/email_server/", emailAlerts,
         named({s("emailServerCard")}), named({s("nonSelectedAlertsBox"), s("selectedAlertsBox")})},

        // Telegram.
        {"telegram/telegram_intro.png", "/telegram/", telegramAlerts, none, none},
        {"telegram/telegram_intro_create_bot.png", "/telegram/", telegramAlerts, none, named({s("telegramCard")})},
        // The bot list stands under the card in a window this wide.
        {"telegram/telegram_intro_bot_added.png", "/telegram/", nothing, named({s("BotListComponent")}),
         named({s("BotListComponent")}), named({s("BotListComponent")})},
        {"telegram/telegram_intro_navigation.png", "/telegram/", nothing, named({s("telegramCard")}),
         named({s("TelegramStepperComponent")})},
        {"telegram/telegram_alerts_settings.png", "/telegram/", telegramAlerts, named({s("telegramCard")}),
         named({s("telegramSwitch"), s("nonSelectedAlertsBox"), s("selectedAlertsBox")})},
        {"telegram/telegram_settings.png", "/telegram/", telegramBots,
         named({s("botFatherQrCode"), s("usernameField"), s("tokenField"), s("tutorialButton")}),
         Rings(named({s("botFatherQrCode")}))
             .then(Rings::together(named({s("usernameField"), s("tokenField")})))
             .then(named({s("tutorialButton")})),
         named({s("tutorialButton")})},

        // The shared list tutorial, on the task list.
        {"list_filter/list_filter_1.png", "/scheduled_task_list/", nothing, none, named({s("filterButton")})},
        {"list_filter/list_filter_2.png", "/scheduled_task_list/", nothing, none, columnHeadings()},
        {"list_filter/list_filter_3.png", "/scheduled_task_list/", nothing, named({s("tableFooter")}),
         Rings(named({s("rangeText"), s("rowsPerPageButton")}))
             .then(Rings::together(named({s("firstPage"), s("previousPage"), s("nextPage"), s("lastPage")}))),
         named({s("tableFooter")})},
        {"list_filter/list_filter_4.png", "/scheduled_task_list/", openExportMenu, none,
         Rings(named({s("ExportOptionCore")})).then(named({s("exportMenu")}))},
        {"list_filter/list_filter_5.png", "/scheduled_task_list/", [](Router &r) { tickRows(r, 2); }, none,
         named({s("tableBox"), s("iconActions")})},
    };
}

// `focus` grown to the picture's proportions (and a margin), inside the window.
QRect frameOn(const QRect &focus, const QSize &window)
{
    // Nothing to frame on, either by choice or because no part was found: the picture shows the
    // whole window.
    if (focus.isEmpty())
        return QRect(QPoint(), window);
    const double aspect = double(kPicture.width()) / kPicture.height();
    QRectF r = QRectF(focus).adjusted(-32, -32, 32, 32);
    // Never closer than the picture's own size: it is not blown up.
    const double width = std::max({r.width(), r.height() * aspect, double(kPicture.width())});
    const double height = width / aspect;
    r = QRectF(r.center().x() - width / 2, r.center().y() - height / 2, width, height);
    // Also makes the clamping below valid, because the upper limit cannot fall under 0. In a
    // window of 1344 x 720, a part of 1000 x 690 would need a width of about 1407, so the whole
    // window is taken.
    if (r.width() > window.width() || r.height() > window.height())
        return QRect(QPoint(), window);
    // Moves the frame inside the window without resizing it: one of 672 centred at x = 250 would
    // start at -86 and is moved to 0, which leaves the part off centre.
    r.moveLeft(std::clamp(r.left(), 0.0, double(window.width()) - r.width()));
    r.moveTop(std::clamp(r.top(), 0.0, double(window.height()) - r.height()));
    return r.toRect();
}

// Rings each highlighted part and dims the rest; numbers the rings when
// there are several, as the texts count their steps.
void ring(QImage &image, const QList<QRect> &parts, double scale)
{
    // Without rings the picture is not dimmed either, so a general view keeps its real colours.
    if (parts.isEmpty())
        return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The dimmed area is the whole image less the ringed parts. These use the same 6 pixel margin
    // and corner radius as the rings drawn later, so the shade ends along the ring.
    QPainterPath outside;
    outside.addRect(QRectF(image.rect()));
    QPainterPath inside;
    for (const QRect &part : parts)
        inside.addRoundedRect(QRectF(part).adjusted(-6, -6, 6, 6), 10, 10);
    p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 90));
    // Drawing happens before the picture is scaled, so sizes are divided by the scale to come out
    // alike in every picture. A full window of 1344 has scale 0.5: the pen is 6 here and 3 in the
    // file.
    const double pen = 3.0 / scale;
    p.setPen(QPen(kRing, pen));
    p.setBrush(Qt::NoBrush);
    for (const QRect &part : parts)
        p.drawRoundedRect(QRectF(part).adjusted(-6, -6, 6, 6), 10, 10);
    // A single ring needs no number; only from two on does the text have steps to match.
    if (parts.size() < 2)
        return;
    QFont font = p.font();
    font.setPixelSize(int(14 / scale));
    font.setBold(true);
    p.setFont(font);
    // At scale 1 a badge reaches 6 + 1.6 x 12 = 25.2 pixels out from the part's corner, which fits
    // in the 32 pixel margin frameOn leaves around the focus.
    const double radius = 12 / scale;
    for (int i = 0; i < parts.size(); ++i) {
        // Just outside the ring's corner, so it covers none of what the
        // ring points at; inside the picture.
        QPointF centre = QPointF(parts[i].topLeft()) + QPointF(-6 - 0.6 * radius, -6 - 0.6 * radius);
        // A part near the left or top edge would push its badge off the image; the centre is held
        // at least one radius inside.
        centre.setX(std::max(centre.x(), radius));
        centre.setY(std::max(centre.y(), radius));
        const QRectF badge(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        p.setPen(Qt::NoPen);
        p.setBrush(kRing);
        p.drawEllipse(badge);
        p.setPen(Qt::black);
        p.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
    }
}

// At most 256 colours (the most used, after a light rounding), each pixel
// taking the nearest: the pages' flat colours come out exact and a picture
// is a fraction of its full-colour size.
QImage fewColours(const QImage &source)
{
    // In this format each pixel is one 32-bit QRgb, which the cast of the scan lines below relies
    // on.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    // Sums of the exact colours that fall into one rounded group, with their number. The average
    // is the group's palette entry, so a group filled by one flat colour gives back exactly that
    // colour.
    struct Bucket {
        qint64 r = 0, g = 0, b = 0;
        int count = 0;
    };
    QHash<int, Bucket> buckets;
    // Keeps the top five bits of each channel, 32768 groups at most. The ring colour (234, 180,
    // 42) becomes 29, 22, 5, and so 29 x 1024 + 22 x 32 + 5 = 30405.
    const auto key = [](QRgb c) { return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3); };
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            Bucket &b = buckets[key(line[x])];
            b.r += qRed(line[x]);
            b.g += qGreen(line[x]);
            b.b += qBlue(line[x]);
            ++b.count;
        }
    }
    std::vector<Bucket> ranked(buckets.cbegin(), buckets.cend());
    std::sort(ranked.begin(), ranked.end(), [](const Bucket &a, const Bucket &b) { return a.count > b.count; });
    // An 8-bit indexed image can hold 256 colours. With fewer groups, resize keeps them all.
    ranked.resize(std::min<size_t>(ranked.size(), 256));
    // Follows the ranking, the most used colour first. A group exists only once a pixel has been
    // added to it, so the divisions below have a count of at least 1.
    QList<QRgb> palette;
    for (const Bucket &b : ranked)
        palette << qRgb(int(b.r / b.count), int(b.g / b.count), int(b.b / b.count));
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    // Remembers the answer for each exact colour. The search through the palette is then run once
    // per distinct colour and not for each of the 241920 pixels of a 672 x 360 picture.
    QHash<QRgb, uchar> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *target = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            auto found = nearest.constFind(line[x]);
            if (found == nearest.cend()) {
                int best = 0;
                // -1 marks that no entry has been compared yet, so the first one is taken whatever
                // its distance.
                long bestDistance = -1;
                for (int i = 0; i < palette.size(); ++i) {
                    const long dr = qRed(palette[i]) - qRed(line[x]);
                    const long dg = qGreen(palette[i]) - qGreen(line[x]);
                    const long db = qBlue(palette[i]) - qBlue(line[x]);
                    // Weighted so that green counts most and blue least: a difference of 10 adds
                    // 400 in green, 300 in red and 200 in blue.
                    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    // Only a strictly smaller distance replaces the choice, so on a tie the more
                    // used colour stays.
                    if (bestDistance < 0 || distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
                // The palette has at most 256 entries, so the index fits in one byte.
                found = nearest.insert(line[x], uchar(best));
            }
            target[x] = found.value();
        }
    }
    return out;
}

bool take(Router &router, const Picture &picture, const QString &file)
{
    QWidget *window = windowOf(router);
    if (!window)
        return false;
    // From the top: a part an earlier picture of the page scrolled into
    // sight leaves the page scrolled away from what this one points at.
    scrollTop(router);
    shots::settle(100);
    if (picture.reveal) {
        // Scrolling comes before anything is measured, since it moves the widgets within the
        // window. With several parts the last has the final say on the position; 48 pixels are
        // kept free above or below it.
        if (auto *area = qobject_cast<QScrollArea *>(find(router, QStringLiteral("pageScroll")))) {
            for (QWidget *w : picture.reveal(router))
                area->ensureWidgetVisible(w, 0, 48);
            shots::settle(300);
        }
    }
    // Focus and rings are found right before the grab, with no pause between, so the rectangles
    // match what is drawn.
    const QList<QWidget *> focus = picture.focus ? picture.focus(router) : QList<QWidget *>();
    const QList<QRect> rings = picture.highlight.marks ? picture.highlight.marks(router) : QList<QRect>();
    QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The frame is worked out in window coordinates and cut only after the rings are drawn, so the
    // rings need no shifting to the frame's origin.
    const QRect frame = frameOn(unite(window, focus), window->size());
    // Picture pixels for one window pixel: 1 for a frame 672 wide, 0.5 for one of 1344.
    const double scale = double(kPicture.width()) / frame.width();
    ring(shot, rings, scale);
    // A frame made by frameOn already has the picture's proportions. When it is the whole window,
    // that holds only if the window has them too, as one of 1344 x 720 does.
    const QImage picturePixels =
        shot.copy(frame).scaled(kPicture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A picture's folder may not exist yet, and saving does not create it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // For PNG the quality sets only the compression, and 0 asks for the smallest file. No pixel
    // changes, so the chosen colours are kept.
    return fewColours(picturePixels).save(file, "PNG", 0);
}

} // namespace

bool writeTutorialPictures(const TutorialPictureHost &host, const QString &dir)
{
    // A failure is reported and remembered, and the loop goes on, so one run lists all that went
    // wrong.
    bool ok = true;
    QStringList written;
    // The route last entered. It is set only after entering has worked.
    QString shown;
    for (const Picture &picture : pictures()) {
        const QString route = QString::fromUtf8(picture.route);
        const QString asset = QStringLiteral("assets/images/") + QString::fromUtf8(picture.asset);
        std::printf("%s\n", qPrintable(asset));
        std::fflush(stdout);
        // A new visit when the route changes or the row has a state to prepare; other rows reuse
        // the page and skip the waits.
        if (route != shown || picture.prepare) {
            // A fresh visit for every state, so none carries over.
            if (route == shown)
                host.router.navigate(route == QLatin1String("/") ? QStringLiteral("/block_monitoring/")
                                                                 : QStringLiteral("/"));
            // A row that cannot be entered is skipped before it is noted as written, so the check
            // at the end also reports its image if a tutorial names it.
            if (!host.enter(route)) {
                std::fprintf(stderr, "cannot enter %s\n", qPrintable(route));
                ok = false;
                continue;
            }
            shown = route;
            // The start page gets the longer pause, the others 900 ms.
            shots::settle(route == QLatin1String("/") ? 2500 : 900);
            if (picture.prepare)
                picture.prepare(host.router);
            // Preparing may have moved the page; the pause lets it settle before dialogs and
            // toasts are cleared.
            scrollTop(host.router);
            shots::settle(300);
        }
        // An event's dialog (the running test's end), or a toast of an
        // earlier state (a save), covers nothing.
        shots::closeDialogs(host.router.currentPage());
        if (QWidget *current = host.router.currentPage()) {
            // Done for every row, also those that reuse a page, because a toast or dialog can come
            // up between two pictures.
            if (auto *toast = DialogHost::of(current)->currentToast())
                toast->hide();
        }
        shots::settle(200);
        if (!take(host.router, picture, dir + QLatin1Char('/') + asset)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(asset));
            ok = false;
        }
        // Noted even if saving failed, which has been reported just above. The check below asks
        // only whether a row was taken for the image.
        written << asset;
    }
    // Every picture the tutorials name, and no other.
    QList<QList<TutorialContent>> tutorials;
    for (const auto &entry : TutorialData::tutorial())
        tutorials.append(entry.second);
    // The list tutorial is not part of the map read above, so its pages are added by hand.
    tutorials.append(TutorialData::listsFilterTutorial());
    for (const QList<TutorialContent> &pages : tutorials) {
        for (const TutorialContent &page : pages) {
            for (const QString &image : page.images) {
                // The whole text is compared, assets/images/ and the ending included, so a name
                // written differently in the tutorial data counts as missing.
                if (!written.contains(image)) {
                    std::fprintf(stderr, "no picture for %s\n", qPrintable(image));
                    ok = false;
                }
            }
        }
    }
    // Rows above set the simulator to 80.0 and 97.0. It ends at the same 32.0 that the monitor
    // picture uses, whatever the result.
    simulatorControl(QStringLiteral("set temperature 32.0"));
    return ok;
}
