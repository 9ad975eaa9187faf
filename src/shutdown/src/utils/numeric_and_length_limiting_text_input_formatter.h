#pragma once

#include "app/core/ui/controls/text_input_formatter.h"

// Keeps an edit only when the new text is ASCII digits alone (or empty) and
// at most `maxLength` long; otherwise the text stays as it was.
class NumericAndLengthLimitingTextInputFormatter
{
public:
    explicit NumericAndLengthLimitingTextInputFormatter(int maxLength) : m_maxLength(maxLength) {}

    QString formatEditUpdate(const QString &oldText, const QString &newText) const;
    int maxLength() const { return m_maxLength; }

    // As a formatter of the kit's text field.
    operator TextInputFormatter() const
    {
        return [self = *this](const QString &oldText, const QString &newText) {
            return self.formatEditUpdate(oldText, newText);
        };
    }

private:
    int m_maxLength;
};
