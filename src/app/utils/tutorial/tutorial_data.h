#pragma once

#include "app/utils/tutorial/tutorial_content.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The tutorials built into the program, per tutorial key (see
// NormalizeRoute), and the shared tutorial on how the list screens work.
class TutorialData
{
public:
    using Entry = std::pair<QString, QList<TutorialContent>>;

    // A new table on every call, keys in their fixed order; the page lists
    // are built once and shared by every table.
    static QList<Entry> tutorial();

    // The pages of `key`, or none when the screen has no tutorial.
    static std::optional<QList<TutorialContent>> pagesFor(const QString &key);

    static const QList<TutorialContent> &listsFilterTutorial();
};
