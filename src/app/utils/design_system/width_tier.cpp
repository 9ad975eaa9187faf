/*
 * Sorts window widths into three tiers at the limits 1024 and 1920.
 */
#include "app/utils/design_system/width_tier.h"

#include <QWidget>

WidthTier widthTierFor(int windowWidth)
{
    // Upper limits are exclusive: 1023 is narrow, 1024 is medium.
    if (windowWidth < 1024)
        return WidthTier::narrow;
    if (windowWidth < 1920)
        return WidthTier::medium;
    return WidthTier::wide;
}

WidthTier widthTierOf(const QWidget *widget)
{
    if (!widget)
        return WidthTier::medium;
    // Measures the top-level window, so a small panel in a wide window still counts as wide.
    return widthTierFor(widget->window()->width());
}
