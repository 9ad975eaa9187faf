#pragma once

#include "platform/navigation/route_info.h"

// Told of every change of the navigation stack. The navigator has one
// observer at a time (see Navigator::setObserver). Calls arrive on the UI
// thread after the change took effect; an observer must not throw.
class NavigatorObserver
{
public:
    virtual ~NavigatorObserver() = default;

    // A route was pushed on top of previous (null when the stack was empty).
    virtual void didPush(const RouteInfo &route, const RouteInfo *previous)
    {
        (void)route;
        (void)previous;
    }

    // The stack was replaced: route is the new page, previous the old top.
    virtual void didReplace(const RouteInfo &route, const RouteInfo *previous)
    {
        (void)route;
        (void)previous;
    }

    // route was popped; previous is the page shown again.
    virtual void didPop(const RouteInfo &route, const RouteInfo *previous)
    {
        (void)route;
        (void)previous;
    }
};
