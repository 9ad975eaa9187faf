#include "route_shots.h"

QList<RouteShots> routeShots()
{
    QList<RouteShots> shots{
        eventsLogShots(),
        statusHistoryShots(),
        autonomyTestShots(),
        oberixShots(),
    };
    return shots + settingsPagesShots();
}
