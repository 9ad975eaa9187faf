/*
 * Registers the screen's icons and the kit's on the first call; later calls do nothing.
 */
#include "ups_status_monitoring/src/ui/widgets/ups_status_monitoring_assets.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot be used inside a namespace.
static void initHomeAssets() { Q_INIT_RESOURCE(ups_status_monitoring_assets); }

void UpsStatusMonitoringAssets::init()
{
    static const bool done = [] {
        initHomeAssets();
        SvgIcon::initResources();
        return true;
    }();
    (void)done;
}
