#pragma once

// The home screen's icons (":/assets/icons/..."), next to the kit's.
namespace UpsStatusMonitoringAssets {
void init();
}
