#pragma once

#include "app/utils/design_system/width_tier.h"

#include <QMargins>
#include <QSize>

// The sizes of one home-screen card (and of its placeholder) per width class.
struct StatusCardMetrics
{
    QSize card;
    qreal iconRadius;
    qreal iconHeight;
    QSize valueBar; // placeholder bars
    QSize labelBar;

    static StatusCardMetrics of(WidthTier tier)
    {
        switch (tier) {
        case WidthTier::narrow:
            return {{240, 120}, 20, 25, {148, 34}, {152, 19}};
        case WidthTier::medium:
            return {{308, 152}, 32, 40, {192, 58}, {180, 24}};
        case WidthTier::wide:
            break;
        }
        return {{512, 200}, 45, 58, {257, 92}, {287, 30}};
    }

    static constexpr qreal radius = 16;
    static constexpr qreal padding = 16;
    // Room around the card for its shadow (spread 3, blur 4, 3 down, more
    // while raised); the list takes it off its spacing.
    static QMargins shadowMargins() { return {8, 6, 8, 10}; }
};
