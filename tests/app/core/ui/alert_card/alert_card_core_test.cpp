#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "support/kit_host.h"

#include <gtest/gtest.h>

namespace {

AlertCardCore::Props props(const QString &title, bool readOnly = false)
{
    return {.title = title,
        .itemLabels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        .itemValues = {true, false, true},
        .itemCount = 3,
        .readOnly = readOnly};
}

TEST(AlertCardCore, ExpandedHeights)
{
    const struct {
        WidthTier tier;
        const char *title;
        int height;
    } cases[] = {
        {WidthTier::medium, "Teste de autonomia", 214},
        {WidthTier::medium, "Teste de minutos", 166},
        {WidthTier::medium, "Rede elétrica", 166},
        {WidthTier::narrow, "Rede elétrica", 40 + 60 + 24 + 6 + 32 + 12},
        {WidthTier::wide, "Rede elétrica", 44 + 60 + 24 + 6 + 32 + 20},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AlertCardCore::expandedHeight(c.tier, QString::fromUtf8(c.title), 3), c.height) << c.title;
}

TEST(AlertCardCore, TapExpandsAndCollapses)
{
    KitHost host(1200);
    auto *card = host.add(new AlertCardCore(props(QStringLiteral("Teste de autonomia"))));
    EXPECT_EQ(card->cardHeight(), 44);
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    EXPECT_TRUE(card->isExpanded());
    QTRY_COMPARE(card->cardHeight(), 214);
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    QTRY_COMPARE(card->cardHeight(), 44);
}

TEST(AlertCardCore, ReadOnlyIgnoresBodyButNotItsControls)
{
    KitHost host(1200);
    std::vector<bool> category;
    std::vector<std::pair<int, bool>> items;
    AlertCardCore::Props p = props(QStringLiteral("Rede elétrica"), true);
    p.categoryEnabled = true;
    p.onToggleCategory = [&](bool v) { category.push_back(v); };
    p.onChangeItem = [&](int i, bool v) { items.emplace_back(i, v); };
    auto *card = host.add(new AlertCardCore(p));
    click(card, QPoint(200, AlertCardCore::kMargin + 20));
    EXPECT_FALSE(card->isExpanded());

    auto *icon = card->findChild<IconButton *>(QStringLiteral("alertCategory"));
    click(icon);
    click(icon, icon->rect().center(), Qt::MiddleButton);
    EXPECT_EQ(category, (std::vector<bool>{false, false}));

    auto rows = card->findChildren<CheckboxWithLabelCore *>();
    ASSERT_EQ(rows.size(), 3);
    rows[1]->setVisible(true);
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(5, rows[1]->height() / 2));
    EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{1, true}}));
}

} // namespace
