/*
 * Renders svg resources into tinted pixmaps and keeps them in QPixmapCache. paint finds the
 * target's pixel ratio and a whole size, then pixmap returns the cached picture or renders it. The
 * functions that open a resource call initResources first, so callers need no set-up.
 */
#include "app/core/ui/widgets/svg_icon.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Q_INIT_RESOURCE declares a function where it stands, so it must be used outside any namespace.
static void initKitAssets() { Q_INIT_RESOURCE(kit_assets); }

void SvgIcon::initResources()
{
    // A local static runs its initialiser once, even with several threads calling.
    static const bool done = [] {
        initKitAssets();
        return true;
    }();
    (void)done;
}

QString SvgIcon::resourcePath(const QString &asset)
{
    if (asset.startsWith(QLatin1Char(':')))
        return asset;
    if (asset.startsWith(QLatin1Char('/')))
        return QLatin1Char(':') + asset;
    return QStringLiteral(":/") + asset;
}

bool SvgIcon::exists(const QString &asset)
{
    initResources();
    return !asset.isEmpty() && QFile::exists(resourcePath(asset));
}

QSizeF SvgIcon::naturalSize(const QString &asset)
{
    initResources();
    QSvgRenderer renderer(resourcePath(asset));
    return renderer.isValid() ? renderer.viewBoxF().size() : QSizeF();
}

QPixmap SvgIcon::pixmap(const QString &asset, const QSize &size, const QColor &tint, qreal dpr)
{
    initResources();
    if (size.isEmpty())
        return {};
    // The key must hold everything that changes the pixels; an input left out would bring back a
    // picture made for another value.
    const QString key = QStringLiteral("svg:%1:%2x%3:%4:%5")
                            .arg(asset)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(tint.isValid() ? tint.rgba() : 0u)
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    // The svg is rendered in device pixels and the ratio is set only afterwards: 24 by 24 at 1.5
    // makes an image of 36 by 36.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(asset));
    if (renderer.isValid()) {
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        if (tint.isValid()) {
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), tint);
        }
    }
    QPixmap pm = QPixmap::fromImage(image);
    pm.setDevicePixelRatio(dpr);
    // An svg that fails to load is cached too, as a transparent picture.
    QPixmapCache::insert(key, pm);
    return pm;
}

void SvgIcon::paint(QPainter *painter, const QRectF &rect, const QString &asset, const QColor &tint)
{
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize size = rect.size().toSize();
    painter->drawPixmap(rect.topLeft(), pixmap(asset, size, tint, dpr));
}
