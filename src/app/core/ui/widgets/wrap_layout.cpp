/*
 * Places items from left to right at their preferred sizes and starts a new row when the next one
 * would not fit. arrange does this both for heightForWidth, which only measures, and for
 * setGeometry, which also moves the items, so the two agree on the rows. The layout owns its
 * items.
 */
#include "app/core/ui/widgets/wrap_layout.h"

#include <QWidget>

WrapLayout::WrapLayout(QWidget *parent, int horizontalSpacing, int runSpacing)
    : QLayout(parent), m_horizontal(horizontalSpacing), m_run(runSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Deleting a widget's item
    // leaves the widget itself alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::setSpacings(int horizontalSpacing, int runSpacing)
{
    if (horizontalSpacing == m_horizontal && runSpacing == m_run)
        return;
    m_horizontal = horizontalSpacing;
    m_run = runSpacing;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem *item) { m_items.append(item); }

int WrapLayout::count() const { return int(m_items.size()); }

QLayoutItem *WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations WrapLayout::expandingDirections() const { return {}; }

bool WrapLayout::hasHeightForWidth() const { return true; }

int WrapLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// The largest item sets the minimum, since in the narrowest case each stands in a row of its own:
// widths 50, 80 and 60 give 80.
QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const
{
    // One row of everything; the height comes from heightForWidth.
    int width = 0;
    int height = 0;
    int visible = 0;
    for (const QLayoutItem *item : m_items) {
        // The item of a hidden widget is empty and takes neither width nor spacing.
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
        ++visible;
    }
    if (visible > 1)
        width += (visible - 1) * m_horizontal;
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void WrapLayout::setRowAlignment(Qt::Alignment alignment)
{
    m_rowAlignment = alignment;
    invalidate();
}

// Returns the height used, margins included. Without apply no item is moved, so it can be called
// for any width.
int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Row
    {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows;
    Row row;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int needed = row.items.isEmpty() ? hint.width() : row.width + m_horizontal + hint.width();
        // The first item of a row is taken even if it is too wide, so no row is empty. In 200 with
        // spacing 10, items of 90, 90 and 50 give a row of 190, and the third, needing 250, wraps.
        if (!row.items.isEmpty() && needed > area.width()) {
            rows.append(row);
            row = Row();
        }
        row.width = row.items.isEmpty() ? hint.width() : row.width + m_horizontal + hint.width();
        row.height = qMax(row.height, hint.height());
        row.items.append(item);
    }
    // The loop stores a row only when the next begins, so the last one is added here.
    if (!row.items.isEmpty())
        rows.append(row);

    int y = area.top();
    for (int r = 0; r < rows.size(); ++r) {
        const Row &current = rows.at(r);
        if (r > 0)
            y += m_run;
        if (apply) {
            int x = area.left();
            // A row wider than the area starts at the left edge instead of at a negative offset.
            if (m_rowAlignment & Qt::AlignHCenter)
                x += qMax(0, (area.width() - current.width) / 2);
            for (QLayoutItem *item : current.items) {
                const QSize hint = item->sizeHint();
                // Lower items are centred in their row: one 20 high in a row of 30 sits 5 down.
                item->setGeometry(QRect(QPoint(x, y + (current.height - hint.height()) / 2), hint));
                x += hint.width() + m_horizontal;
            }
        }
        y += current.height;
    }
    // Rows of 30 and 20 with a run spacing of 8 give 58 plus the margins; with nothing visible
    // only the margins remain.
    const QMargins m = contentsMargins();
    return y - area.top() + m.top() + m.bottom();
}
