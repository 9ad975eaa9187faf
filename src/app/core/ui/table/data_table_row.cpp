/*
 * Lays out one table row by walking the columns from a fixed left inset and adding up their
 * widths. The constructor, cellRect() and paintEvent() repeat that walk, so they must advance x in
 * the same way for the box, the reported cells and the text to line up. The selected state lives
 * in m_props, and setSelected() copies it to the checkbox.
 */
#include "app/core/ui/table/data_table_row.h"

#include "app/core/ui/controls/checkbox_core.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr int kInset = 24;
}

DataTableRow::DataTableRow(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    int x = kInset;
    for (const Column &c : m_props.columns) {
        if (c.column.isSelection()) {
            // A tap reports the opposite of the row's current state and leaves the row as it is;
            // setSelected() is what changes it.
            m_checkbox = new CheckboxCore({.value = m_props.selected, .whiteStyle = true, .onTap = [this] {
                if (m_props.onSelect)
                    m_props.onSelect(!m_props.selected);
            }},
                this);
            const QSize box = m_checkbox->sizeHint();
            m_checkbox->setGeometry(x, (m_props.height - box.height()) / 2, box.width(), box.height());
        }
        x += c.width;
    }
    setFixedSize(sizeHint());
}

void DataTableRow::setSelected(bool selected)
{
    m_props.selected = selected;
    if (m_checkbox) {
        CheckboxCore::Props p = m_checkbox->props();
        // The other props are written back as they were, which keeps the onTap set in the
        // constructor.
        p.value = selected;
        m_checkbox->setProps(p);
    }
    update();
}

QSize DataTableRow::sizeHint() const
{
    int w = kInset;
    for (const Column &c : m_props.columns)
        w += c.width;
    return {w, m_props.height};
}

QRect DataTableRow::cellRect(const QString &key) const
{
    int x = kInset;
    for (const Column &c : m_props.columns) {
        if (c.column.key == key)
            return {x, 0, c.width, m_props.height};
        x += c.width;
    }
    // A key that no column has gives a null rectangle. With widths 200 and 260, the second cell
    // starts at 24 + 200 = 224.
    return {};
}

TextStyle DataTableRow::cellStyle(const TableCell &cell) const
{
    const AppDesign &d = design();
    const TextStyle base = byTier(tier(), d.p1(), d.h4(), d.h3());
    switch (cell.severity) {
    case Severity::danger: return base.withColor(d.danger).withWeight(900);
    case Severity::alert: return base.withColor(d.alert).withWeight(900);
    case Severity::none: break;
    }
    // The theme's text colour fills in only where the base style brings none.
    return base.color.isValid() ? base : base.withColor(d.text);
}

QColor DataTableRow::cellColor(const QString &key) const { return cellStyle(cellOf(m_props.row, key)).color; }

int DataTableRow::cellWeight(const QString &key) const
{
    return cellStyle(cellOf(m_props.row, key)).weight.value_or(400);
}

void DataTableRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_props.selected)
        p.fillRect(rect(), design().card);
    int x = kInset;
    for (const Column &c : m_props.columns) {
        if (!c.column.isSelection()) {
            const TableCell cell = cellOf(m_props.row, c.column.key);
            const TextStyle style = cellStyle(cell);
            const QFont f = style.font(font());
            p.setFont(f);
            p.setPen(style.color);
            const QRectF box(x, 0, c.width, m_props.height);
            // The text is elided 4 pixels short of the column, so a long value does not run up
            // against the next cell.
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(f).elidedText(cell.value, Qt::ElideRight, box.width() - 4));
        }
        x += c.width;
    }
}
