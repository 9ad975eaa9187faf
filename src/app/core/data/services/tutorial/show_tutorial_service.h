#pragma once

#include "app/utils/tutorial/tutorial_content.h"

#include <QList>
#include <QObject>

// Publishes the pages of a tutorial to be shown by itself (a first visit).
// Lists published before anyone listens wait for the first listener: the
// first page's check can finish before the app-wide state has subscribed.
class ShowTutorialService : public QObject
{
    Q_OBJECT

public:
    explicit ShowTutorialService(QObject *parent = nullptr);

    // Publishes the pages of `key`, an empty list for a screen without a
    // tutorial.
    void call(const QString &key);
    // Publishes the given pages.
    void publish(QList<TutorialContent> pages);

signals:
    void stream(const QList<TutorialContent> &pages);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    bool isListened() const;
    void deliverPending();

    QList<QList<TutorialContent>> m_pending;
};
