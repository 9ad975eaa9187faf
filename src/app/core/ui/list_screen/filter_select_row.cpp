/*
 * Lays out a filter panel's own selects in one row and gives them the width of the current window
 * tier. Adding a select goes through the same rebuild that a tier change needs, so a newcomer gets
 * its width at once.
 */
#include "app/core/ui/list_screen/filter_select_row.h"

#include "app/core/ui/controls/select_core.h"

#include <QHBoxLayout>

namespace {
constexpr int kGap = 32;
}

FilterSelectRow::FilterSelectRow(QWidget *parent) : KitWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
}

void FilterSelectRow::add(SelectCore *select)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Each goes before the closing stretch.
    if (m_count++ > 0)
        row->insertSpacing(row->count() - 1, kGap);
    // The rebuild below looks at direct children, so the select must belong to the row by then.
    select->setParent(this);
    row->insertWidget(row->count() - 1, select);
    rebuild();
}

void FilterSelectRow::rebuild()
{
    const int width = selectWidth(tier());
    for (SelectCore *select : findChildren<SelectCore *>(Qt::FindDirectChildrenOnly)) {
        if (select->props().width == width)
            continue;
        SelectCore::Props p = select->props();
        p.width = width;
        select->setProps(std::move(p));
    }
    KitWidget::rebuild();
}
