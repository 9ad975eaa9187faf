#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/core/ui/widgets/make_circle.h"

#include <QElapsedTimer>

class QTimer;

// What list screens show while a page loads: a 235 x 235 box on the page
// background holding an arc that turns once every 800 ms while it grows to
// nine tenths of a circle and shrinks back, 800 ms each way. It animates only
// while it is shown.
class LoadingListCore : public KitWidget
{
    Q_OBJECT

public:
    static constexpr int side = 235;
    static constexpr int periodMs = 800;
    static constexpr double maxSweep = 0.9;

    explicit LoadingListCore(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool isAnimating() const;

    // The drawing's turn in radians (-pi to pi) and the arc's length,
    // `elapsedMs` after the animation started.
    static double turnAt(qint64 elapsedMs);
    static double sweepAt(qint64 elapsedMs);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    QElapsedTimer m_clock;
};
