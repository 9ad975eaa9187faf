#pragma once

#include "app/utils/design_system/width_tier.h"

// The icons of the top-bar status widgets (":/assets/icons/..."), next to the kit's.
namespace StatusWidgetAssets {
void init();

// The side of a status icon in the top bar, by window width.
int iconSide(WidthTier tier);
}
