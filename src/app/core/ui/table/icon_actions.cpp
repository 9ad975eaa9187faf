/*
 * Slides an edit and a delete button in from the right and keeps them placed. The animation
 * changes m_offset, a fraction of the widget's width, and place() turns it into positions; new
 * props, a rebuild and a resize call place() as well, so the layout holds during and after the
 * slide. The round buttons paint themselves and report a click when the left button is released
 * inside.
 */
#include "app/core/ui/table/icon_actions.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

IconActions::IconActions(Props props, QWidget *parent)
    : KitWidget(parent), m_edit(new RoundIconButton(QStringLiteral("assets/icons/pencil.svg"), false, this)),
      m_delete(new RoundIconButton(QStringLiteral("assets/icons/trash.svg"), true, this)),
      m_controller(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_edit->setObjectName(QStringLiteral("editButton"));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    // The callback is looked up at press time, so setProps() can swap it without wiring the button
    // again.
    m_edit->setOnPressed([this] {
        if (m_props.onEdit)
            m_props.onEdit();
    });
    m_delete->setOnPressed([this] {
        if (m_props.onDelete)
            m_props.onDelete();
    });
    m_controller->setDuration(300);
    m_controller->setStartValue(1.0);
    m_controller->setEndValue(0.0);
    // The slide starts slowly and speeds up: halfway, at 150 ms, progress is 0.5³ = 0.125 and the
    // offset still 0.875.
    m_controller->setEasingCurve(QEasingCurve::InCubic);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toReal();
        place();
    });
    setProps(std::move(props));
    m_controller->start();
}

void IconActions::setProps(Props props)
{
    m_props = std::move(props);
    m_edit->setVisible(m_props.canEdit);
    updateGeometry();
    place();
}

QSize IconActions::sizeHint() const
{
    const int d = m_delete->diameter();
    // Each button brings 16 px after it. With a diameter of 40 that makes 112 px for both and 56
    // px for delete alone.
    const int w = (m_props.canEdit ? d + 16 : 0) + d + 16;
    return {w, d};
}

void IconActions::rebuild()
{
    KitWidget::rebuild();
    // The diameter is read afresh in place(), so a changed one takes effect here.
    place();
}

void IconActions::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    place();
}

void IconActions::place()
{
    const int d = m_delete->diameter();
    // At offset 1 the row starts at the right edge, out of view; at 0 it starts at the left. With
    // a width of 112 and an offset of 0.5, edit stands at 56 and, for a diameter of 40, delete at
    // 112.
    int x = qRound(m_offset * width());
    const int y = (height() - d) / 2;
    if (m_props.canEdit) {
        m_edit->setGeometry(x, y, d, d);
        x += d + 16;
    }
    m_delete->setGeometry(x, y, d, d);
}

RoundIconButton::RoundIconButton(QString icon, bool danger, QWidget *parent)
    : KitWidget(parent), m_icon(std::move(icon)), m_danger(danger)
{
    setCursor(Qt::PointingHandCursor);
}

void RoundIconButton::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is kept free on each side so the smoothed edge is not cut off.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(m_pressed ? (m_danger ? d.dangerDark : d.info) : (m_danger ? d.danger : d.card));
    p.drawEllipse(circle);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on its path, so moving the path in by 1 px puts the ring's outer
    // edge exactly on that of the filled circle.
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    const int size = tier() == WidthTier::wide ? 25 : 15;
    SvgIcon::paint(&p, QRectF((width() - size) / 2.0, (height() - size) / 2.0, size, size), m_icon, Qt::white);
}

void RoundIconButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void RoundIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // Runs after the pressed look is cleared, and not at all if the pointer was dragged off the
    // button.
    if (rect().contains(event->position().toPoint()) && m_onPressed)
        m_onPressed();
}
