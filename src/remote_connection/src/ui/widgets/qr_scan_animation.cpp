/*
 * Paints a phone held over the pairing code, with a line that travels down and up its screen. A
 * looping animation writes the line's position, 0 to 1, into m_position and asks for a repaint at
 * each step. Showing the widget starts the loop and hiding it stops it, so no repaints are
 * requested while it is out of sight. Nearly all measures in paintEvent() are fractions of the
 * height, which lets the picture scale as a whole.
 */
#include "remote_connection/src/ui/widgets/qr_scan_animation.h"

#include "remote_connection/src/ui/widgets/qr_code_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

QrScanAnimation::QrScanAnimation(QWidget *parent)
    : KitWidget(parent), m_code(QrCode::encode(QrCodePicture::kText)), m_sweep(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_sweep->setStartValue(0.0);
    // Down and up again within one loop: the line is at the bottom after 1200 ms. Start and end
    // are the same value, so the endless repetition shows no jump.
    m_sweep->setKeyValueAt(0.5, 1.0);
    m_sweep->setEndValue(0.0);
    m_sweep->setDuration(2400);
    m_sweep->setEasingCurve(QEasingCurve::InOutSine);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        update();
    });
}

bool QrScanAnimation::isRunning() const { return m_sweep->state() == QAbstractAnimation::Running; }

QSize QrScanAnimation::sizeHint() const
{
    const int h = pictureHeight();
    // Four to three in whole pixels: 250 high is 333 wide, 167 high is 222.
    return {h * 4 / 3, h};
}

void QrScanAnimation::rebuild()
{
    KitWidget::rebuild();
    updateGeometry();
}

void QrScanAnimation::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // Starting a stopped animation begins at its first value, so each showing starts with the line
    // at the top.
    m_sweep->start();
}

void QrScanAnimation::hideEvent(QHideEvent *event)
{
    m_sweep->stop();
    KitWidget::hideEvent(event);
}

// Painted from back to front: the code, the phone's body over it, the screen, the target's corners
// and the scan line last.
void QrScanAnimation::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    // The code on the left, on its white ground.
    const qreal codeSide = h * 0.62;
    const QRectF codeBox(width() * 0.08, (h - codeSide) / 2, codeSide, codeSide);
    p.fillRect(codeBox, Qt::white);
    const int cells = m_code.size() + 2 * QrCode::quietZone;
    // Cells have fractional sizes here, so each dark one is drawn 0.3 larger to cover the thin
    // seams that antialiasing would leave between neighbours.
    const qreal cell = codeSide / cells;
    for (int y = 0; y < m_code.size(); ++y)
        for (int x = 0; x < m_code.size(); ++x)
            if (m_code.isDark(x, y))
                p.fillRect(QRectF(codeBox.left() + (x + QrCode::quietZone) * cell,
                                  codeBox.top() + (y + QrCode::quietZone) * cell, cell + 0.3, cell + 0.3),
                           Qt::black);
    // The phone, over the code's right half, its screen showing the scan.
    const QRectF phone(codeBox.center().x() + codeSide * 0.1, h * 0.06, h * 0.48, h * 0.88);
    QPainterPath body;
    body.addRoundedRect(phone, h * 0.06, h * 0.06);
    p.fillPath(body, d.inverseSurface);
    const QRectF screen = phone.adjusted(h * 0.03, h * 0.08, -h * 0.03, -h * 0.08);
    p.fillRect(screen, d.surface);
    // The width follows the height, 3 at 250, but does not drop below 2, so the frame stays
    // visible in a small picture.
    QPen frame(d.primary, qMax(2.0, h * 0.012));
    p.setPen(frame);
    const QRectF target = screen.adjusted(screen.width() * 0.15, screen.height() * 0.2, -screen.width() * 0.15,
                                          -screen.height() * 0.2);
    const qreal corner = target.width() * 0.25;
    // The signs point from each corner towards the centre, so one loop draws all four brackets. At
    // the bottom right both are -1, and the arms run left and up.
    for (const QPointF &c : {target.topLeft(), target.topRight(), target.bottomLeft(), target.bottomRight()}) {
        const qreal sx = c.x() < target.center().x() ? 1 : -1;
        const qreal sy = c.y() < target.center().y() ? 1 : -1;
        p.drawLine(c, c + QPointF(sx * corner, 0));
        p.drawLine(c, c + QPointF(0, sy * corner));
    }
    // Position 0 is the target's top edge and 1 its bottom edge.
    const qreal lineY = target.top() + target.height() * m_position;
    QColor glow = d.primary;
    glow.setAlphaF(0.9);
    p.setPen(QPen(glow, qMax(2.0, h * 0.01)));
    p.drawLine(QPointF(target.left(), lineY), QPointF(target.right(), lineY));
}
