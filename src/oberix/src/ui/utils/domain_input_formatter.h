#pragma once

#include "app/core/ui/controls/text_input_formatter.h"

#include <QString>

#include <functional>

// The server address field's formatter: digits and dots only, dots put in
// where a group of an IPv4 address must end (a fourth digit, or a group
// above 255), never more than three dots, at most 15 characters.
class DomainInputFormatter
{
public:
    static constexpr int kMaxLength = 15;

    // The text the field keeps after an edit from `oldText` to `newText`,
    // with the cursor at `newCursor` after the edit. An edit that leaves the
    // cursor at the start is taken as it is (a deletion of the first
    // character inserts nothing); a refused edit gives `oldText`.
    static QString format(const QString &oldText, const QString &newText, int newCursor);

    // The formatter for a field, reading the cursor from `cursor`.
    static TextInputFormatter forField(std::function<int()> cursor);

    // Whether `text` is a dotted IPv4 address: four groups of 0 to 255,
    // without leading zeros.
    static bool isIpv4Address(const QString &text);
};
