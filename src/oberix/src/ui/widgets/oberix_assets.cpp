/*
 * Registers the tutorial's pictures with Qt's resource system, once however often init() is
 * called.
 */
#include "oberix/src/ui/widgets/oberix_assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace, so this wrapper stays at global scope.
static void initOberixAssets() { Q_INIT_RESOURCE(oberix_assets); }

void OberixAssets::init()
{
    static const bool done = [] {
        initOberixAssets();
        return true;
    }();
    (void)done;
}
