#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// One-colour vector images: an svg asset drawn in a single tint.
// Asset paths are given as the screens name them ("assets/icons/close.svg").
class SvgIcon {
public:
    static void initResources();
    static QString resourcePath(const QString &asset);
    static bool exists(const QString &asset);
    // The natural size of the asset (its view box).
    static QSizeF naturalSize(const QString &asset);
    // Renders the asset into `rect`, keeping its aspect ratio; an invalid
    // `tint` keeps the artwork's own colours.
    static void paint(QPainter *painter, const QRectF &rect, const QString &asset,
        const QColor &tint = QColor());
    static QPixmap pixmap(const QString &asset, const QSize &size, const QColor &tint,
        qreal devicePixelRatio = 1.0);
};
