/*
 * Rebuilds the text of an address field while it is typed and decides whether a finished text is
 * an IPv4 address. format() copies the new text character by character, counting dots and the
 * digits of the current group, and puts in a dot where a group has to end. forField() wraps it for
 * a text field, and isIpv4Address() is the stricter check, since format() lets half-typed
 * addresses through.
 */
#include "oberix/src/ui/utils/domain_input_formatter.h"

#include <QStringList>

namespace {

bool onlyDigitsAndDots(const QString &text)
{
    // ASCII digits only, so digits of other scripts are refused; an empty text passes.
    for (const QChar c : text) {
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    return true;
}

} // namespace

QString DomainInputFormatter::format(const QString &oldText, const QString &newText, int newCursor)
{
    if (!onlyDigitsAndDots(newText))
        return oldText;
    QString out;
    if (newCursor == 0) {
        out = newText;
    } else {
        // `group` holds the digits since the last dot: "1921" becomes "192.1", and "256" becomes
        // "25.6" because 256 is above 255.
        int dots = 0;
        QString group;
        for (const QChar c : newText) {
            if (c == QLatin1Char('.')) {
                if (dots < 3) {
                    out += c;
                    ++dots;
                    group.clear();
                }
                // A fourth dot is dropped, and the group goes on as if it had not been typed.
                continue;
            }
            group += c;
            switch (group.size()) {
            case 1:
            case 2:
                out += c;
                break;
            case 3: {
                bool number = false;
                const int value = group.toInt(&number);
                if (!number)
                    return oldText;
                if (value <= 255) {
                    out += c;
                } else if (dots < 3) {
                    out += QLatin1Char('.');
                    out += c;
                    ++dots;
                    group = c;
                } else {
                    group.chop(1);
                }
                break;
            }
            default:
                // A fourth digit starts the next group while one is left.
                if (dots < 3) {
                    out += QLatin1Char('.');
                    out += c;
                    ++dots;
                    group = c;
                } else {
                    group.chop(1);
                }
                break;
            }
        }
    }
    // Four groups of three digits and three dots make exactly 15, so only a text taken unchanged
    // with the cursor at 0 can be longer.
    if (out.size() > kMaxLength)
        return oldText;
    return out;
}

TextInputFormatter DomainInputFormatter::forField(std::function<int()> cursor)
{
    return [cursor = std::move(cursor)](const QString &oldText, const QString &newText) {
        // Without a cursor function the cursor counts as being at the end of the new text.
        return format(oldText, newText, cursor ? cursor() : int(newText.size()));
    };
}

bool DomainInputFormatter::isIpv4Address(const QString &text)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return false;
    for (const QString &group : groups) {
        if (group.isEmpty() || group.size() > 3 || !onlyDigitsAndDots(group) || group.contains(QLatin1Char('.')))
            return false;
        // "0" is a valid group, "01" is not.
        if (group.size() > 1 && group.startsWith(QLatin1Char('0')))
            return false;
        if (group.toInt() > 255)
            return false;
    }
    return true;
}
