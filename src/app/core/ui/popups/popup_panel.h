#pragma once

class QColor;
class QPainter;
class QRect;

// The panel every popup stands on: a card of the surface colour with rounded
// corners, raised by a soft black shadow a little below it (elevation 5).
namespace PopupPanel {

// The room kept around the card for its shadow, on every side.
inline constexpr int shadowRoom = 6;

// Paints the panel filling `bounds` (the widget's own rectangle).
void paint(QPainter &painter, const QRect &bounds, const QColor &surface);

} // namespace PopupPanel
