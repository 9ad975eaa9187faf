#pragma once

// The tutorials' pictures (":/assets/images/..."), next to the kit's icons.
namespace TutorialAssets {
void init();
}
