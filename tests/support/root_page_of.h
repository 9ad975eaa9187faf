#pragma once

#include "app/root/root_page.h"

#include <QWidget>

// The page frame a route's page stands in: the page itself when it is the
// frame, else the frame inside it; null without a page.
inline RootPage *rootPageOf(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *frame = qobject_cast<RootPage *>(page))
        return frame;
    return page->findChild<RootPage *>();
}
