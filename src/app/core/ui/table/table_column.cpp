/*
 * Draws one header cell and turns mouse input on it into callbacks. The constructor settles
 * whether the cell holds a checkbox, and a non-null m_checkbox then switches off label painting
 * and sorting. Hover and new props both end in fade(), which moves m_opacity towards its target
 * and repaints on each step. A click only reports the column key: the arrow changes when the owner
 * passes props back.
 */
#include "app/core/ui/table/table_column.h"

#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

TableColumn::TableColumn(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade->setDuration(300);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toReal();
        update();
    });
    if (m_props.column.isSelection()) {
        m_checkbox = new CheckboxCore({.whiteStyle = true}, this);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 20, 0);
        row->addWidget(m_checkbox, 0, Qt::AlignLeft | Qt::AlignVCenter);
        m_checkbox->setProps({.value = false, .whiteStyle = true, .onTap = [this] {
            m_ticked = !m_ticked;
            // The box's props are replaced as a whole, so the current onTap is handed back with
            // them; otherwise later taps would have no handler.
            m_checkbox->setProps({.value = m_ticked, .whiteStyle = true, .onTap = m_checkbox->props().onTap});
            if (m_props.onSelectAll)
                m_props.onSelectAll(m_ticked);
        }});
    } else {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_props.column.label);
    }
    // Set before setProps(), so its fade() finds nothing to do and a column sorted from the start
    // shows its arrow at once.
    m_opacity = arrowShown() ? 1.0 : 0.0;
    setProps(m_props);
}

void TableColumn::clearTick()
{
    if (!m_checkbox || !m_ticked)
        return;
    m_ticked = false;
    m_checkbox->setProps({.value = false, .whiteStyle = true, .onTap = m_checkbox->props().onTap});
}

void TableColumn::setProps(Props props)
{
    m_props = std::move(props);
    setFixedSize(m_props.width, m_props.height);
    fade();
    update();
}

QString TableColumn::arrowAsset() const
{
    return m_props.isAsc ? QStringLiteral("assets/icons/table_arrow_down.svg")
                         : QStringLiteral("assets/icons/table_arrow_up.svg");
}

void TableColumn::fade()
{
    const qreal target = arrowShown() ? 1.0 : 0.0;
    // Both sides get 1 added because qFuzzyCompare does not work against 0. A running fade is not
    // skipped here, as it may be heading the other way.
    if (qFuzzyCompare(m_opacity + 1, target + 1) && m_fade->state() != QAbstractAnimation::Running)
        return;
    if (m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toReal() == target)
        return;
    m_fade->stop();
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    // A fade turned round midway takes only its share of the time: from 0.4 back to 0 it lasts 300
    // * 0.4 = 120 ms.
    m_fade->setDuration(qMax(1, qRound(300 * qAbs(target - m_opacity))));
    m_fade->start();
}

void TableColumn::paintEvent(QPaintEvent *)
{
    if (m_checkbox)
        return;
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle style = byTier(tier(), d.p1(Qt::white, 900), d.h4(Qt::white, 900), d.h3(Qt::white, 900));
    const QFont f = style.font(font());
    p.setFont(f);
    p.setPen(Qt::white);
    const int size = arrowSize();
    // Room for the gap and the arrow is kept even while the arrow is hidden, so hovering does not
    // shorten the label: a 150 px cell with a 20 px arrow leaves 122.
    const qreal room = width() - 8 - size;
    const QString label = QFontMetricsF(f).elidedText(m_props.column.label, Qt::ElideRight, room);
    const qreal labelWidth = QFontMetricsF(f).horizontalAdvance(label);
    p.drawText(QRectF(0, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    if (m_opacity > 0) {
        p.setOpacity(m_opacity);
        SvgIcon::paint(&p, QRectF(labelWidth + 8, (height() - size) / 2.0, size, size), arrowAsset(), Qt::white);
    }
}

void TableColumn::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    fade();
}

void TableColumn::leaveEvent(QEvent *)
{
    m_hovered = false;
    fade();
}

void TableColumn::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_checkbox || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_props.onSort)
        m_props.onSort(m_props.column.key);
}
