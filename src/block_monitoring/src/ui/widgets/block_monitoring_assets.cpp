/*
 * Registers the resources that the diagram and the status panel draw from, once per process,
 * however many widgets ask for it.
 */
#include "block_monitoring/src/ui/widgets/block_monitoring_assets.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "ups_status_monitoring/src/ui/widgets/ups_status_monitoring_assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace, hence this global function.
static void initBlockAssets() { Q_INIT_RESOURCE(block_monitoring_assets); }

void BlockMonitoringAssets::init()
{
    static const bool done = [] {
        initBlockAssets();
        UpsStatusMonitoringAssets::init();
        SvgIcon::initResources();
        return true;
    }();
    (void)done;
}
