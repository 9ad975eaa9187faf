/*
 * Registers the shell's and the kit's resources once per process, on the first call.
 */
#include "app/root/root_assets.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace, so it sits in a global function.
static void initRootAssets() { Q_INIT_RESOURCE(root_assets); }

void RootAssets::init()
{
    static const bool done = [] {
        initRootAssets();
        SvgIcon::initResources();
        return true;
    }();
    (void)done;
}
