#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QRegion>

#include <optional>

class SweepTimeline;

// The diagram's power lines (see LinePainter), swept over two seconds, again
// and again. The sweep runs only while the lines are on screen: hiding the
// window, another view or another page stops it. A frame repaints only the
// stretches of the swept lines where the sweep's band stood at the last frame
// or stands now, less what the blocks cover; elsewhere a swept line keeps its
// plain colour. The widget lies under the blocks, paints the page's
// background itself (so nothing under it is drawn again for a frame) and lets
// the mouse through; its lines are drawn around the origin it is given.
class AnimatedLine : public KitWidget
{
    Q_OBJECT

public:
    struct Props
    {
        bool onBattery = false;
        bool loading = false;
    };

    explicit AnimatedLine(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }
    // The diagram's top centre, in this widget's coordinates.
    void setOrigin(QPointF origin);
    QPointF origin() const { return m_origin; }
    // What the blocks over the lines hide for good, in this widget's
    // coordinates: a frame leaves it alone.
    void setCovered(const QRegion &covered);

    QColor lineColor() const;
    bool isRunning() const;
    SweepTimeline *timeline() const { return m_timeline; }
    // What a frame repaints that takes the sweep from value `from` to `to`.
    QRegion frameRegion(qreal from, qreal to) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void rebuild() override;

private:
    void repaintLines();
    // The strips under the swept lines, less nothing yet.
    const QList<QRect> &sweptStrips() const;

    Props m_props;
    QPointF m_origin;
    QRegion m_covered;
    SweepTimeline *m_timeline;
    // The sweep's value that the lines show.
    qreal m_shown = 0;
    // The swept strips, kept until the lines, their origin or the width
    // class change.
    mutable std::optional<QList<QRect>> m_strips;
};
