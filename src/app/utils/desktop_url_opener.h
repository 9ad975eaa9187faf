#pragma once

#include "app/utils/url_opener.h"

// Hands web addresses to the desktop (xdg-open and the like). Only http and
// https addresses are handed over: anything else (a local file, a custom
// scheme) could start another program.
class DesktopUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> open(QUrl url) override;

    static bool isWebAddress(const QUrl &url);
};
