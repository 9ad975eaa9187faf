/*
 * Wraps the Fusion style and replaces its scrollbars with thin ones that have no arrow buttons;
 * other controls pass through to the base style. pixelMetric() sets the bar's thickness,
 * subControlRect() works out the geometry and drawComplexControl() paints the thumb from that same
 * geometry, so what is drawn matches what subControlRect() reports.
 */
#include "app/utils/design_system/app_style.h"

#include "app/utils/design_system/app_theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {
constexpr int kThickness = 7;
} // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::install()
{
    // Needs an existing application; a second call finds the style in place and does nothing.
    // QApplication takes ownership of the new style.
    if (!qApp || qobject_cast<AppStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new AppStyle);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return kThickness;
    // Keep equal to the minimum in subControlRect(), which has its own 24.
    if (metric == PM_ScrollBarSliderMin)
        return 24;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
    QStyleHintReturn *returnData) const
{
    if (hint == SH_ScrollBar_Transient)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
    const QWidget *widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const int range = bar->maximum - bar->minimum;
    // The thumb is to the track as a page is to the whole: length 300, range 900 and pageStep 100
    // give 300 * 100 / 1000 = 30. With length 200 it would be 20 and is raised to 24. Without a
    // range it fills the track. The 64-bit product avoids overflow with large page steps.
    int thumb = range > 0 ? qMax(24, int(qint64(length) * bar->pageStep / (range + bar->pageStep))) : length;
    // A track shorter than 24 would otherwise get a thumb longer than itself.
    thumb = qMin(thumb, length);
    // The thumb's start moves over length - thumb: with length 300 and thumb 30, position 450 of 0
    // to 900 gives 135 of 270.
    const int pos = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
        bar->upsideDown);
    switch (sub) {
    case SC_ScrollBarGroove: return r;
    case SC_ScrollBarSlider:
        return horizontal ? QRect(r.x() + pos, r.y(), thumb, r.height()) : QRect(r.x(), r.y() + pos, r.width(), thumb);
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(r.x(), r.y(), pos, r.height()) : QRect(r.x(), r.y(), r.width(), pos);
    case SC_ScrollBarAddPage:
        return horizontal ? QRect(r.x() + pos + thumb, r.y(), length - pos - thumb, r.height())
                          : QRect(r.x(), r.y() + pos + thumb, r.width(), length - pos - thumb);
    // The line-step arrows land here and get no area, so the groove can take the full length.
    default: return QRect();
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
    const QWidget *widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const AppTheme &theme = AppTheme::dark(); // the scrollbars are the same in both themes
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(option->rect, theme.scrollbarTrack);
    const QRectF thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    QPainterPath path;
    // Half the thickness as radius turns the ends of a 7-pixel thumb into half circles.
    path.addRoundedRect(thumb, kThickness / 2.0, kThickness / 2.0);
    painter->fillPath(path, theme.scrollbarThumb);
    painter->restore();
}
