/*
 * Checks that http and https addresses with a host, in either letter case, count as web addresses,
 * and that open answers false for a refused one.
 */
#include "app/utils/desktop_url_opener.h"

#include "support/wait_for_task.h"

#include <gtest/gtest.h>

TEST(DesktopUrlOpener, HandsOnlyWebAddressesToTheDesktop)
{
    // The refused rows cover other schemes, a web scheme without a host, an empty text and a bare
    // path.
    const struct
    {
        const char *url;
        bool web;
    } cases[] = {
        {"https://web.example.org/#/chat", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"https://", false},
        {"", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DesktopUrlOpener::isWebAddress(QUrl(QString::fromUtf8(c.url))), c.web);
    }
    // Refused addresses never reach the desktop: the answer is false.
    DesktopUrlOpener opener;
    EXPECT_FALSE(waitForTask(opener.open(QUrl(QStringLiteral("file:///etc/passwd")))));
}
