/*
 * Draws a loading icon as a grey band moving through the icon's shape. While it runs, a ticker
 * asks the target to repaint about every 33 ms, and the target's own painting calls paint(). The
 * band's place comes from the ticker's elapsed time alone, so a late frame skips ahead instead of
 * slowing the sweep.
 */
#include "app/core/ui/status_widgets/status_icon_sweep.h"

#include "app/core/ui/widgets/shown_ticker.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {
constexpr int kPeriodMs = 1500;
// About 30 frames a second: smooth enough for a slow grey band.
constexpr auto kFrame = std::chrono::milliseconds(33);
} // namespace

StatusIconSweep::StatusIconSweep(QWidget *target)
    : QObject(target), m_target(target),
      m_ticker(new ShownTicker(target, kFrame, [target] { target->update(); }))
{
}

void StatusIconSweep::setRunning(bool running)
{
    m_ticker->setRunning(running);
}

bool StatusIconSweep::isRunning() const
{
    return m_ticker->isTicking();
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
    const qreal t = qreal(m_ticker->elapsedMs() % kPeriodMs) / kPeriodMs;
    // On a 48 by 48 icon the shift runs from -48 to just under 48: the highlight starts at the top
    // left corner and ends at the bottom right.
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
        // SourceIn keeps the icon's alpha and replaces its colour, so the black above only carries
        // the shape.
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), gradient);
    }
    painter->drawPixmap(rect.topLeft(), shape);
}
