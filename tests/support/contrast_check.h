#pragma once

// Reads a window as a user's eye does: for every visible, enabled label and
// icon, the colour it drew must stand out from what is under it. The window
// is grabbed once; in each widget's visible part the most common colour is
// its background and its "ink" the pixels that differ from it. A widget
// fails when too few of its ink pixels reach a 2:1 contrast with the
// background (or when it drew no ink at all). Texts the design draws faint
// on purpose say so (`InkRole`); disabled ones are left out too. Header-only:
// only GUI test folders include it.

#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/ink_role.h"
#include "app/core/ui/widgets/svg_animation_widget.h"
#include "app/core/ui/widgets/svg_image.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace contrast_check {

// Relative luminance of an sRGB colour.
inline double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading
{
    QRgb background = 0;
    QRgb ink = 0;
    QRgb commonInk = 0; // the most used colour of the ink
    double ratio = 1.0; // 1 when nothing stands out
    int pixels = 0;
};

// The contrast `area` of `image` shows: the background is its most common
// colour; the ink, the pixels that differ from it by more than a shade.
// The ratio is the one a tenth of the ink reaches, so a stray line of
// another widget does not carry a faint text.
inline Reading read(const QImage &image, const QRegion &area)
{
    Reading reading;
    QHash<QRgb, int> counts;
    for (const QRect &r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[line[x] | 0xFF000000u];
        }
    }
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        reading.pixels += it.value();
        if (it.value() > most) {
            most = it.value();
            reading.background = it.key();
        }
    }
    std::vector<std::pair<double, QRgb>> ink;
    int common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(it.key(), reading.background);
        if (ratio <= 1.15)
            continue;
        ink.insert(ink.end(), size_t(it.value()), {ratio, it.key()});
        if (it.value() > common) {
            common = it.value();
            reading.commonInk = it.key();
        }
    }
    if (ink.empty())
        return reading;
    const size_t tenth = ink.size() / 10;
    std::nth_element(ink.begin(), ink.begin() + tenth, ink.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    reading.ratio = ink[tenth].first;
    reading.ink = ink[tenth].second;
    return reading;
}

inline QString describe(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p && path.size() < 4; p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty())
        path.append(QStringLiteral("\"%1\"").arg(label->text().left(40)));
    return path.join(QLatin1Char('/'));
}

// What counts as a label or an icon the user is meant to read.
inline bool readable(const QWidget *w)
{
    if (inkRole(w) != InkRole::readable)
        return false;
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().trimmed().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const SvgImage *>(w) || qobject_cast<const IconButton *>(w)
           || qobject_cast<const SvgAnimationWidget *>(w);
}

// Every readable widget inside `scope` (the window, or the dialog on top)
// whose ink stands out from its background by less than `minimum`.
inline QStringList problems(QWidget *window, QWidget *scope = nullptr, double minimum = 2.0)
{
    if (!scope)
        scope = window;
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window->devicePixelRatioF();
    const QRect bounds = image.rect();
    QStringList found;
    QList<QWidget *> widgets = scope->findChildren<QWidget *>();
    widgets.prepend(scope);
    for (QWidget *w : widgets) {
        if (!readable(w) || !w->isVisible() || !w->isEnabled() || w->window() != window)
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        const QRect full = label ? label->contentsRect() : w->rect();
        const QRegion visible = w->visibleRegion() & full;
        if (visible.isEmpty())
            continue;
        const QPoint offset = w->mapTo(window, QPoint());
        QRegion area;
        for (const QRect &r : visible.translated(offset)) {
            const QRect scaled(QPoint(int(r.left() * ratio), int(r.top() * ratio)),
                               QPoint(int((r.right() + 1) * ratio) - 1, int((r.bottom() + 1) * ratio) - 1));
            area += scaled & bounds;
        }
        if (area.isEmpty())
            continue;
        const Reading reading = read(image, area);
        // A sliver, or a part scrolled into sight that holds none of the text.
        const bool noInk = reading.ratio == 1.0 && reading.ink == 0;
        if (reading.pixels < 16 || (noInk && visible != QRegion(full)))
            continue;
        if (reading.ratio < minimum)
            found << QStringLiteral("%1: ink %2 on %3, contrast %4:1")
                         .arg(describe(w), QColor(reading.ink).name(), QColor(reading.background).name())
                         .arg(reading.ratio, 0, 'f', 2);
    }
    return found;
}

} // namespace contrast_check
