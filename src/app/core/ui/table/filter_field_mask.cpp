/*
 * Builds a text formatter that applies the digit mask first and then checks the masked result
 * character by character.
 */
#include "app/core/ui/table/filter_field_mask.h"

TextInputFormatter filterFieldMask(const QString &mask, const QList<QPair<QChar, QChar>> &ranges)
{
    return [digits = TextInputFormatters::mask(mask), ranges](const QString &oldText, const QString &newText) {
        const QString masked = digits(oldText, newText);
        // Ranges line up with the masked text, so a fixed character needs an entry too; partial
        // text is checked as far as it goes.
        for (int i = 0; i < masked.size() && i < ranges.size(); ++i) {
            const auto [low, high] = ranges[i];
            if (masked[i] < low || masked[i] > high)
                return oldText;
        }
        return masked;
    };
}
