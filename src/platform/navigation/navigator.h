#pragma once

#include "platform/navigation/route_info.h"

#include <QString>
#include <QVariantMap>

class NavigatorObserver;

// Closes the topmost dialog or overlay before the navigator pops a page
// (the dialog layer of the widget kit implements it).
class PopHandler
{
public:
    virtual ~PopHandler() = default;
    virtual bool canPop() const = 0;
    virtual void pop() = 0;
};

// Navigation by path, as services and screens use it. Registered in every
// module's reach by the router; widget-free so that core services (the
// tutorial observer) can hold it.
//
// Paths: "/" is the home page; a feature page is its module's mount path with
// a trailing slash ("/status_history/"); a path without a leading "/" (or
// starting with "./" or "../") is taken relative to the current page.
class Navigator
{
public:
    virtual ~Navigator() = default;

    // Shows the page at path in place of the whole stack. A path that matches
    // no route shows the home page. Returns false when the page could not be
    // built (the current page stays).
    virtual bool navigate(const QString &path, const QVariantMap &data = {}) = 0;

    // Shows the page at path on top of the current one.
    virtual bool push(const QString &path, const QVariantMap &data = {}) = 0;

    // Whether pop() would close a dialog or a page.
    virtual bool canPop() const = 0;

    // Closes the topmost dialog, or else the top page; does nothing when
    // canPop() is false.
    virtual void pop() = 0;

    // Path of the page on top ("" before the first navigation).
    virtual QString currentPath() const = 0;

    // The top page's route (its parameters and data map).
    virtual RouteInfo currentRoute() const = 0;

    // The one observer (null to remove it). Not owned: an observer that dies
    // first removes itself.
    virtual void setObserver(NavigatorObserver *observer) = 0;
    virtual NavigatorObserver *observer() const = 0;

    // The dialog layer consulted first by canPop()/pop(); not owned.
    virtual void setPopHandler(PopHandler *handler) = 0;
};
