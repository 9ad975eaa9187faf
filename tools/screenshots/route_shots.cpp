#include "route_shots.h"

QList<RouteShots> routeShots()
{
    return {
        eventsLogShots(),
        statusHistoryShots(),
        autonomyTestShots(),
    };
}
