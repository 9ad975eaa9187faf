/*
 * Drives the table header and its export menu with clicks and key presses, and checks what shows,
 * where it lies and which callbacks run. The header tests build a table in a KitHost and read the
 * header's child widgets. The menu tests open the menu from its button and wait for progress() to
 * reach 1.0, since the panel's position and pixels only mean something once it has fully grown.
 * The last test follows the chosen format through the save dialog answer to a written file.
 */
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/table/anchored_menu.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/filter_chips.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_header.h"
#include "events_and_failures/src/ui/pages/events_log_route.h"
#include "status_history_table_screen.h"
#include "support/contrast_check.h"
#include "support/pointer.h"
#include "support/pointer_controls.h"
#include "support/recording_navigator.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// isVisibleTo() asks whether the widget would show if its parent did, so a hidden window further
// up does not make every button look hidden.
bool shown(QWidget *w) { return w->isVisibleTo(w->parentWidget()); }

TEST(TableHeader, ButtonsOfEachListScreen)
{
    // This width leaves room for the filter button's label, which is expected to show in each case
    // below.
    KitHost host(2000);
    RecordingNavigator navigator;
    int cleaned = 0;
    struct Case {
        const char *name;
        TableCore::Props props;
        // The buttons expected to show; each flag also decides which button gets clicked further
        // down.
        bool newTask, cleanTests, settings;
    } cases[] = {
        {"status history", {.showSettings = true}, false, false, true},
        {"scheduled tasks", {.showNewTask = true, .selectable = true}, true, false, false},
        {"autonomy tests", {.showCleanTests = true, .onCleanTests = [&] { ++cleaned; }}, false, true, false},
    };
    for (Case &c : cases) {
        c.props.columns = {{"Data", "created_at", ColumnSize::lg}};
        c.props.navigator = &navigator;
        auto *table = host.add(new TableCore(c.props));
        TableHeader *header = table->header();
        EXPECT_EQ(shown(header->newTaskButton()), c.newTask) << c.name;
        EXPECT_EQ(shown(header->cleanTestsButton()), c.cleanTests) << c.name;
        EXPECT_EQ(shown(header->settingsButton()), c.settings) << c.name;
        EXPECT_TRUE(header->filterButton()->labelShown()) << c.name;
        if (c.newTask) {
            EXPECT_LT(header->newTaskButton()->x(), header->exportOption()->x()); // "Nova tarefa" before "Exportar"
            click(header->newTaskButton());
        }
        if (c.settings) {
            EXPECT_GT(header->settingsButton()->x(), header->width() / 2); // at the right
            click(header->settingsButton());
        }
        if (c.cleanTests)
            click(header->cleanTestsButton());
        // Deleting the table also takes it out of the host's layout, so the next case is laid out
        // alone.
        delete table;
    }
    // The order follows the cases: the settings click of the first row, then the new task click of
    // the second. Cleaning goes through its own callback and adds no navigation.
    EXPECT_EQ(navigator.navigations, (QStringList{"/ups_history_management/", "./schedule_tasks/"}));
    EXPECT_EQ(cleaned, 1);
}

TEST(TableHeader, LabelsGiveWayToChipsAndChipsGiveWayToTheSelection)
{
    KitHost host(2000);
    // One active date filter is enough to bring up a chip, and the single selectable row provides
    // the checkbox that changes the layout later.
    auto *table = host.add(new TableCore({.columns = {{"Data", "created_at", ColumnSize::lg}, {"V", "v", ColumnSize::lg}},
        .rows = {{{"id", 7}, {"created_at", tableCell("x")}, {"v", tableCell("y")}}},
        .totalPages = 1,
        .totalItems = 1,
        .showNewTask = true,
        .selectable = true,
        .activeFilters = {DateFilter::start(QDateTime(QDate(2026, 2, 1), QTime(0, 0)))}}));
    TableHeader *header = table->header();
    for (HeaderButton *b : {header->newTaskButton(), header->filterButton(), header->exportOption()->button()})
        EXPECT_FALSE(b->labelShown()) << b->props().label.toStdString();
    // With no selection the chips ask for the header's width less 320, plus 88. A header 1000 wide
    // gives 1000 - 320 + 88 = 768.
    EXPECT_EQ(header->filterChips()->sizeHint().width() - 88, header->width() - 320);
    click(table->rowWidgets().first()->checkbox());
    // A selected row leaves the chips 85 percent of the header to reckon from. For the same 1000
    // the hint becomes 850 - 320 + 88 = 618. The factor applies to the whole width before 320 is
    // taken off.
    EXPECT_EQ(header->filterChips()->sizeHint().width() - 88, qRound(header->width() * 0.85) - 320);
}

TEST(ExportOptionCore, MenuOpensAndClosesWithoutExporting)
{
    KitHost host;
    QList<ExportType> exported;
    auto *option = host.add(new ExportOptionCore({.onExport = [&](ExportType t) { exported.append(t); }}));
    click(option->button());
    ASSERT_TRUE(option->isMenuOpen());
    // menu() is tested before progress() so that the poll can run while there is no menu yet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return option->menu() && option->menu()->progress() == 1.0; }, 20000)); // grown open
    // A second click lands on the layer over the window and shrinks the menu.
    const QPoint onButton = option->menu()->mapFromGlobal(option->button()->mapToGlobal(option->button()->rect().center()));
    // The click goes to the menu, so the button's centre has to be turned into the menu's own
    // coordinates first.
    click(option->menu(), onButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !option->isMenuOpen(); }, 20000));
    // The keyboard reaches the button itself: the open menu goes at once.
    click(option->button());
    option->button()->setFocus();
    QTest::keyClick(option->button(), Qt::Key_Space);
    EXPECT_FALSE(option->isMenuOpen());
    // Opening and closing twice must leave this empty, as only picking a format may call onExport.
    EXPECT_TRUE(exported.isEmpty());
}

// In the real window at every width, the menu opens below "Exportar": a
// second click on the label lands on the layer over the window and closes
// the menu, as the first click's target promises, and exports nothing.
TEST(ExportOptionCore, ASecondClickOnTheLabelClosesTheMenuAtEveryWidth)
{
    for (int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        EventsLogRoute route(width, 1000);
        ASSERT_TRUE(route.start());
        ASSERT_TRUE(route.waitForTable());
        auto *option = route.page()->findChild<ExportOptionCore *>();
        ASSERT_NE(option, nullptr);
        HeaderButton *button = option->button();
        ASSERT_TRUE(button->labelShown());
        // The middle of the label, right of the icon and its gap.
        const QRect content = button->contentRect();
        const int icon = width >= 1920 ? 30 : 20;
        // The label starts after the left inset, the icon and a 16 pixel gap. With insets of 10
        // and a 20 pixel icon that is 46; in a button 130 wide the label's middle is then (46 +
        // 130 - 10) / 2 = 83.
        const int labelLeft = button->props().leftInset + icon + 16;
        const QPoint onLabel((labelLeft + button->width() - button->props().rightInset) / 2, content.center().y());
        pointerClick(button, onLabel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return option->menu() && option->menu()->progress() == 1.0; }, 20000));
        AnchoredMenu *menu = option->menu();
        const QRect panel = menu->panelRect();
        // Goes by way of the window because mapTo() and mapFrom() need an ancestor of the widget,
        // and neither the button nor the menu is the other's parent.
        const auto inMenu = [&](QPoint p) { return menu->mapFrom(&route.window, button->mapTo(&route.window, p)); };
        const QRect label(inMenu(QPoint(labelLeft, content.top())), QSize(button->width() - labelLeft, content.height()));
        // QRect::bottom() is the last row inside the rectangle, so a panel that starts on the very
        // next row passes. A label at top 10 with height 20 ends at 29, and a panel at 30 does not
        // intersect it.
        EXPECT_FALSE(panel.intersects(label)) << "menu " << panel.top() << " label bottom " << label.bottom();
        EXPECT_EQ(panel.left(), inMenu(QPoint()).x() + 16);

        // Uses the same window point as the first click; the widget returned shows whether the
        // menu's layer or the button received it.
        QWidget *hit = clickAt(&route.window, button->mapTo(&route.window, onLabel));
        EXPECT_EQ(hit, menu) << "the second click landed on " << (hit ? hit->objectName().toStdString() : "nothing");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !option->isMenuOpen(); }, 20000));
        // Closing must not get as far as asking where to save.
        EXPECT_EQ(route.dialog->asked, 0);
    }
}

// Open over the table's rows, which are drawn on the menu's own surface
// colour, the menu's box still shows where it ends (its last entry, "XLSX",
// lies over the first row).
TEST(ExportOptionCore, TheOpenMenusBoxStandsOutFromRowsOfItsOwnColour)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KitHost host(1920, dark);
        const AppDesign &d = dark ? AppDesign::dark() : AppDesign::light();
        QPalette rows = host.page()->palette();
        rows.setColor(QPalette::Window, d.surface);
        host.page()->setPalette(rows);
        // A child widget does not paint its palette's window colour unless this is set, and the
        // menu would then lie over some other background.
        host.page()->setAutoFillBackground(true);
        auto *option = host.add(new ExportOptionCore({}));
        // The stretch takes the spare height, which keeps the button at the top with plain page
        // below it for the menu to cover.
        static_cast<QVBoxLayout *>(host.page()->layout())->addStretch(1);
        QCoreApplication::processEvents();
        pointerClick(option->button());
        ASSERT_TRUE(QTest::qWaitFor([&] { return option->menu() && option->menu()->progress() == 1.0; }, 20000));
        QWidget *panel = option->menuEntry(ExportType::xlsx)->parentWidget();
        const QImage shot = host.window()->grab().toImage();
        // The grabbed image is in device pixels while widget positions are logical. At a ratio of
        // 2 the point (100, 50) is read at (200, 100).
        const qreal ratio = host.window()->devicePixelRatioF();
        const QRect box(panel->mapTo(host.window(), QPoint()), panel->size());
        const QPoint edge(box.center().x(), box.bottom());
        const QPoint beyond = edge + QPoint(0, 16); // past the shadow
        // Makes sure the outer sample really is the row colour; a sample still in the shadow would
        // make the contrast below meaningless.
        ASSERT_EQ(QColor(shot.pixel(beyond * ratio)), d.surface);
        EXPECT_GE(contrast_check::contrast(shot.pixel(edge * ratio), shot.pixel(beyond * ratio)), 1.3);
    }
}

TEST(ExportOptionCore, HandsTheTableAndTheChosenFormatToTheExportService)
{
    StatusHistoryTableScreen screen;
    for (int i = 0; i < 3; ++i)
        screen.add(QStringLiteral("2026-02-05 10:0%1:00").arg(i));
    screen.reload();
    QTemporaryDir out;
    // The answer carries no extension, so the one in the reported path has to come from the chosen
    // format.
    screen.saveDialog.answer = out.filePath(QStringLiteral("historico"));
    QList<ExportDataNotificationType> progress;
    QObject::connect(&screen.exportService, &ExportDataService::progress,
        [&](const ExportDataNotificationType &r) { progress.append(r); });

    struct Case {
        ExportType type;
        QString extension;
    } cases[] = {{ExportType::xlsx, "xlsx"}, {ExportType::csv, "csv"}, {ExportType::pdf, "pdf"}};
    for (const Case &c : cases) {
        progress.clear();
        ExportOptionCore *option = screen.table->header()->exportOption();
        ASSERT_TRUE(exportAs(screen.table, c.type));
        ASSERT_TRUE(screen.exporting.has_value());
        waitForTask(std::move(*screen.exporting));
        // Moving the task out leaves the optional engaged. Without the reset, the has_value()
        // check of the next format would pass on the old task.
        screen.exporting.reset();
        // Two reports are expected for each export: the first is checked for the table, the second
        // for the path of the file.
        ASSERT_EQ(progress.size(), 2) << c.extension.toStdString();
        EXPECT_EQ(progress[0].table, ExportingTable::statusHistory);
        EXPECT_EQ(progress[1].path.value_or(QString()), QString(screen.saveDialog.answer + "." + c.extension));
        EXPECT_TRUE(QFileInfo(*progress[1].path).size() > 0);
        // The next format opens the same menu again, so it has to be closed by then.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !option->isMenuOpen(); }, 20000));
    }
    EXPECT_EQ(screen.saveDialog.extensions, (QStringList{"xlsx", "csv", "pdf"}));
}

} // namespace
