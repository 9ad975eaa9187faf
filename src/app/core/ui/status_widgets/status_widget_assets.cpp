/*
 * Registers the icon resources once, however often init() is called, and picks the icon size for a
 * window width.
 */
#include "app/core/ui/status_widgets/status_widget_assets.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QtGlobal>

// Kept outside the namespace, because Q_INIT_RESOURCE declares a function that must be global to
// link.
static void initStatusWidgetAssets() { Q_INIT_RESOURCE(status_widget_assets); }

void StatusWidgetAssets::init()
{
    static const bool done = [] {
        initStatusWidgetAssets();
        SvgIcon::initResources();
        return true;
    }();
    (void)done;
}

int StatusWidgetAssets::iconSide(WidthTier tier)
{
    switch (tier) {
    case WidthTier::wide:
        return 48;
    case WidthTier::medium:
        return 32;
    case WidthTier::narrow:
        break;
    }
    return 25;
}
