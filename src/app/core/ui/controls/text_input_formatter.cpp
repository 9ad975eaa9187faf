/*
 * Builds closures that map the text before and after an edit to the text to keep. Handing back the
 * old text refuses the edit. applyFormatters chains them, feeding each result to the next
 * formatter beside the same old text.
 */
#include "app/core/ui/controls/text_input_formatter.h"

namespace TextInputFormatters {

TextInputFormatter digitsOnly()
{
    return [](const QString &, const QString &text) {
        QString out;
        for (QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                out += c;
        }
        return out;
    };
}

TextInputFormatter lengthLimit(int maxLength)
{
    return [maxLength](const QString &oldText, const QString &text) {
        if (text.size() <= maxLength)
            return text;
        // An old text already over the limit is cut, so with a limit of 3 "abcde" becomes "abc".
        return oldText.size() <= maxLength ? oldText : oldText.left(maxLength);
    };
}

TextInputFormatter allow(const QRegularExpression &pattern)
{
    // Half-typed text is tested too, so the pattern must accept it: \d{2} would refuse the first
    // digit in an empty field.
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(pattern.pattern()),
        pattern.patternOptions());
    return [anchored](const QString &oldText, const QString &text) {
        return anchored.match(text).hasMatch() ? text : oldText;
    };
}

TextInputFormatter mask(const QString &pattern)
{
    return [pattern](const QString &oldText, const QString &text) {
        QString digits;
        for (QChar c : text) {
            if (c.isDigit())
                digits += c;
        }
        // Deleting a literal of the mask deletes the digit before it too.
        if (text.size() < oldText.size() && oldText.startsWith(text) && !text.isEmpty()
            && !oldText.at(text.size()).isDigit() && !digits.isEmpty()) {
            QString oldDigits;
            for (QChar c : oldText) {
                if (c.isDigit())
                    oldDigits += c;
            }
            // "12/" cut to "12" has equal digits, so the 2 goes too; "12/3" cut to "12" has
            // already lost its 3.
            if (oldDigits == digits)
                digits.chop(1);
        }
        QString out;
        int next = 0;
        for (QChar m : pattern) {
            // Stopping here leaves no trailing literal: with "##/##", "12" stays "12" and "123"
            // gives "12/3".
            if (next >= digits.size())
                break;
            if (m == QLatin1Char('#'))
                out += digits.at(next++);
            else
                out += m;
        }
        return out;
    };
}

} // namespace TextInputFormatters

QString applyFormatters(const std::vector<TextInputFormatter> &formatters, const QString &oldText,
    const QString &newText)
{
    QString text = newText;
    for (const auto &f : formatters)
        text = f(oldText, text);
    return text;
}
