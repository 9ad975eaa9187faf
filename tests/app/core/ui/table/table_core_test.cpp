/*
 * Tests the table from the footer's page arithmetic up to the pixels under the last row. Paging,
 * sorting and page size run against a database through StatusHistoryTableScreen; grades, widths,
 * selection and footer layout use tables built from literal rows. In the database tests a click
 * changes the screen's control, and settle() then loads the data and builds a new table. Widgets
 * are therefore fetched again from screen.table after each settle().
 */
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/icon_actions.h"
#include "app/core/ui/table/table_column.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"
#include "app/core/ui/widgets/icon_button.h"
#include "status_history_table_screen.h"

#include <QEnterEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Times one minute apart from midnight on 05/02/2026, in the text form the database stores: at(34)
// is 2026-02-05 00:34:00. A higher number is always a later row.
QString at(int minute) { return QDateTime(QDate(2026, 2, 5), QTime(0, 0)).addSecs(60 * minute).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A hidden label reads as an empty string. isVisible() is also false while a parent is hidden, so
// the table has to be on screen.
QString rangeOf(TableCore *table) { return table->footer()->rangeLabel()->isVisible() ? table->footer()->rangeLabel()->text() : QString(); }

// The order is first, previous, next, last, the same as the button indexes.
std::array<bool, 4> pagingOf(TableCore *table)
{
    std::array<bool, 4> enabled{};
    for (int i = 0; i < 4; ++i)
        enabled[i] = table->footer()->pagingButton(i)->isEnabled();
    return enabled;
}

// Reads the cell values in the order of the row widgets, so it shows the sort order without
// depending on how the text is painted.
QStringList column(TableCore *table, const QString &key)
{
    QStringList texts;
    for (DataTableRow *row : table->rowWidgets())
        texts.append(cellOf(row->row(), key).value);
    return texts;
}

TEST(TableFooter, RangeTextAndPagingButtons)
{
    // The start follows from the page and the end stops at the total: page 3 of 25 rows over 60
    // begins at 2 * 25 + 1 = 51 and ends at 60, not 75. A page past the last is treated as the
    // last one, for the text and for the buttons.
    struct Case {
        int page, totalPages, rowsPerPage, totalItems;
        QString range;
        std::array<bool, 4> enabled; // first, previous, next, last
        // Zero means that the number of rows on the page is not given. Otherwise it sets the end:
        // page 2 starts at 11, and with 10 rows ends at 20 although the total is 23.
        int rowsShown = 0;
    } cases[] = {
        {1, 0, 10, 0, "", {false, false, false, false}},
        {1, 1, 10, 7, "1 a 7 de 7", {false, false, false, false}},
        {1, 3, 10, 25, "1 a 10 de 25", {false, false, true, true}},
        {2, 3, 10, 25, "11 a 20 de 25", {true, true, true, true}},
        {4, 4, 10, 35, "31 a 35 de 35", {true, true, false, false}},
        {3, 3, 25, 60, "51 a 60 de 60", {true, true, false, false}},
        // After a delete the screen may ask for a page past the last one.
        {5, 4, 10, 35, "31 a 35 de 35", {true, true, false, false}},
        // Live rows under a filter add to the total, not to the pages: the
        // range still ends at the page's last row.
        {1, 1, 10, 12, "1 a 10 de 12", {false, false, false, false}, 10},
        {2, 2, 10, 23, "11 a 20 de 23", {true, true, false, false}, 10},
        // Every row on one page (after a deletion): all of them.
        {1, 1, 10, 11, "1 a 11 de 11", {false, false, false, false}, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        EXPECT_EQ(TableFooter::rangeText(c.page, c.rowsPerPage, c.totalItems, c.totalPages, c.rowsShown), c.range);
        EXPECT_EQ(TableFooter::enabledButtons(c.page, c.totalPages), c.enabled);
    }
    // Arguments are the button, the current page and the number of pages. First and last ignore
    // the current page; the other two move by one.
    EXPECT_EQ(TableFooter::pageForStep(TableFooter::last, 2, 7), 7);
    EXPECT_EQ(TableFooter::pageForStep(TableFooter::first, 2, 7), 1);
    EXPECT_EQ(TableFooter::pageForStep(TableFooter::next, 2, 7), 3);
    EXPECT_EQ(TableFooter::pageForStep(TableFooter::previous, 2, 7), 1);
}

TEST(TableCore, PagesThroughTheDatabase)
{
    StatusHistoryTableScreen screen;
    // 35 rows at ten a page make four pages, the last with five rows. With the newest first, page
    // 1 opens at minute 34 and page 2 at minute 24.
    for (int i = 0; i < 35; ++i)
        screen.add(at(i));
    screen.reload();
    EXPECT_EQ(rangeOf(screen.table), QStringLiteral("1 a 10 de 35"));
    EXPECT_EQ(pagingOf(screen.table), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(column(screen.table, "created_at").first(), QStringLiteral("05/02/2026 00:34:00")); // newest first

    click(screen.table->footer()->pagingButton(2)); // next
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.control.page(), 2);
    EXPECT_EQ(rangeOf(screen.table), QStringLiteral("11 a 20 de 35"));
    EXPECT_EQ(column(screen.table, "created_at").first(), QStringLiteral("05/02/2026 00:24:00"));

    click(screen.table->footer()->pagingButton(3)); // last
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.control.page(), 4);
    EXPECT_EQ(screen.table->rowWidgets().size(), 5);
    EXPECT_EQ(rangeOf(screen.table), QStringLiteral("31 a 35 de 35"));
    EXPECT_EQ(pagingOf(screen.table), (std::array<bool, 4>{true, true, false, false}));

    // A disabled button ignores the click, so no callback runs and settle() has nothing to load.
    click(screen.table->footer()->pagingButton(3)); // disabled: nothing
    EXPECT_FALSE(screen.settle());
    click(screen.table->footer()->pagingButton(1)); // previous
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.control.page(), 3);
    click(screen.table->footer()->pagingButton(0)); // first
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.control.page(), 1);
}

TEST(TableCore, SortsByAClickedColumn)
{
    StatusHistoryTableScreen screen;
    // In neither ascending nor descending order, so the sorted lists expected below cannot come
    // from the order of insertion or from the default order by date.
    const double volts[] = {215, 230, 201, 226, 219};
    for (int i = 0; i < 5; ++i)
        screen.add(at(i), volts[i]);
    screen.reload();
    click(screen.table->footer()->pagingButton(0)); // disabled on page 1
    EXPECT_FALSE(screen.settle());
    EXPECT_FALSE(screen.table->columnHeader("input_voltage")->arrowShown()); // nothing sorted on it yet
    // Hovering previews the current direction.
    TableColumn *power = screen.table->columnHeader("power");
    // Hovering is played by sending the events directly, so the result does not depend on where
    // the real pointer is. sendEvent() delivers at once and does not take ownership, which is why
    // the events can live on the stack.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(power, &enter);
    EXPECT_TRUE(power->arrowShown());
    EXPECT_EQ(power->arrowAsset(), QStringLiteral("assets/icons/table_arrow_up.svg"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(power, &leave);
    EXPECT_FALSE(power->arrowShown());

    // The first click on a column sorts from high to low, and the next click on the same one turns
    // the order round.
    click(screen.table->columnHeader("input_voltage"));
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(column(screen.table, "input_voltage"), (QStringList{"230", "226", "219", "215", "201"}));
    TableColumn *header = screen.table->columnHeader("input_voltage");
    EXPECT_TRUE(header->arrowShown());
    EXPECT_FALSE(screen.table->columnHeader("power")->arrowShown());
    EXPECT_EQ(header->arrowAsset(), QStringLiteral("assets/icons/table_arrow_up.svg")); // descending

    // `header` belongs to the table that the next settle() deletes, so the column is looked up
    // again from here on.
    click(screen.table->columnHeader("input_voltage"));
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(column(screen.table, "input_voltage"), (QStringList{"201", "215", "219", "226", "230"}));
    EXPECT_EQ(screen.table->columnHeader("input_voltage")->arrowAsset(),
        QStringLiteral("assets/icons/table_arrow_down.svg")); // ascending shows the down arrow
}

TEST(TableCore, RowsPerPageMenuReloadsFromPageOne)
{
    StatusHistoryTableScreen screen;
    for (int i = 0; i < 35; ++i)
        screen.add(at(i));
    // Starts on page 3, so the return to page 1 is a visible change.
    screen.control.setPage(3);
    screen.reload();
    click(screen.table->footer()->rowsPerPageButton());
    QWidget *entry = screen.table->footer()->rowsPerPageEntry(25);
    ASSERT_NE(entry, nullptr);
    click(entry);
    ASSERT_TRUE(screen.settle());
    EXPECT_EQ(screen.control.page(), 1);
    EXPECT_EQ(screen.table->rowWidgets().size(), 25);
    EXPECT_EQ(rangeOf(screen.table), QStringLiteral("1 a 25 de 35"));
    // The body stays ten lines high and scrolls to the rest.
    QScrollArea *body = screen.table->bodyScroll();
    EXPECT_EQ(body->height(), 10 * screen.table->lineHeight());
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);

    // The current value again still reports.
    click(screen.table->footer()->rowsPerPageButton());
    click(screen.table->footer()->rowsPerPageEntry(25));
    EXPECT_TRUE(screen.settle());
}

TEST(TableCore, EmptyPage)
{
    // No rows are added: the range text is hidden altogether, and with no pages all four buttons
    // are off.
    StatusHistoryTableScreen screen;
    screen.reload();
    EXPECT_TRUE(screen.table->emptyTable()->isVisible());
    EXPECT_EQ(screen.table->emptyTable()->text(), QStringLiteral("Nenhum dado encontrado."));
    // The scroll bar has to take up no height at all, not just have nothing to scroll.
    EXPECT_EQ(screen.table->horizontalScroll()->horizontalScrollBar()->height(), 0);
    EXPECT_FALSE(screen.table->footer()->rangeLabel()->isVisible());
    EXPECT_EQ(pagingOf(screen.table), (std::array<bool, 4>{false, false, false, false}));
}

TEST(TableCore, CellsDrawnByGrade)
{
    KitHost host;
    // The colours are compared with the dark theme, so this relies on KitHost using it when no
    // theme is passed.
    const AppDesign &d = AppDesign::dark();
    auto *table = host.add(new TableCore({.columns = {{"Valor", "v", ColumnSize::sm}},
        .rows = {{{"id", 1}, {"v", tableCell("1", Severity::danger)}}, {{"id", 2}, {"v", tableCell("2", Severity::alert)}},
            {{"id", 3}, {"v", tableCell("3")}}},
        .totalPages = 1,
        .totalItems = 3}));
    // A grade sets colour and weight together. The ungraded third cell falls back to the normal
    // text colour and to the weight of h4, or 400 if the design sets none.
    struct Case {
        int row;
        QColor color;
        int weight;
    } cases[] = {{0, d.danger, 900}, {1, d.alert, 900}, {2, d.text, d.h4().weight.value_or(400)}};
    for (const Case &c : cases) {
        DataTableRow *row = table->rowWidgets()[c.row];
        EXPECT_EQ(row->cellColor("v"), c.color) << c.row;
        EXPECT_EQ(row->cellWeight("v"), c.weight) << c.row;
    }
}

TEST(TableCore, WidthFollowsTheWindowClass)
{
    // Expected widths are written as sums whose first two terms are the small and the large
    // column, both narrower in a smaller window: 714 pixels in total at 2000, 584 at 1280 and 464
    // at 900.
    struct Case {
        int window;
        int width;
    } cases[] = {{2000, 260 + 380 + 24 + 50}, {1280, 200 + 320 + 24 + 40}, {900, 140 + 260 + 24 + 40}};
    for (const Case &c : cases) {
        KitHost host(c.window);
        auto *table = host.add(new TableCore({.columns = {{"A", "a", ColumnSize::sm}, {"B", "b", ColumnSize::lg}},
            .selectable = true}));
        EXPECT_EQ(table->tableWidth(), c.width) << c.window;
    }
    // A window narrower than the table: the box takes the room there is and
    // the columns scroll sideways.
    KitHost narrow(600);
    auto *table = narrow.add(new TableCore({.columns = {{"A", "a", ColumnSize::lg}, {"B", "b", ColumnSize::lg}},
        .rows = {{{"id", 1}, {"a", tableCell("x")}, {"b", tableCell("y")}}},
        .totalPages = 1,
        .totalItems = 1}));
    // The box reaches its final width only after the layout has run, hence the wait. A scroll
    // maximum above zero then shows that the columns kept their width and were not squeezed into
    // the box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->tableBox()->width() < table->tableWidth(); }, 20000));
    EXPECT_LE(table->tableBox()->width(), 600 - 64);
    EXPECT_GT(table->horizontalScroll()->horizontalScrollBar()->maximum(), 0);
}

TEST(TableCore, SelectionEditAndDelete)
{
    KitHost host;
    QList<TableRow> rows;
    // `v` is a graded cell and `extra` has no column. Both matter for onDelete, which must return
    // plain values and also the fields that are not shown.
    for (int id = 1; id <= 3; ++id)
        rows.append({{"id", id}, {"v", tableCell(QString::number(id * 10), Severity::alert)}, {"extra", "e"}});
    std::optional<qint64> edited;
    QList<QVariantMap> deleted;
    auto *table = host.add(new TableCore({.columns = {{"Valor", "v", ColumnSize::sm}},
        .rows = rows,
        .totalPages = 1,
        .totalItems = 3,
        .selectable = true,
        .onEdit = [&](qint64 id) { edited = id; },
        .onDelete = [&](const QList<QVariantMap> &r) { deleted = r; }}));
    settleLayouts();
    // Takes an index, not an id: row 1 has id 2. The row widgets are looked up on each call, so it
    // still works after setProps().
    const auto tickRow = [&](int i) { click(table->rowWidgets()[i]->checkbox()); };
    const auto header = [&] { return table->header(); };

    // The icons exist only while something is selected.
    EXPECT_EQ(header()->iconActions(), nullptr);
    tickRow(1);
    EXPECT_EQ(table->selectedIds(), (QList<qint64>{2}));
    ASSERT_NE(header()->iconActions(), nullptr);
    // isVisibleTo() asks whether the button is shown within its parent, whatever the state of the
    // widgets above, so the slide-in does not affect the answer.
    EXPECT_TRUE(header()->iconActions()->editButton()->isVisibleTo(header()->iconActions()));
    // Clicked once slid in, where it is drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return header()->iconActions()->slideOffset() == 0.0; }, 20000));
    click(header()->iconActions()->editButton());
    EXPECT_EQ(edited, 2);

    // Editing takes exactly one row, so a second tick hides the edit button while the delete
    // button stays. The pointer is kept to show that the same widget is still in use.
    IconActions *pair = header()->iconActions();
    tickRow(0);
    EXPECT_FALSE(header()->iconActions()->editButton()->isVisibleTo(header()->iconActions()));
    EXPECT_EQ(header()->iconActions(), pair); // shown on, not slid in again
    click(header()->iconActions()->deleteButton());
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted[0], (QVariantMap{{"id", 2}, {"v", "20"}, {"extra", "e"}})); // selection order, plain values
    EXPECT_EQ(deleted[1].value("id"), 1);

    // Select-all replaces the selection; clearing a row leaves the box ticked.
    TableColumn *all = table->columnHeader("checkbox");
    // The selection was 2, 1 in the order of ticking; now it is 1, 2, 3 in the order of the rows.
    click(all->selectAll());
    EXPECT_EQ(table->selectedIds(), (QList<qint64>{1, 2, 3}));
    // Leaves ids 2 and 3 selected, which is why the delete below reports two rows.
    tickRow(0);
    EXPECT_TRUE(all->ticked());
    click(header()->iconActions()->deleteButton());
    EXPECT_EQ(deleted.size(), 2);
    // The box is still ticked, so this click unticks it and empties the selection; it does not add
    // the missing row back.
    click(all->selectAll());
    EXPECT_TRUE(table->selectedIds().isEmpty());
    EXPECT_EQ(header()->iconActions(), nullptr);

    // Rows that go (deleted) leave the selection; the others stay selected.
    tickRow(0);
    // Ids 1 and 3 are now selected. The new rows are 2 and 3, so only 3 remains. The match is by
    // id: index 0, which was ticked, now holds id 2, and that must not become selected.
    tickRow(2);
    TableCore::Props next = table->props();
    next.rows = {rows[1], rows[2]};
    table->setProps(next);
    EXPECT_EQ(table->selectedIds(), (QList<qint64>{3}));
    next.rows = {rows[1]};
    table->setProps(next);
    EXPECT_TRUE(table->selectedIds().isEmpty());
    EXPECT_EQ(header()->iconActions(), nullptr);
}

} // namespace

TEST(TableFooter, InANarrowTablePartsNeverTouchAndKeepEqualRoomBetweenThem)
{
    // The legend is the part that can be left out, so each window width is tried with it and
    // without it.
    for (bool legend : {true, false}) {
        for (int window : {800, 1280, 1920}) {
            SCOPED_TRACE(testing::Message() << window << (legend ? " with" : " without") << " the legend");
            KitHost host(window);
            // Two small columns: far narrower than the footer's parts.
            auto *table = host.add(new TableCore({.columns = {{"A", "a", ColumnSize::sm}, {"B", "b", ColumnSize::sm}},
                .rows = {{{"id", 1}, {"a", tableCell("x")}, {"b", tableCell("y")}}},
                .page = 12,
                .totalPages = 13,
                .totalItems = 123,
                .showSettings = legend}));
            // Lets pending layout events run, so the positions read below are the final ones.
            QCoreApplication::processEvents();
            TableFooter *footer = table->footer();
            EXPECT_EQ(footer->rangeLabel()->text(), "111 a 120 de 123");
            // The whole range text shows.
            EXPECT_FALSE(footer->rangeLabel()->isElided()) << footer->rangeLabel()->shownText().toStdString();
            EXPECT_GE(footer->rangeLabel()->width(), footer->rangeLabel()->sizeHint().width());
            // Paging button 3 is the part furthest to the right, so if it lies wholly inside the
            // footer, nothing is pushed past the edge.
            EXPECT_TRUE(footer->rect().contains(QRect(footer->pagingButton(3)->mapTo(footer, QPoint()),
                                                      footer->pagingButton(3)->size())));

            // The parts in order, each ending before the next begins.
            QList<QRect> parts;
            // Positions are mapped to the footer, so that parts can be compared even when they
            // have different parents.
            auto add = [&](QWidget *w) { parts << QRect(w->mapTo(footer, QPoint()), w->size()); };
            add(footer->rangeLabel());
            if (legend)
                add(footer->legend());
            // Takes the first QLabel found in the footer as the start of the rows-per-page group.
            // Another QLabel placed before it would shift every measurement that uses it.
            add(footer->findChild<QLabel *>());
            for (int i = 0; i < 4; ++i)
                add(footer->pagingButton(i));
            // 12 pixels apply to the 800 window and 16 to the two wider ones.
            const int minGap = window < 1024 ? 12 : 16;
            // QRect::right() is left + width - 1, hence the extra 1: a part 50 wide at 0 has its
            // right at 49, and one starting at 62 leaves 62 - 49 - 1 = 12. The gaps among the
            // paging buttons are left out: with the legend there are 7 parts and the loop covers 1
            // to 3, ending at the first button.
            for (int i = 1; i < parts.size() - 3; ++i)
                EXPECT_GE(parts[i].left() - parts[i - 1].right() - 1, minGap) << "before part " << i;
            // Between the groups (range, legend, rows per page, paging) the
            // spaces are equal.
            QList<int> gaps;
            // Spans the whole rows-per-page group, from the left of its label to the right edge of
            // its button. Only the horizontal extent is used, so the height of 1 has no meaning.
            const QRect rows(footer->findChild<QLabel *>()->mapTo(footer, QPoint()),
                             QSize(footer->rowsPerPageButton()->mapTo(footer, QPoint()).x()
                                       + footer->rowsPerPageButton()->width()
                                       - footer->findChild<QLabel *>()->mapTo(footer, QPoint()).x(),
                                   1));
            // The paging group is counted from 8 pixels left of its first button, so the last gap
            // ends there and not at the button itself.
            const int paging = footer->pagingButton(0)->mapTo(footer, QPoint()).x() - 8;
            gaps << (legend ? parts[1].left() : rows.left()) - parts[0].right() - 1;
            if (legend)
                gaps << rows.left() - parts[1].right() - 1;
            gaps << paging - rows.right() - 1;
            // Two pixels of tolerance cover rounding when the free room is divided into whole
            // pixels.
            for (int gap : gaps)
                EXPECT_NEAR(gap, gaps.first(), 2);
        }
    }
}

// A page of fewer lines than the table holds shows the table's surface
// under its last line down to the footer, in both themes, not the page.
TEST(TableCore, UnderTheLastOfFewLinesTheTablesSurface)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KitHost host(1280, dark);
        auto *table = host.add(new TableCore({.columns = {{"Valor", "v", ColumnSize::sm}},
            .rows = {{{"id", 1}, {"v", tableCell("1")}}, {{"id", 2}, {"v", tableCell("2")}}},
            .totalPages = 1,
            .totalItems = 2}));
        // The image is in device pixels while widget positions are logical, so each point is
        // multiplied by the ratio before it is read: at a ratio of 2, (100, 50) is found at (200,
        // 100).
        const QImage shot = host.window()->grab().toImage();
        const qreal ratio = host.window()->devicePixelRatioF();
        DataTableRow *last = table->rowWidgets().last();
        // The first line under the last row, in window coordinates like the image.
        const int below = last->mapTo(host.window(), QPoint(0, last->height())).y();
        const int footer = table->footer()->mapTo(host.window(), QPoint()).y();
        // Without a clear space here the sample points below could fall on a row or on the footer
        // and prove nothing.
        ASSERT_GT(footer - below, 100);
        const int x = last->mapTo(host.window(), QPoint(last->width() / 2, 0)).x();
        const QColor surface = dark ? AppDesign::dark().surface : AppDesign::light().surface;
        // Samples near the row, in the middle and near the footer, each kept 4 pixels away from
        // the edges so that a border line is not read as the surface.
        for (int y : {below + 4, (below + footer) / 2, footer - 4})
            EXPECT_EQ(shot.pixelColor(QPoint(x, y) * ratio), surface) << y;
    }
}
