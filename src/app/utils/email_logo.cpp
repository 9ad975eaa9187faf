/*
 * Paints the logo on a transparent 334 x 66 image in memory and returns it encoded as PNG bytes,
 * drawing it afresh on each call.
 */
#include "app/utils/email_logo.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

QByteArray EmailLogo::png()
{
    QImage image(334, 66, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The program's mark: a white disc with the green bolt...
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(2, 2, 62, 62));
        // The bolt's points lie on a 48-unit grid scaled to the 62-pixel disc: (26, 8) lands near
        // (35.6, 12.3).
        const qreal k = 62.0 / 48.0;
        QPolygonF bolt;
        for (const QPointF &p : {QPointF(26, 8), QPointF(14, 27), QPointF(23, 27), QPointF(20, 40), QPointF(34, 19),
                                 QPointF(25, 19)})
            bolt << QPointF(2 + p.x() * k, 2 + p.y() * k);
        painter.setBrush(QColor(0x00, 0xB2, 0x6B));
        painter.drawPolygon(bolt);
        // ...and the maker's name beside it.
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(40);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The text box ends at 78 + 256 = 334, the image's right edge.
        painter.drawText(QRectF(78, 0, 256, 66), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Corvane"));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
