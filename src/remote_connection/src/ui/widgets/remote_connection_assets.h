#pragma once

// The device cards' avatar (":/assets/icons/apple.svg") and the kit's icons.
namespace RemoteConnectionAssets {
void init();
}
