#pragma once

class QWidget;

// The three window-width classes every size rule of the screens follows.
enum class WidthTier { narrow, medium, wide };

WidthTier widthTierFor(int windowWidth);
// The tier of the window that holds `widget`, read at the moment of asking.
WidthTier widthTierOf(const QWidget *widget);

// Picks one of three values by tier.
template <typename T>
T byTier(WidthTier tier, T narrow, T medium, T wide)
{
    switch (tier) {
    case WidthTier::narrow: return narrow;
    case WidthTier::medium: return medium;
    case WidthTier::wide: return wide;
    }
    return medium;
}
