#include "oberix/src/ui/utils/domain_input_formatter.h"

#include <gtest/gtest.h>

namespace {

// Types `keys` one by one at the end of the field, as a user does.
QString typed(const QString &keys)
{
    QString text;
    for (const QChar c : keys) {
        const QString next = text + c;
        text = DomainInputFormatter::format(text, next, int(next.size()));
    }
    return text;
}

} // namespace

TEST(DomainInputFormatterTest, TypingBuildsDottedAddresses)
{
    const struct {
        const char *keys;
        const char *shown;
    } cases[] = {
        {"256", "25.6"},
        {"19216811", "192.168.11"},
        {"255255255255", "255.255.255.255"},
        {"192.168.0.1.5", "192.168.0.15"}, // the fourth dot is dropped
        {"1.1.1.999", "1.1.1.99"},         // no group above 255 after three dots
        {"10.0.0.1234", "10.0.0.123"},     // nor more than three digits
        {"1921681100", "192.168.110.0"},
        {"300", "30.0"},
        {"1..2", "1..2"},                 // dots are kept up to three, even empty groups
        {"....", "..."},
        {"192.168.0.10", "192.168.0.10"},
        {"abc", ""},                        // letters never get in
        {"1a2", "12"},
        {"10 .0", "10.0"},
        {"255255255255255", "255.255.255.255"}, // at most 15 characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(typed(QString::fromUtf8(c.keys)), QString::fromUtf8(c.shown)) << c.keys;
}

TEST(DomainInputFormatterTest, EditsInsideTheText)
{
    const struct {
        const char *before;
        const char *after;
        int cursor;
        const char *kept;
    } cases[] = {
        // The cursor at the start (the first character deleted): taken as it is.
        {"192.168.0.1", "92.168.0.1", 0, "92.168.0.1"},
        {"1.2.3.4", ".2.3.4", 0, ".2.3.4"},
        // A pasted run is rebuilt from its first character.
        {"", "1921680010", 10, "192.168.001.0"},
        {"", "19216800", 8, "192.168.00"},
        // Whatever is not a digit or a dot refuses the edit.
        {"192.168", "192.168x", 8, "192.168"},
        {"192.168", "192,168", 4, "192.168"},
        {"10", "10\u0661", 3, "10"}, // a digit of another script
        // Deleting inside keeps what stays valid.
        {"192.168.0.1", "192.168..1", 8, "192.168..1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DomainInputFormatter::format(QString::fromUtf8(c.before), QString::fromUtf8(c.after), c.cursor),
                  QString::fromUtf8(c.kept))
            << c.before << " -> " << c.after;
}

TEST(DomainInputFormatterTest, OnlyDottedIpv4AddressesAreStored)
{
    const struct {
        const char *text;
        bool address;
    } cases[] = {
        {"192.168.0.10", true},   {"0.0.0.0", true},       {"255.255.255.255", true}, {"10.0.0.1", true},
        {"", false},              {"192.168.0", false},    {"192.168.0.", false},     {"192..0.1", false},
        {"256.1.1.1", false},     {"1.2.3.4.5", false},    {"01.2.3.4", false},       {"1.2.3.004", false},
        {"server.local", false},  {" 1.2.3.4", false},     {"1.2.3.4 ", false},       {"1.2.3.-4", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DomainInputFormatter::isIpv4Address(QString::fromUtf8(c.text)), c.address) << c.text;
}
