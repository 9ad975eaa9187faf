/*
 * Judges the whole new text, not the typed character: with a limit of 3, "123" passes, while
 * "1234" and "12a" bring back the old text.
 */
#include "shutdown/src/utils/numeric_and_length_limiting_text_input_formatter.h"

QString NumericAndLengthLimitingTextInputFormatter::formatEditUpdate(const QString &oldText,
                                                                     const QString &newText) const
{
    if (newText.size() > m_maxLength)
        return oldText;
    for (const QChar c : newText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return oldText;
    }
    return newText;
}
