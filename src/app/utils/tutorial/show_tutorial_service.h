#pragma once

#include "app/utils/tutorial/tutorial_content.h"

#include <QObject>

// Publishes the pages of a tutorial to be shown by itself (a first visit).
// A list published while nobody listens is lost.
class ShowTutorialService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void publish(const QList<TutorialContent> &pages) { emit stream(pages); }

signals:
    void stream(const QList<TutorialContent> &pages);
};
