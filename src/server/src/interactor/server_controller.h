#pragma once

#include <QObject>

// The server page's one choice: whether the language list is open. It tells
// its listeners of every change. Nothing is stored or sent anywhere.
class ServerController : public QObject
{
    Q_OBJECT

public:
    bool isOpen() const { return m_open; }
    void onOpenEvent();

signals:
    void changed();

private:
    bool m_open = false;
};
