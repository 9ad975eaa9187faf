#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QRegion>

#include <optional>

class SweepTimeline;

// The diagram's power lines (see LinePainter), swept over two seconds, again
// and again. The sweep runs only while the lines are on screen: hiding the
// window, another view or another page stops it. A frame repaints only the
// strips under the swept lines, less what the blocks cover. The widget lies
// under the blocks and lets the mouse through; its lines are drawn around the
// origin it is given.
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
    // What one frame of the sweep repaints.
    QRegion frameRegion() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void rebuild() override;

private:
    void repaintLines();

    Props m_props;
    QPointF m_origin;
    QRegion m_covered;
    SweepTimeline *m_timeline;
    // The frame region, kept until the lines, their origin, the width class
    // or the covered part change.
    mutable std::optional<QRegion> m_frameRegion;
};
