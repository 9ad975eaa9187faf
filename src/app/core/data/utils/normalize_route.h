#pragma once

#include <QString>

// Turns a page path into its tutorial key: the last segment that is neither
// empty nor a number ("/scheduled_task_list/edit_tasks/12" is "edit_tasks"),
// "home" when there is none.
class NormalizeRoute
{
public:
    static QString normalize(const QString &path);
};
