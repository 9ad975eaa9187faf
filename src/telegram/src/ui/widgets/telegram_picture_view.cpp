/*
 * Shows a named picture centred in the widget and keeps the rendered pixmap between paints.
 * paintEvent() asks TelegramPictures for a new one when the key of name, size, background colour
 * and pixel ratio changes.
 */
#include "telegram/src/ui/widgets/telegram_picture_view.h"

#include "telegram/src/ui/widgets/telegram_pictures.h"

#include <QPainter>

TelegramPictureView::TelegramPictureView(QString name, QWidget *parent) : KitWidget(parent), m_name(std::move(name))
{
    setObjectName(QStringLiteral("telegramPicture"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

void TelegramPictureView::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // A repaint is enough: the name is part of the cache key, so the old pixmap is replaced there.
    update();
}

void TelegramPictureView::setHeights(int narrow, int medium, int wide)
{
    // The order must match the numeric values of WidthTier, which index this array.
    m_heights[0] = narrow;
    m_heights[1] = medium;
    m_heights[2] = wide;
    rebuild();
}

QSize TelegramPictureView::sizeHint() const
{
    const int h = m_heights[int(tier())];
    return {h > 0 ? h : 200, h > 0 ? h : 200};
}

void TelegramPictureView::rebuild()
{
    const int h = m_heights[int(tier())];
    if (h > 0)
        setFixedHeight(h);
    // The key holds just the background of the design, so it is cleared here to render anew when
    // other colours change.
    m_cacheKey.clear();
    updateGeometry();
    update();
    KitWidget::rebuild();
}

void TelegramPictureView::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                            .arg(m_name)
                            .arg(width())
                            .arg(height())
                            .arg(design().background.name())
                            .arg(dpr);
    if (key != m_cacheKey) {
        m_cache = TelegramPictures::picture(m_name, size(), design(), dpr);
        m_cacheKey = key;
    }
    if (m_cache.isNull())
        return;
    QPainter p(this);
    // This is the logical size, not pixels: a pixmap 400 wide at ratio 2 shows as 200, so in a
    // 300-wide widget it starts at x 50.
    const QSizeF shown = m_cache.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_cache);
}
