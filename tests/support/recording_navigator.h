#pragma once

#include "platform/navigation/navigator.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// A navigator that goes nowhere and records where it was sent: every move's
// path and data (a push counts as a move), the current path, and the
// observer set on it. `onMove`, when set, runs at each move before it is
// recorded, to look at what stands on the screen as the program moves.
class RecordingNavigator : public Navigator
{
public:
    struct Move
    {
        QString path;
        QVariantMap data;
    };

    bool navigate(const QString &path, const QVariantMap &data = {}) override
    {
        if (onMove)
            onMove(path, data);
        moves.append({path, data});
        navigations << path;
        current = path;
        return true;
    }
    bool push(const QString &path, const QVariantMap &data = {}) override { return navigate(path, data); }
    bool canPop() const override { return false; }
    void pop() override {}
    QString currentPath() const override { return current; }
    RouteInfo currentRoute() const override { return {}; }
    void setObserver(NavigatorObserver *observer) override { m_observer = observer; }
    NavigatorObserver *observer() const override { return m_observer; }
    void setPopHandler(PopHandler *) override {}

    QString current = QStringLiteral("/");
    QStringList navigations;
    QList<Move> moves;
    std::function<void(const QString &path, const QVariantMap &data)> onMove;

private:
    NavigatorObserver *m_observer = nullptr;
};
