/*
 * Exercises a select from opening its list to picking, dismissing and replacing its items, and
 * checks how the list is placed and drawn. A click on the field's editor opens the list, and a
 * row, the barrier behind it or Escape closes it. isOpen() turns false at once while listWidget()
 * becomes null a little later, so the tests wait for null before they go on. The label shown after
 * new props comes from selectedLabel, not from an earlier pick.
 */
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "support/kit_host.h"
#include "support/pointer_controls.h"

#include <QPushButton>
#include <QRegularExpression>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Labels and values both count from 0, so "Item 1" is the second row and carries the int 1.
std::vector<SelectListModel> items(int count)
{
    std::vector<SelectListModel> out;
    for (int i = 0; i < count; ++i)
        out.push_back({QStringLiteral("Item %1").arg(i), i});
    return out;
}

TEST(SelectListModel, FindByValue)
{
    // Two entries share the value "day", which shows that the first match wins. A value not in the
    // list and an invalid QVariant both give nullopt.
    const std::vector<SelectListModel> list{{QStringLiteral("Dia"), QStringLiteral("day")},
        {QStringLiteral("Semana"), QStringLiteral("week")}, {QStringLiteral("Outro dia"), QStringLiteral("day")}};
    EXPECT_EQ(SelectListModel::findByValue(list, QStringLiteral("week")), QStringLiteral("Semana"));
    EXPECT_EQ(SelectListModel::findByValue(list, QStringLiteral("day")), QStringLiteral("Dia"));
    EXPECT_EQ(SelectListModel::findByValue(list, QStringLiteral("month")), std::nullopt);
    EXPECT_EQ(SelectListModel::findByValue(list, QVariant()), std::nullopt);
}

TEST(SelectCore, ListHeightAndScrolling)
{
    // Rows are 50 high and the list stops growing at four: 3 items give 150, 4 give 200, and 5
    // stay at 200 and scroll.
    const struct {
        int count;
        int height;
        bool scrolls;
    } cases[] = {{3, 150, false}, {4, 200, false}, {5, 200, true}};
    for (const auto &c : cases) {
        KitHost host;
        auto *select = host.add(new SelectCore({.items = items(c.count), .label = QStringLiteral("Lista")}));
        click(select->field()->editor());
        ASSERT_TRUE(select->isOpen());
        ASSERT_NE(select->listWidget(), nullptr);
        // Retries because the list need not have its final height right after the click.
        QTRY_COMPARE(select->listWidget()->height(), c.height);
        auto *scroll = select->listWidget()->findChild<QScrollArea *>();
        // A scroll bar has a maximum above 0 only when the content is higher than the view.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.scrolls) << c.count;
    }
}

TEST(SelectCore, PickReportsValueAndScreenOwnsTheLabel)
{
    KitHost host;
    QVariant reported;
    auto *select = host.add(new SelectCore({.items = items(3),
        .onChanged = [&](const QVariant &v) { reported = v; },
        .label = QStringLiteral("Lista")}));
    click(select->field()->editor());
    QWidget *list = select->listWidget();
    ASSERT_NE(list, nullptr);
    // 50 skips the first row and 25 goes to the middle of the next, so y = 75.
    const QPoint row(20, 50 + 25); // the second row
    // Until the list has grown to its three rows, there might be no widget at that point yet.
    QTRY_VERIFY(list->height() >= 150);
    QWidget *target = list->childAt(row);
    ASSERT_NE(target, nullptr);
    // childAt finds the child at a point in the list's coordinates, while click expects the point
    // in the child's own, hence the mapping.
    click(target, target->mapFrom(list, row));
    // The callback gets the item's value, the int 1, and the field shows its label.
    EXPECT_EQ(reported, QVariant(1));
    EXPECT_EQ(select->text(), QStringLiteral("Item 1"));
    EXPECT_FALSE(select->isOpen());
    QTRY_COMPARE(select->listWidget(), nullptr);

    // Rebuilt without a selected label: empty, whatever was picked.
    select->setProps({.items = items(3), .label = QStringLiteral("Lista"), .selectedLabel = std::nullopt});
    EXPECT_EQ(select->text(), QString());
    // The label now names another item than the one picked, and the field follows the props.
    select->setProps({.items = items(3), .label = QStringLiteral("Lista"), .selectedLabel = QStringLiteral("Item 2")});
    EXPECT_EQ(select->text(), QStringLiteral("Item 2"));
}

TEST(SelectCore, BarrierTapClosesAndDisabledIgnoresTaps)
{
    KitHost host;
    auto *select = host.add(new SelectCore({.items = items(3), .label = QStringLiteral("Lista")}));
    click(select->field()->editor());
    ASSERT_TRUE(select->isOpen());
    // The barrier is the list's parent. Clicking 5 pixels in from its bottom right corner keeps
    // clear of the list and the field.
    QWidget *barrier = select->listWidget()->parentWidget();
    click(barrier, QPoint(barrier->width() - 5, barrier->height() - 5));
    EXPECT_FALSE(select->isOpen());
    EXPECT_EQ(select->field()->props().suffixIcon, QStringLiteral("assets/icons/arrow_down.svg"));

    select->setProps({.items = items(3), .label = QStringLiteral("Lista"), .enabled = false});
    // Waits for the old list to go, so that the null check after the next clicks can only be about
    // a new one.
    QTRY_COMPARE(select->listWidget(), nullptr);
    // The editor and the field around it are separate widgets, and neither may open a disabled
    // select.
    click(select->field()->editor());
    click(select->field());
    EXPECT_FALSE(select->isOpen());
    EXPECT_EQ(select->listWidget(), nullptr);
    EXPECT_EQ(select->field()->props().suffixIcon, QStringLiteral("assets/icons/arrow_down.svg"));
}

} // namespace

TEST(SelectCore, EnablingADisabledSelectDrawsItsTextAsEnabled)
{
    KitHost host;
    auto *select = host.add(new SelectCore(
        {.items = items(3), .label = QStringLiteral("Lista"), .enabled = false, .selectedLabel = QStringLiteral("Item 1")}));
    const AppDesign &design = DesignSystem::of(select);
    // Reads the Active group, although the select is disabled: the colour is set in the palette
    // itself and does not come from Qt's Disabled group. That is why enabling has to set it again.
    EXPECT_EQ(select->field()->editor()->palette().color(QPalette::Active, QPalette::Text), design.disabled);
    // Starts from the current props and changes one flag, so the items and the selected label stay
    // as they were.
    SelectCore::Props props = select->props();
    props.enabled = true;
    select->setProps(std::move(props));
    EXPECT_TRUE(select->field()->isEnabled());
    EXPECT_EQ(select->field()->editor()->palette().color(QPalette::Active, QPalette::Text), design.text);
}

TEST(SelectCore, TheListCastsTwoShadowsUpAndToEitherSide)
{
    // Uses the light theme, where a dark shadow stands out from the page.
    KitHost host(1280, false);
    auto *select = host.add(new SelectCore({.items = items(3), .label = QStringLiteral("Lista")}));
    click(select->field()->editor());
    ASSERT_NE(select->listWidget(), nullptr);
    // The sample points are taken from the list's edges, so it has to be fully open first.
    QTRY_COMPARE(select->listWidget()->height(), 150);
    QWidget *list = select->listWidget();
    const QRect r(list->mapTo(host.window(), QPoint()), list->size());
    const QImage image = host.window()->grab().toImage();
    const auto light = [&](int x, int y) { return image.pixelColor(x, y).lightness(); };
    // The brightness of the bare page, measured 60 pixels below the list, beyond the reach of the
    // shadows.
    const int page = light(r.center().x(), r.bottom() + 60);
    // Black at 30 %: darker just outside the left, right and top edges.
    EXPECT_LT(light(r.left() - 3, r.center().y()), page - 10);
    EXPECT_LT(light(r.right() + 3, r.center().y()), page - 10);
    EXPECT_LT(light(r.center().x(), r.top() - 3), page - 10);
    // Both are shifted up by 2, so they reach less far below than above.
    EXPECT_LT(light(r.center().x(), r.top() - 6), light(r.center().x(), r.bottom() + 6));
    // 30 pixels to the side the shadow has ended, so the page colour must match exactly.
    EXPECT_EQ(light(r.right() + 30, r.center().y()), page);
}

// A select low in the window opens its list upward, and whole.
TEST(SelectCore, AListWithNoRoomBelowOpensUpwardInsideTheWindow)
{
    for (int width : {800, 1280}) {
        SCOPED_TRACE(width);
        KitHost host(width, true, 600);
        // The stretch goes in before the select and pushes it to the bottom of the 600-high
        // window, leaving no room for a 200-high list below.
        static_cast<QVBoxLayout *>(host.page()->layout())->addStretch(1);
        auto *select = host.add(new SelectCore({.items = items(5), .label = QStringLiteral("Lista")}));
        // Lets the layout run, so that the select is at the bottom before the click opens the
        // list.
        QCoreApplication::processEvents();
        pointerClick(select->field()->editor());
        ASSERT_NE(select->listWidget(), nullptr);
        QTRY_COMPARE(select->listWidget()->height(), 200);
        const QRect list(select->listWidget()->mapTo(host.window(), QPoint()), select->listWidget()->size());
        const QRect field(select->mapTo(host.window(), QPoint()), select->size());
        EXPECT_TRUE(host.window()->rect().contains(list));
        EXPECT_LT(list.top(), field.top());
        // The list may cover part of the field, but it has to end above the field's lower edge.
        EXPECT_LT(list.bottom(), field.bottom());
        // Every row is reached where it is drawn, once scrolled to.
        auto *scroll = select->listWidget()->findChild<QScrollArea *>();
        // Five rows in a list that shows four, so at least one of them has to be scrolled into
        // view.
        for (int i = 0; i < 5; ++i) {
            QWidget *row = select->listWidget()->findChild<QWidget *>(QStringLiteral("selectRow:Item %1").arg(i));
            ASSERT_NE(row, nullptr);
            scroll->ensureWidgetVisible(row, 0, 0);
            // Looks up the widget at the row's centre from the window's side, so a row that is
            // covered, clipped or drawn elsewhere would fail.
            EXPECT_EQ(widgetUnder(host.window(), row->mapTo(host.window(), row->rect().center())), row) << i;
        }
    }
}

// Other items forget the row picked among the old ones; an empty list opens
// nothing that could take the next click; Escape closes an open list.
TEST(SelectCore, NewItemsForgetThePickAndAnEmptyListOpensNothing)
{
    KitHost host;
    auto *select = host.add(new SelectCore({.items = items(3), .label = QStringLiteral("Lista")}));
    // Stands for the rest of the page: it receives Escape while the list is open, and later shows
    // whether a click still gets through.
    auto *after = host.add(new QPushButton(QStringLiteral("depois")));
    int pressed = 0;
    QObject::connect(after, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(chooseInSelect(select, QStringLiteral("Item 1")));
    QTRY_COMPARE(select->listWidget(), nullptr);

    // Reads the rows of the list as it is now, so the list has to be open when this is called.
    // Rows are found by the start of their object name, and their "picked" property tells the
    // chosen one.
    const auto pickedRows = [&] {
        QStringList picked;
        for (QWidget *row : select->listWidget()->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^selectRow:"))))
            if (row->property("picked").toBool())
                picked << row->objectName();
        return picked;
    };
    // Opens the list again to look at the rows. The pick is still marked, although the props were
    // not changed after it.
    pointerClick(select->field()->editor());
    ASSERT_NE(select->listWidget(), nullptr);
    EXPECT_EQ(pickedRows(), QStringList{QStringLiteral("selectRow:Item 1")});
    // Escape closes it, wherever the keyboard focus is.
    QTest::keyClick(after, Qt::Key_Escape);
    EXPECT_FALSE(select->isOpen());
    QTRY_COMPARE(select->listWidget(), nullptr);

    // Emptied, then filled with others: nothing is picked.
    select->setProps({.items = {}, .label = QStringLiteral("Lista")});
    pointerClick(select->field()->editor());
    EXPECT_FALSE(select->isOpen());
    EXPECT_EQ(select->listWidget(), nullptr);
    pointerClick(after);
    // The button got its click, so the empty select left no barrier over the page.
    EXPECT_EQ(pressed, 1);
    // The new list also has a row at index 1, the position picked before, so a pick remembered by
    // position would show up on "Mais um".
    select->setProps({.items = {{QStringLiteral("Outro"), 7}, {QStringLiteral("Mais um"), 8}}, .label = QStringLiteral("Lista")});
    pointerClick(select->field()->editor());
    ASSERT_NE(select->listWidget(), nullptr);
    EXPECT_TRUE(pickedRows().isEmpty());
}
