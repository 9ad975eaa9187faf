#pragma once

#include <QWidget>

// Whether a widget's keyboard focus came from the keyboard (Tab, Backtab, a
// shortcut). A control draws its focus mark for that focus only: a click
// gives it focus too, and a mark left behind after the click reads as if
// the control were still held.
class KeyboardFocus
{
public:
    void focusIn(Qt::FocusReason reason)
    {
        // The window coming back gives the focus back as it was.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_fromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                             || reason == Qt::ShortcutFocusReason;
    }
    void focusOut(Qt::FocusReason reason)
    {
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_fromKeyboard = false;
    }
    bool showsMark(const QWidget *widget) const { return m_fromKeyboard && widget->hasFocus(); }

private:
    bool m_fromKeyboard = false;
};
