/*
 * Draws a square box, ticked or not, from m_props and reports a left click on it through onTap. A
 * new look arrives by setProps(), which stores the props and rebuilds; box and tick sizes are
 * worked out again from the width tier at each paint.
 */
#include "app/core/ui/controls/checkbox_core.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QMouseEvent>
#include <QPainter>

CheckboxCore::CheckboxCore(Props props, QWidget *parent) : KitWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setProps(std::move(props));
}

void CheckboxCore::setProps(Props props)
{
    m_props = std::move(props);
    setCursor(m_props.disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    rebuild();
}

int CheckboxCore::boxSize() const { return tier() == WidthTier::wide ? 30 : 20; }

QSize CheckboxCore::sizeHint() const { return {boxSize(), boxSize()}; }

QColor CheckboxCore::borderColor() const
{
    const AppDesign &d = design();
    // The value is tested first, so a ticked box keeps its primary or white border even when
    // disabled.
    if (m_props.value)
        return m_props.whiteStyle ? QColor(Qt::white) : d.primary;
    return m_props.disabled ? d.disabled : d.outline;
}

void CheckboxCore::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const int box = boxSize();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r((width() - box) / 2.0, (height() - box) / 2.0, box, box);
    p.setPen(QPen(borderColor(), 2));
    p.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on the path, so the path is pulled in by 1 to keep the stroke
    // inside: a 30 px box gets a 28 px path.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    if (m_props.value) {
        const int tick = tier() == WidthTier::wide ? 20 : 12;
        const QColor tint = m_props.whiteStyle ? QColor(Qt::white) : d.primary;
        SvgIcon::paint(&p, QRectF(r.center().x() - tick / 2.0, r.center().y() - tick / 2.0, tick, tick),
            QStringLiteral("assets/icons/check.svg"), tint);
    }
}

void CheckboxCore::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CheckboxCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (!m_props.disabled && m_props.onTap) {
        // Called through a copy, since the callback may call setProps() and replace m_props.onTap
        // while it runs.
        auto onTap = m_props.onTap;
        onTap();
    }
}
