#pragma once

#include "app/utils/design_system/app_theme.h"

#include <QPainter>
#include <QPainterPath>

// The rounded, bordered card both picker dialogs draw behind their content.
inline void paintPickerCard(QPainter &p, const QRect &bounds, const AppTheme::PickerTheme &t)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5), t.cornerRadius, t.cornerRadius);
    p.fillPath(card, t.background);
    p.setPen(QPen(t.border, 1));
    p.drawPath(card);
}
