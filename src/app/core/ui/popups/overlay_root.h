#pragma once

class QWidget;

// The widget that window-wide overlays (dialogs, toasts, dropdown lists,
// tooltips) are placed in: the outermost DesignSystem that holds `context`,
// or else its window. Overlays inside it see the current design.
QWidget *overlayRootOf(const QWidget *context);
