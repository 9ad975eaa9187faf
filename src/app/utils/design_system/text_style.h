#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// One text-style slot of a design: only a size, an optional weight and an
// optional letter spacing. A slot carries neither colour nor family.
struct TextSlot {
    std::optional<qreal> size;
    std::optional<int> weight;
    std::optional<qreal> letterSpacing;
};

// A ready text style. Unset attributes inherit from the surrounding text
// (weight 400 and the widget's own size by default).
struct TextStyle {
    QColor color;
    std::optional<qreal> size;
    std::optional<int> weight;
    std::optional<qreal> letterSpacing;
    QString family;
    bool italic = false;

    TextStyle withSize(qreal s) const { TextStyle t = *this; t.size = s; return t; }
    TextStyle withWeight(int w) const { TextStyle t = *this; t.weight = w; return t; }
    TextStyle withColor(QColor c) const { TextStyle t = *this; t.color = c; return t; }

    // The font of this style on top of `base` (the surrounding text).
    QFont font(const QFont &base = QFont()) const;
};
