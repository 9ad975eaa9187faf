/*
 * Drives an alert card through clicks, direct calls and hand-stepped animations, and checks its
 * height, rows and callbacks. The props helper builds a three-item card, and a KitHost puts the
 * card in a window of a given width. A toggle flips isExpanded() at once while the drawn height
 * follows by animation, so the tests read the state straight away but wait for cardHeight(), or
 * step the animations themselves, before they measure. The drawn card starts kMargin below the
 * widget's top, which is why click points add that margin.
 */
#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QVariantAnimation>

namespace {

// The values are mixed on purpose: item 1 starts off between two that are on, so a click on it has
// to report true. The counts must agree, with three labels, three values and an itemCount of 3.
AlertCardCore::Props props(const QString &title, bool readOnly = false)
{
    return {.title = title,
        .itemLabels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        .itemValues = {true, false, true},
        .itemCount = 3,
        .readOnly = readOnly};
}

// Open, a card is as high as its rows: every row lies inside it, the last
// one too, whatever the width does to the labels.
TEST(AlertCardCore, AnOpenCardHoldsEveryRowAtEveryWidth)
{
    const QStringList labels = {QStringLiteral("Falha na rede elétrica"), QStringLiteral("Tensão de entrada"),
                                QStringLiteral("Frequência de entrada"), QStringLiteral("Potência de saída"),
                                QStringLiteral("Rede elétrica reestabelecida, baterias em processo de carregamento"),
                                QStringLiteral("Sobrecarga")};
    // Nine combinations in all, each with its own host and card, so that no expanded state or row
    // height carries over from one width to the next.
    for (const int width : {308, 420, 484}) {
        for (const int window : {800, 1280, 1920}) {
            SCOPED_TRACE(std::to_string(window) + " wide, card " + std::to_string(width));
            KitHost host(window);
            auto *card = host.add(new AlertCardCore({.title = QStringLiteral("Rede elétrica"),
                                                     .itemLabels = labels,
                                                     .itemValues = QList<bool>(labels.size(), true),
                                                     .itemCount = int(labels.size())}));
            card->setFixedWidth(width);
            card->toggleExpanded();
            // Both conditions are needed: the rows are measured below, so the height has to be the
            // final one and the ease at rest, not just passing through that value.
            QTRY_VERIFY(card->cardHeight() == card->expandedHeight()
                        && card->findChild<QVariantAnimation *>("alertCardHeightEase")->state()
                               == QAbstractAnimation::Stopped);
            // In the card's own coordinates: the drawn box begins kMargin down and is cardHeight()
            // high, so the margins above and below it don't count as room for a row.
            const QRect drawn(0, AlertCardCore::kMargin, card->width(), card->cardHeight());
            const QList<CheckboxWithLabelCore *> rows = card->findChildren<CheckboxWithLabelCore *>();
            // Stops the test here on a wrong count, because with no rows found the loop below
            // would pass without checking anything.
            ASSERT_EQ(rows.size(), labels.size());
            for (CheckboxWithLabelCore *row : rows) {
                const QRect at(row->mapTo(card, QPoint(0, 0)), row->size());
                EXPECT_TRUE(drawn.contains(at)) << row->props().label.toStdString();
                // Nothing of it is masked away.
                EXPECT_TRUE(row->visibleRegion().boundingRect() == row->rect()) << row->props().label.toStdString();
            }
        }
    }
}

TEST(AlertCardCore, TapExpandsAndCollapses)
{
    KitHost host(1200);
    auto *card = host.add(new AlertCardCore(props(QStringLiteral("Teste de autonomia"))));
    EXPECT_EQ(card->cardHeight(), 44);
    // 20 pixels below the drawn top lies inside the 44-pixel title bar, so the same point works
    // for a collapsed and an open card.
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    EXPECT_TRUE(card->isExpanded());
    QTRY_COMPARE(card->cardHeight(), card->expandedHeight());
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    QTRY_COMPARE(card->cardHeight(), 44);
}

// Open, only its title bar folds the card: a click in the padding beside a
// sub-alert's box, or between two of them, leaves it open.
TEST(AlertCardCore, AClickBesideASubAlertLeavesTheCardOpen)
{
    KitHost host(1200);
    auto *card = host.add(new AlertCardCore(props(QStringLiteral("Rede elétrica"))));
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    ASSERT_TRUE(card->isExpanded());
    // The click points below come from the rows' current positions, so the card has to be at its
    // full height before they are computed.
    QTRY_COMPARE(card->cardHeight(), card->expandedHeight());
    auto rows = card->findChildren<CheckboxWithLabelCore *>();
    ASSERT_EQ(rows.size(), 3);
    // The offsets place each point just off a box: 6 pixels beside it, or 1 pixel above the top of
    // the second row, which falls in the gap under the first.
    const struct {
        const char *where;
        QPoint at;
    } cases[] = {
        {"left of the second box", rows[1]->mapTo(card, QPoint(-6, rows[1]->height() / 2))},
        {"right of the second box", rows[1]->mapTo(card, QPoint(rows[1]->width() + 6, rows[1]->height() / 2))},
        {"between the first two", rows[1]->mapTo(card, QPoint(rows[1]->width() / 2, 0)) - QPoint(0, 1)},
        {"under the last", rows[2]->mapTo(card, QPoint(-6, rows[2]->height() - 1))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        click(card, c.at);
        QCoreApplication::processEvents();
        EXPECT_TRUE(card->isExpanded());
    }
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    // The same click that opened the card closes it, which shows that the earlier clicks were
    // ignored because of where they fell. The state flips before the height has eased back, so
    // there is nothing to wait for.
    EXPECT_FALSE(card->isExpanded());
}

TEST(AlertCardCore, ReadOnlyIgnoresBodyButNotItsControls)
{
    KitHost host(1200);
    std::vector<bool> category;
    std::vector<std::pair<int, bool>> items;
    // Read-only blocks the tap on the body, while both callbacks are still set so that the icon
    // and the checkboxes have someone to report to.
    AlertCardCore::Props p = props(QStringLiteral("Rede elétrica"), true);
    p.categoryEnabled = true;
    p.onToggleCategory = [&](bool v) { category.push_back(v); };
    p.onChangeItem = [&](int i, bool v) { items.emplace_back(i, v); };
    auto *card = host.add(new AlertCardCore(p));
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    EXPECT_FALSE(card->isExpanded());

    auto *icon = card->findChild<IconButton *>(QStringLiteral("alertCategory"));
    click(icon);
    // The middle button counts as a click too. Both clicks report false because the card sends the
    // opposite of categoryEnabled and leaves the prop alone: with it still true, the second click
    // asks for false again.
    click(icon, icon->rect().center(), Qt::MiddleButton);
    EXPECT_EQ(category, (std::vector<bool>{false, false}));

    auto rows = card->findChildren<CheckboxWithLabelCore *>();
    ASSERT_EQ(rows.size(), 3);
    // The card is still collapsed, so the row is shown by hand before it gets its click.
    rows[1]->setVisible(true);
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(5, rows[1]->height() / 2));
    // Item 1 starts as false in the props, so its click reports index 1 with true.
    EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{1, true}}));
}

} // namespace

TEST(AlertCardCore, AToggleJumpsToThreeQuartersAndTheHeightEasesThereIn300Ms)
{
    KitHost host(1200);
    auto *card = host.add(new AlertCardCore(props(QStringLiteral("Teste de autonomia"))));
    auto *expand = card->findChild<QVariantAnimation *>("alertCardExpand");
    auto *ease = card->findChild<QVariantAnimation *>("alertCardHeightEase");
    // The animations are looked up by object name, and a renamed one would come back null and be
    // dereferenced below.
    ASSERT_TRUE(expand && ease);
    // 44 collapsed, E expanded: t = 0.5 on the decelerate curve is three
    // quarters of the way.
    const int open = card->expandedHeight();
    // With an expanded height of 204, for example, this is 44 + 160 * 0.75 = 164.
    const int threeQuarters = qRound(44 + (open - 44) * 0.75);
    struct Step
    {
        bool expanding;
        int from;
        int to;
    };
    // The order matters: the collapsing step starts from the fully open card that the expanding
    // step leaves behind.
    for (const Step &s : {Step{true, 44, open}, Step{false, open, 44}}) {
        SCOPED_TRACE(s.expanding ? "expanding" : "collapsing");
        card->toggleExpanded();
        EXPECT_EQ(expand->duration(), 250);
        EXPECT_DOUBLE_EQ(expand->startValue().toReal(), 0.5);
        EXPECT_DOUBLE_EQ(expand->endValue().toReal(), s.expanding ? 1.0 : 0.0);
        // Both directions start at t = 0.5, so the first target is the same height whether the
        // card opens or closes.
        EXPECT_EQ(card->targetHeight(), threeQuarters);
        // The drawn height does not jump: it eases over 300 ms.
        EXPECT_EQ(card->cardHeight(), s.from);
        EXPECT_EQ(ease->duration(), 300);
        // Sets the clock by hand instead of waiting. Half of the 300 ms has to cover half of the
        // way: from 44 to a target of 164 that is 44 + 120 * 0.5 = 104.
        ease->setCurrentTime(150);
        EXPECT_EQ(card->cardHeight(), qRound(s.from + (threeQuarters - s.from) * 0.5));
        EXPECT_EQ(card->height(), card->cardHeight() + 2 * AlertCardCore::kMargin);
        // The other half of the animation, then the ease to its end.
        expand->setCurrentTime(250);
        // The end of the expand animation moves the target on to s.to. The ease has to take that
        // as its new end, or jumping it to 300 ms would leave the card at three quarters.
        EXPECT_EQ(card->targetHeight(), s.to);
        ease->setCurrentTime(300);
        EXPECT_EQ(card->cardHeight(), s.to);
        EXPECT_EQ(expand->state(), QAbstractAnimation::Stopped);
        EXPECT_EQ(ease->state(), QAbstractAnimation::Stopped);
    }
}
