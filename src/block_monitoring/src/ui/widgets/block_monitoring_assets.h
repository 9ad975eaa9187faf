#pragma once

// The diagram's block drawings (":/assets/icons/raw_*.svg") and, for the
// status panel, the home screen's reading icons.
namespace BlockMonitoringAssets {
void init();
}
