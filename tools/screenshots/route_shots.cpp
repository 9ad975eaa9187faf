/*
 * Joins the screens' extra states into one list, in the order written here, with the settings
 * pages' own list of several routes appended last.
 */
#include "route_shots.h"

QList<RouteShots> routeShots()
{
    QList<RouteShots> shots{
        eventsLogShots(),
        statusHistoryShots(),
        autonomyTestShots(),
        oberixShots(),
        upsHistoryManagementShots(),
        telegramShots(),
        taskListShots(),
        newTaskShots(),
        editTaskShots(),
        closeDialogShots(),
        powerStatusShots(),
        saveDialogShots(),
        blockMonitoringShots(),
        emailServerShots(),
    };
    return shots + settingsPagesShots();
}
