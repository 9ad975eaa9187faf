#pragma once

// What a screen adds to the plain picture of its route: the rows it shows,
// stored before the walk starts, and more of its states, photographed after
// the route's own picture at each width and theme. Each screen's states live
// in a file of their own (<screen>_shots.cpp) and are listed in
// route_shots.cpp.

#include <QList>
#include <QString>

#include <functional>

class Router;

struct RouteShots {
    QString path;
    // Before the walk, with the core running: fills what the route shows.
    // False stops the tool.
    std::function<bool(Router &router)> seed;
    // With the route's page shown: brings it into each state and calls
    // `save(state)` for <route>_<state>_<width>_<theme>.png; leaves the page
    // as it found it.
    std::function<void(Router &router, const std::function<void(const QString &state)> &save)> states;
};

QList<RouteShots> routeShots();

RouteShots eventsLogShots();
RouteShots statusHistoryShots();
RouteShots autonomyTestShots();
RouteShots blockMonitoringShots();
RouteShots emailServerShots();
// The automatic-shutdown, proxy, server and remote-connection pages.
QList<RouteShots> settingsPagesShots();
RouteShots oberixShots();
RouteShots upsHistoryManagementShots();
RouteShots telegramShots();
// The loopback fake of the Bot API the Telegram states create bots on.
QString telegramShotsApiUrl();
RouteShots taskListShots();
RouteShots newTaskShots();
RouteShots editTaskShots();
RouteShots closeDialogShots();
RouteShots powerStatusShots();
RouteShots saveDialogShots();
