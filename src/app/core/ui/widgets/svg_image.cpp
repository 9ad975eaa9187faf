/*
 * Shows one svg at a fixed size, passing its current tint to SvgIcon at each repaint.
 */
#include "app/core/ui/widgets/svg_image.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QPainter>

SvgImage::SvgImage(QString asset, QSize size, QColor tint, QWidget *parent)
    : KitWidget(parent), m_asset(std::move(asset)), m_tint(tint)
{
    setImageSize(size);
}

void SvgImage::setImageSize(QSize size)
{
    // A default QSize is -1 by -1, hence invalid, and selects the natural size; 0 by 0 counts as
    // valid.
    m_size = size.isValid() ? size : SvgIcon::naturalSize(m_asset).toSize();
    setFixedSize(m_size);
    update();
}

void SvgImage::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

QSize SvgImage::sizeHint() const { return m_size; }

void SvgImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    SvgIcon::paint(&p, QRectF(rect()), m_asset, m_tint);
}
