/*
 * Registers the tutorial pictures and the icon resources once per process; later calls do nothing.
 */
#include "app/core/ui/tutorial/tutorial_assets.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace, hence this global function.
static void initTutorialAssets() { Q_INIT_RESOURCE(tutorial_assets); }

void TutorialAssets::init()
{
    static const bool done = [] {
        initTutorialAssets();
        SvgIcon::initResources();
        return true;
    }();
    (void)done;
}
