#pragma once

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QPainter;
class QTimer;


// The loading sweep of every placeholder: a grey shape with a lighter band
// passing over it from left to right once every 1500 ms, in both themes.
// The band's position comes from a monotonic clock, so every placeholder on
// screen sweeps in step.
class LoadingSweep
{
public:
    static constexpr int periodMs = 1500;

    // Fills `shape` with the sweep as it stands now; `area` is the box the
    // band crosses (usually the shape's own bounds).
    static void paint(QPainter &painter, const QPainterPath &shape, const QRectF &area);
    static void paintRoundedRect(QPainter &painter, const QRectF &rect, qreal radius);
    static void paintCircle(QPainter &painter, const QPointF &centre, qreal radius);
};

// Repaints a widget for the sweep while it is visible, and not at all while
// it is hidden (a window hidden in the tray costs nothing).
class LoadingSweepTicker : public QObject
{
    Q_OBJECT

public:
    explicit LoadingSweepTicker(QWidget *widget);
    bool isRunning() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QTimer *m_timer;
};

// A standalone placeholder shape of a fixed size: a rounded bar, or a
// circle when the radius is half the height of a square.
class LoadingSweepShape : public QWidget
{
    Q_OBJECT

public:
    LoadingSweepShape(QSize size, qreal radius, QWidget *parent = nullptr);
    void setShape(QSize size, qreal radius);
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
    qreal m_radius;
};
