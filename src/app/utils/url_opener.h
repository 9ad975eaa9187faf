#pragma once

#include <QUrl>

#include <qcoro/qcorotask.h>

// Opens a web address in the desktop's default browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // False when the address cannot be opened (not an http or https
    // address, or no browser took it).
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};
