/*
 * Paints an svg's shape filled with a moving grey gradient. While the widget is shown, a looping
 * animation writes a value between 0 and 1 into m_t and asks for a repaint; paintEvent blends the
 * three fixed gradients by that value. Hiding the widget stops the animation, so it asks for no
 * repaints then.
 */
#include "app/core/ui/widgets/svg_animation_widget.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// The four colours sit at 0, 1/3, 2/3 and 1 along the line from start to end.
struct Gradient {
    QPointF start; // in fractions of the picture's size
    QPointF end;
    QColor stops[4];
};

const Gradient kA{{0.5, 0.0}, {0.5, 0.5}, {QColor(0xA8A8A8), QColor(0x797979), QColor(0x555555), QColor(0x343434)}};
const Gradient kB{{0.5, 0.0}, {0.5, 1.0}, {QColor(0x555555), QColor(0xA8A8A8), QColor(0xA8A8A8), QColor(0x555555)}};
const Gradient kC{{0.5, 0.5}, {0.5, 1.0}, {QColor(0x343434), QColor(0x555555), QColor(0x797979), QColor(0xA8A8A8)}};

// Gives a at u = 0 and b at u = 1. Alpha is not carried over: the result is opaque.
QColor mix(const QColor &a, const QColor &b, qreal u)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * u, a.greenF() + (b.greenF() - a.greenF()) * u,
                            a.blueF() + (b.blueF() - a.blueF()) * u);
}

Gradient lerp(const Gradient &a, const Gradient &b, qreal u)
{
    Gradient g;
    g.start = a.start + (b.start - a.start) * u;
    g.end = a.end + (b.end - a.end) * u;
    for (int i = 0; i < 4; ++i)
        g.stops[i] = mix(a.stops[i], b.stops[i], u);
    return g;
}

} // namespace

SvgAnimationWidget::SvgAnimationWidget(QString asset, QSize size, QWidget *parent)
    : KitWidget(parent), m_asset(std::move(asset)), m_size(size), m_animation(new QVariantAnimation(this))
{
    setFixedSize(m_size);
    // Forwards and backwards: 0 to 1 in a second, then back.
    m_animation->setDuration(2000);
    m_animation->setStartValue(0.0);
    m_animation->setKeyValueAt(0.5, 1.0);
    m_animation->setEndValue(0.0);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_t = value.toReal();
        update();
    });
}

void SvgAnimationWidget::setImageSize(QSize size)
{
    m_size = size;
    setFixedSize(size);
    update();
}

bool SvgAnimationWidget::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void SvgAnimationWidget::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // After the stop on hide, the sweep begins at 0 again; on a running animation start does
    // nothing.
    m_animation->start();
}

void SvgAnimationWidget::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    KitWidget::hideEvent(event);
}

void SvgAnimationWidget::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The picture is built in an image of its own because SourceIn keeps the alpha of what lies
    // beneath. Straight on the widget, that would include the background and not just the svg.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the alpha of this drawing survives the fill below, so the tint's colour does not
        // matter.
        SvgIcon::paint(&p, QRectF(QPointF(0, 0), QSizeF(size())), m_asset, Qt::white);
        // Two equal steps: A to B, then B to C.
        const Gradient g = m_t < 0.5 ? lerp(kA, kB, m_t * 2) : lerp(kB, kC, (m_t - 0.5) * 2);
        // At m_t = 0.25 the blend is halfway from A to B, so the gradient ends at 0.75 of the
        // height. At 0.5 both branches give B, so the change of branch does not jump.
        QLinearGradient gradient(QPointF(g.start.x() * width(), g.start.y() * height()),
                                 QPointF(g.end.x() * width(), g.end.y() * height()));
        for (int i = 0; i < 4; ++i)
            gradient.setColorAt(i / 3.0, g.stops[i]);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(rect(), gradient);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
