/*
 * Passes a URL to the desktop after checking its scheme and host, and yields false if it is
 * refused or the desktop call fails.
 */
#include "app/utils/desktop_url_opener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Text such as "example.org" without a scheme parses as a relative path, so it has no host and
    // is refused.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url)
{
    if (!isWebAddress(url)) {
        qWarning("Not opening %s: not a web address", qPrintable(url.toString()));
        co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}
