/*
 * Encodes the fixed text once, on construction, and paints the result cell by cell, scaled to the
 * widget's present size.
 */
#include "remote_connection/src/ui/widgets/qr_code_picture.h"

#include <QPainter>

QrCodePicture::QrCodePicture(QWidget *parent) : KitWidget(parent), m_code(QrCode::encode(kText))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int QrCodePicture::side() const { return tier() == WidthTier::wide ? 300 : 200; }

void QrCodePicture::rebuild()
{
    KitWidget::rebuild();
    // side() depends on the width class, so the layout must read the hint again.
    updateGeometry();
}

void QrCodePicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int cells = m_code.size() + 2 * QrCode::quietZone;
    const int s = qMin(width(), height());
    // Whole pixels per cell keep the edges sharp; the rest is white border.
    const int cell = qMax(1, s / cells);
    // With 33 cells in 200 pixels, a cell is 6 and the drawing 198, which leaves 1 pixel on each
    // side. A cell is at least 1 pixel, so a widget smaller than the code cuts it off.
    const int drawn = cell * cells;
    const QPoint origin((width() - drawn) / 2, (height() - drawn) / 2);
    p.fillRect(QRect(QPoint((width() - s) / 2, (height() - s) / 2), QSize(s, s)), Qt::white);
    for (int y = 0; y < m_code.size(); ++y) {
        for (int x = 0; x < m_code.size(); ++x) {
            if (m_code.isDark(x, y))
                p.fillRect(origin.x() + (x + QrCode::quietZone) * cell, origin.y() + (y + QrCode::quietZone) * cell,
                           cell, cell, Qt::black);
        }
    }
}
