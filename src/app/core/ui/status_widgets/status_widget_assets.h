#pragma once

// The icons of the top-bar status widgets (":/assets/icons/..."), next to the kit's.
namespace StatusWidgetAssets {
void init();
}
