#include "app/core/ui/status_widgets/status_icon_sweep.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

StatusIconSweep::StatusIconSweep(QWidget *target) : QObject(target), m_target(target), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1500);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, m_target, qOverload<>(&QWidget::update));
}

void StatusIconSweep::setRunning(bool running)
{
    if (running && m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
    else if (!running)
        m_animation->stop();
}

bool StatusIconSweep::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void StatusIconSweep::paint(QPainter *painter, const QRectF &rect, const QString &asset) const
{
    const qreal dpr = m_target->devicePixelRatioF();
    const QSize size(std::ceil(rect.width()), std::ceil(rect.height()));
    if (size.isEmpty())
        return;
    QPixmap shape = SvgIcon::pixmap(asset, size, Qt::black, dpr);
    // The gradient runs from the top left corner; its highlight moves one
    // width to the right over a period.
    const qreal t = m_animation->currentValue().toReal();
    const qreal shift = (t * 2.0 - 1.0) * size.width();
    QLinearGradient gradient(QPointF(shift, 0), QPointF(shift + size.width(), size.height()));
    const QColor dark(0xFF444444), light(0xFF888888);
    gradient.setColorAt(0.0, dark);
    gradient.setColorAt(0.35, dark);
    gradient.setColorAt(0.5, light);
    gradient.setColorAt(0.65, dark);
    gradient.setColorAt(1.0, dark);
    {
        QPainter mask(&shape);
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), gradient);
    }
    painter->drawPixmap(rect.topLeft(), shape);
}
