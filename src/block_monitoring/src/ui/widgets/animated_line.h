#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QVariantAnimation;

// The diagram's power lines (see LinePainter), swept by an animation of two
// seconds that starts again without end. It runs only while the lines are
// on screen: hiding the window, another view or another page stops it. The
// widget lies under the blocks and lets the mouse through; its lines are
// drawn around the origin it is given.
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

    QColor lineColor() const;
    bool isRunning() const;
    QVariantAnimation *animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void repaintLines();

    Props m_props;
    QPointF m_origin;
    QVariantAnimation *m_animation;
};
