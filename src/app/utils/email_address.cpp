/*
 * Tests an address against a length limit and one pattern, compiled on first use.
 */
#include "app/utils/email_address.h"

#include <QRegularExpression>

bool EmailAddress::isValid(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[a-zA-Z0-9.!#$%&'*+\\-/=?^_`{|}~]+@"
                       "[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?"
                       "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?)+\\z"));
    // Length is tested first, so overlong text never reaches the pattern.
    return text.size() <= 254 && pattern.match(text).hasMatch();
}
