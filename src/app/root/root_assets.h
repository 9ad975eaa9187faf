#pragma once

// The shell's icons and images (":/assets/..."), next to the kit's.
namespace RootAssets {
void init();
}
