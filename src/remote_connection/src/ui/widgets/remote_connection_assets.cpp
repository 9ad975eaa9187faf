/*
 * Registers the icon resources the device cards paint with, once, however often init() is called.
 */
#include "remote_connection/src/ui/widgets/remote_connection_assets.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function and so must not be used inside a namespace; this global
// function keeps it outside RemoteConnectionAssets.
static void initRemoteConnectionAssets() { Q_INIT_RESOURCE(remote_connection_assets); }

void RemoteConnectionAssets::init()
{
    static const bool done = [] {
        initRemoteConnectionAssets();
        SvgIcon::initResources();
        return true;
    }();
    (void)done;
}
