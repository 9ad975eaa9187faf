#pragma once

#include <QObject>
#include <QString>

class QPainter;
class QRectF;
class ShownTicker;
class QWidget;

// The highlight that sweeps across a loading placeholder, left to right once
// every 1500 ms: the icon's shape filled with a grey gradient. Repaints its
// widget while it runs; it runs only while the placeholder is on screen.
class StatusIconSweep : public QObject
{
    Q_OBJECT

public:
    explicit StatusIconSweep(QWidget *target);

    void setRunning(bool running);
    // Drawing frames now: running and shown.
    bool isRunning() const;
    void paint(QPainter *painter, const QRectF &rect, const QString &asset) const;

private:
    QWidget *m_target;
    ShownTicker *m_ticker;
};
