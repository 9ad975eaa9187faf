// Every clickable piece of the kit answers a click where a user's pointer
// meets it: pressed and released at a point of the window and delivered by
// the window to whatever is under that point (a label or icon drawn on the
// piece included), never sent to the piece by name.
#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/breadcrumb/breadcrumb_core.h"
#include "app/core/ui/table/filter_chip_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/icon_actions.h"
#include "app/core/ui/table/table_column.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/stepper_core.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/menu_item_widget.h"
#include "app/root/shell_host.h"
#include "support/kit_host.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

namespace {

// What the test watches of one piece.
struct Built
{
    QWidget *target;                 // the pointer clicks at its centre
    // Left empty by pieces that count through the shared taps counter. Pieces that show their
    // answer as a state or a navigation supply a function that reads it.
    std::function<int()> taps;       // what the piece did, counted
};

// One row of the table below. build() puts the piece into the given host, wires its callback to
// taps where it has one, and returns the widget to aim at. The callbacks keep a reference to taps,
// so the counter must live as long as they can be called.
struct Piece
{
    const char *name;
    std::function<Built(KitHost &host, int &taps)> build;
};

} // namespace

TEST(KitPointerClicks, EveryClickablePieceAnswersAClickAtItsPointInTheWindow)
{
    // Shared by all rounds, since the breadcrumb's build function captures it when the table is
    // made.
    RecordingNavigator navigator;
    const Piece pieces[] = {
        {"icon",
         [](KitHost &host, int &taps) {
             auto *icon = host.add(new IconButton);
             icon->setIcon(QStringLiteral("assets/icons/close.svg"));
             icon->setOnPressed([&taps] { ++taps; });
             return Built{icon, {}};
         }},
        {"round row icon",
         [](KitHost &host, int &taps) {
             auto *icon = host.add(new RoundIconButton(QStringLiteral("assets/icons/delete.svg"), true));
             icon->setOnPressed([&taps] { ++taps; });
             return Built{icon, {}};
         }},
        {"table header button",
         [](KitHost &host, int &taps) {
             auto *button = host.add(new HeaderButton({.icon = QStringLiteral("assets/icons/export.svg"),
                                                       .label = QStringLiteral("Exportar"),
                                                       .onPressed = [&taps] { ++taps; }}));
             return Built{button, {}};
         }},
        {"column header",
         [](KitHost &host, int &taps) {
             // Width and height are given outright, so the click point at the centre does not
             // depend on a table around the column.
             auto *column = host.add(new TableColumn({.column = {QStringLiteral("Data"), QStringLiteral("date")},
                                                      .onSort = [&taps](const QString &) { ++taps; },
                                                      .width = 260,
                                                      .height = 48}));
             return Built{column, {}};
         }},
        {"filter chip",
         [](KitHost &host, int &taps) {
             auto *chip = host.add(new FilterChipCore({QStringLiteral("Estado"), QStringLiteral("Alerta")},
                                                      [&taps] { ++taps; }));
             // The aim is the chip's close mark, not the chip's middle, as the callback is
             // expected from there.
             return Built{chip->closeMark(), {}};
         }},
        {"stepper step label",
         [](KitHost &host, int &taps) {
             // Steps count from zero, so the second label must report 1. The comparison adds 1 for
             // that step and 0 for another; a tap reported as step 0 leaves the count at 0 and
             // fails.
             auto *stepper = host.add(new StepperCore({.first = {.label = QStringLiteral("Primeiro")},
                                                       .second = {.label = QStringLiteral("Segundo"),
                                                                  .clickable = true},
                                                       .onTap = [&taps](int step) { taps += step == 1; }}));
             return Built{stepper->secondLabel(), {}};
         }},
        {"alert card",
         [](KitHost &host, int &) {
             auto *card = host.add(new AlertCardCore({.title = QStringLiteral("Bateria"),
                                                      .itemLabels = {QStringLiteral("Bateria baixa")},
                                                      .itemValues = {false},
                                                      .itemCount = 1}));
             // Aims at a label inside the card, so the click has to get from the label to the
             // card. The result is a state: a click handled twice would open and close the card
             // again and read 0.
             return Built{card->findChild<QLabel *>(), [card] { return card->isExpanded() ? 1 : 0; }};
         }},
        {"alert card category icon",
         [](KitHost &host, int &taps) {
             auto *card = host.add(new AlertCardCore({.title = QStringLiteral("Bateria"),
                                                      .itemLabels = {QStringLiteral("Bateria baixa")},
                                                      .itemValues = {false},
                                                      .itemCount = 1,
                                                      .onToggleCategory = [&taps](bool) { ++taps; }}));
             // The icon is found by object name, because the card may hold other icon buttons.
             return Built{card->findChild<IconButton *>(QStringLiteral("alertCategory")), {}};
         }},
        {"breadcrumb link",
         [&navigator](KitHost &host, int &) {
             // The navigator outlives each host. Without clearing it, the visit recorded at width
             // 800 would still be there at 1920 and the count would be 2.
             navigator.navigations.clear();
             auto *trail = host.add(new BreadcrumbCore(QStringLiteral("/scheduled_task_list/schedule_tasks/"),
                                                       navigator));
             return Built{trail->findChild<QLabel *>(QStringLiteral("crumb:Lista de Tarefas Agendadas")),
                          [&navigator] {
                              // Counts only the exact parent route, so a link that leads elsewhere
                              // gives 0.
                              return int(navigator.navigations.count(QStringLiteral("/scheduled_task_list/")));
                          }};
         }},
        {"drawer row",
         [](KitHost &host, int &taps) {
             auto *row = host.add(new MenuItemWidget(QStringLiteral("Início"), QStringLiteral("assets/icons/home.svg"),
                                                     [&taps] { ++taps; }, false));
             return Built{row, {}};
         }},
        {"drawer group header",
         [](KitHost &host, int &) {
             auto *group = host.add(new DrawerExpansionWidget(
                 {.title = QStringLiteral("Configurações"),
                  .icon = QStringLiteral("assets/icons/settings.svg"),
                  .children = {{.title = QStringLiteral("Shutdown"), .route = QStringLiteral("/shutdown/")}}}));
             // Only the header is the target; the group widget as a whole also holds its entries,
             // and its centre could fall on one of them.
             return Built{group->findChild<QWidget *>(QStringLiteral("drawerHeader:Configurações")),
                          [group] { return group->isExpanded() ? 1 : 0; }};
         }},
    };
    for (int width : {800, 1920}) {
        for (const Piece &piece : pieces) {
            SCOPED_TRACE(testing::Message() << piece.name << " at " << width);
            // A fresh host and counter for each piece and width, so nothing left from one round
            // can cover the next one's target.
            KitHost host(width);
            int taps = 0;
            const Built built = piece.build(host, taps);
            // Several targets come from findChild(), which gives null when no child has the name
            // or type; stopping here keeps the mapping below from following it.
            ASSERT_NE(built.target, nullptr);
            // The click point is worked out from real geometry, so the window must be on screen
            // and the pending layout events handled first.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
            QCoreApplication::processEvents();
            // Returns the widget found under the point, which is used only to explain a failure.
            QWidget *under = clickAt(host.window(), built.target->mapTo(host.window(), built.target->rect().center()));
            QCoreApplication::processEvents();
            // An empty function converts to false, and then the shared counter is read. Exactly 1
            // is asked for, so a missed click and a doubled one both fail.
            EXPECT_EQ(built.taps ? built.taps() : taps, 1)
                << "the pointer reached " << pointer_detail::describeWidget(under).toStdString();
        }
    }
}

TEST(KitPointerClicks, ADrawerGroupsRowTakesAClickAtItsPoint)
{
    KitHost host(1280);
    QStringList went;
    auto *group = host.add(new DrawerExpansionWidget(
        {.title = QStringLiteral("Configurações"),
         .icon = QStringLiteral("assets/icons/settings.svg"),
         .children = {{.title = QStringLiteral("Shutdown"), .route = QStringLiteral("/shutdown/")}},
         .onNavigate = [&went](const QString &route) { went << route; }}));
    // The entry can only be clicked after the group has been opened through its header.
    pointerClick(group->findChild<QWidget *>(QStringLiteral("drawerHeader:Configurações")));
    QWidget *row = nullptr;
    // The entry is looked up anew on each poll, since it may not exist until the group opens. It
    // also needs some height, or there would be no point inside it to click.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        row = group->findChild<QWidget *>(QStringLiteral("drawerEntry:Shutdown"));
        return row && row->isVisible() && row->height() > 0;
    }, 3000));
    // While the group opens, its entries can still move. Waiting first lets the click point be
    // worked out from the row's final place.
    QTest::qWait(400); // the group's opening
    pointerClick(row);
    // Comparing the whole list checks the route and also that it was asked for just once.
    EXPECT_EQ(went, QStringList{QStringLiteral("/shutdown/")});
}
