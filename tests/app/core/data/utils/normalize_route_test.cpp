/*
 * Checks how a route path is reduced to the single key under which its tutorial is found.
 */
#include "app/core/data/utils/normalize_route.h"

#include <gtest/gtest.h>

TEST(NormalizeRoute, PathToTutorialKey)
{
    // The last segment that is not a plain number wins: "edit_tasks/12" gives "edit_tasks", while
    // "x7" counts as a name. With no such segment left, as in "/123/", the key is "home".
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"/", "home"},
        {"", "home"},
        {"//", "home"},
        {"/block_monitoring/", "block_monitoring"},
        {"/block_monitoring", "block_monitoring"},
        {"/scheduled_task_list/schedule_tasks/", "schedule_tasks"},
        {"/scheduled_task_list/edit_tasks/12", "edit_tasks"},
        {"/scheduled_task_list/edit_tasks/7/", "edit_tasks"},
        {"/scheduled_task_list/edit_tasks/x7", "x7"},
        {"/123/", "home"},
    };
    for (const auto &[path, key] : cases)
        EXPECT_EQ(NormalizeRoute::normalize(QString::fromLatin1(path)), QString::fromLatin1(key)) << path;
}
