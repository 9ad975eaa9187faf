#pragma once

#include <QString>

// The one rule for an e-mail address typed by the user: the whole text is
// one address, a local part of letters, digits and the signs
// . ! # $ % & ' * + - / = ? ^ _ ` { | } ~, "@", and a domain of at least two
// dot-separated labels of letters and digits with hyphens only inside a
// label. No blank, control character, comma or second address passes.
struct EmailAddress {
    static bool isValid(const QString &text);
};
