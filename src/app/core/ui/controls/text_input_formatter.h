#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <vector>

// Turns the text after an edit into the text the field keeps, knowing the
// text before it. Formatters of a field run in order on every user edit.
using TextInputFormatter = std::function<QString(const QString &oldText, const QString &newText)>;

namespace TextInputFormatters {
// Keeps only decimal digits.
TextInputFormatter digitsOnly();
// Refuses an edit that would make the text longer than `maxLength`.
TextInputFormatter lengthLimit(int maxLength);
// Refuses an edit whose result does not match `pattern` as a whole.
TextInputFormatter allow(const QRegularExpression &pattern);
// Fills the digits typed into `mask`, where '#' stands for one digit and any
// other character is inserted by the mask itself ("##/##/####", "##:##").
TextInputFormatter mask(const QString &mask);
} // namespace TextInputFormatters

QString applyFormatters(const std::vector<TextInputFormatter> &formatters, const QString &oldText,
    const QString &newText);
