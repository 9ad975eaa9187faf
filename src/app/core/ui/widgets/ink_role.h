#pragma once

#include <QVariant>
#include <QWidget>

// What a text or an icon is to the user. The design draws a few of them
// faint on purpose: a hint or placeholder in the hint colour, the label of a
// step that is not the current one in the divider colour, the arrow between
// two crumbs at half strength. Everything else the user reads must stand out
// from what is under it; a widget says which it is, so a check of the drawn
// window knows what it may hold to that.
enum class InkRole {
    readable,
    hint,       // hint text, placeholder, a field's own icons in its hint colour
    inactive,   // a step or section the user is not on
    decoration, // a separator, not something to read
};

inline void setInkRole(QWidget *widget, InkRole role) { widget->setProperty("inkRole", int(role)); }

inline InkRole inkRole(const QWidget *widget)
{
    const QVariant role = widget->property("inkRole");
    return role.isValid() ? InkRole(role.toInt()) : InkRole::readable;
}
