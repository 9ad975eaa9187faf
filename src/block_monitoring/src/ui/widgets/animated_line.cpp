#include "block_monitoring/src/ui/widgets/animated_line.h"

#include "block_monitoring/src/ui/widgets/line_painter.h"
#include "block_monitoring/src/ui/widgets/sweep_timeline.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

AnimatedLine::AnimatedLine(Props props, QWidget *parent)
    : KitWidget(parent), m_props(props), m_timeline(new SweepTimeline(this))
{
    setObjectName(QStringLiteral("AnimatedLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_timeline, &SweepTimeline::frame, this, &AnimatedLine::repaintLines);
}

void AnimatedLine::setProps(Props props)
{
    if (props.onBattery == m_props.onBattery && props.loading == m_props.loading)
        return;
    m_props = props;
    m_strips.reset();
    update(LinePainter::bounds(tier()).translated(m_origin).toAlignedRect());
}

void AnimatedLine::setOrigin(QPointF origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    m_strips.reset();
    update();
}

void AnimatedLine::setCovered(const QRegion &covered)
{
    m_covered = covered;
}

QColor AnimatedLine::lineColor() const
{
    return m_props.loading ? design().divider : design().primary;
}

bool AnimatedLine::isRunning() const
{
    return m_timeline->isRunning();
}

const QList<QRect> &AnimatedLine::sweptStrips() const
{
    if (m_strips)
        return *m_strips;
    // Only the swept lines: the grey ones stay as they are.
    const WidthTier t = tier();
    const qreal half = LinePainter::strokeWidth(t) / 2 + 1;
    const auto &lines = LinePainter::polylines(t);
    QList<QRect> strips;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (!LinePainter::isAnimated(i, m_props.onBattery, m_props.loading))
            continue;
        const QPolygonF &line = lines[i];
        for (int j = 0; j + 1 < line.size(); ++j) {
            const QRectF strip = QRectF(line[j], line[j + 1]).normalized().adjusted(-half, -half, half, half);
            strips << strip.translated(m_origin).toAlignedRect();
        }
    }
    m_strips = strips;
    return *m_strips;
}

QRegion AnimatedLine::frameRegion(qreal from, qreal to) const
{
    // Each strip in short pieces along its length; a run of pieces that the
    // sweep's band touched or touches goes in whole.
    constexpr int piece = 8;
    QRegion region;
    for (const QRect &strip : sweptStrips()) {
        const bool across = strip.width() >= strip.height();
        const int length = across ? strip.width() : strip.height();
        auto pieceAt = [&](int at, int size) {
            return across ? QRect(strip.left() + at, strip.top(), size, strip.height())
                          : QRect(strip.left(), strip.top() + at, strip.width(), size);
        };
        int runStart = -1;
        for (int at = 0; at < length; at += piece) {
            const QRectF area = QRectF(pieceAt(at, std::min(piece, length - at))).translated(-m_origin);
            const bool touched = LinePainter::sweepTouches(area, from) || LinePainter::sweepTouches(area, to);
            if (touched && runStart < 0)
                runStart = at;
            if (!touched && runStart >= 0) {
                region += pieceAt(runStart, at - runStart);
                runStart = -1;
            }
        }
        if (runStart >= 0)
            region += pieceAt(runStart, length - runStart);
    }
    return region - m_covered;
}

void AnimatedLine::repaintLines()
{
    const qreal now = m_timeline->currentValue();
    const QRegion changed = frameRegion(m_shown, now);
    m_shown = now;
    if (!changed.isEmpty())
        update(changed);
}

void AnimatedLine::rebuild()
{
    m_strips.reset();
    KitWidget::rebuild();
}

void AnimatedLine::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // What the page shows under the diagram: the design's own background,
    // as it fills it (in a theme's transition too).
    const DesignSystem *page = DesignSystem::nearest(this);
    const QBrush background = (page ? page->palette() : palette()).brush(QPalette::Window);
    // The value the last frame asked for: a paint in between (an exposure,
    // a block's repaint) shows the same sweep as the rest of the lines.
    const LinePainter lines(m_shown, this, m_props.onBattery, m_props.loading, lineColor());
    // Piece by piece, a few rows each: a gradient over more rows at once is
    // handed to helper threads, which costs a frame more than it saves.
    constexpr int rows = 24;
    for (const QRect &rect : event->region()) {
        for (int top = rect.top(); top <= rect.bottom(); top += rows) {
            const QRect piece(rect.left(), top, rect.width(), std::min(rows, rect.bottom() + 1 - top));
            painter.setClipRect(piece);
            // So that a frame does not paint the widgets under this one again.
            painter.fillRect(piece, background);
            painter.save();
            painter.translate(m_origin);
            lines.paint(painter, QRectF(piece).translated(-m_origin));
            painter.restore();
        }
    }
}

void AnimatedLine::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    m_timeline->start();
    // Shown, it is painted whole.
    m_shown = m_timeline->currentValue();
}

void AnimatedLine::hideEvent(QHideEvent *event)
{
    m_timeline->stop();
    KitWidget::hideEvent(event);
}
