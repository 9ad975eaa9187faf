#pragma once

// A real AppWindow holding a DesignSystem, and a navigator that only records
// where it was sent, for tests of the frame and the close handling.

#include "app/root/app_window.h"
#include "app/utils/design_system/design_system.h"
#include "platform/navigation/navigator.h"

#include <QCoreApplication>
#include <QStringList>

class RecordingNavigator : public Navigator
{
public:
    bool navigate(const QString &path, const QVariantMap & = {}) override
    {
        navigations << path;
        current = path;
        return true;
    }
    bool push(const QString &path, const QVariantMap &data = {}) override { return navigate(path, data); }
    bool canPop() const override { return false; }
    void pop() override {}
    QString currentPath() const override { return current; }
    RouteInfo currentRoute() const override { return {}; }
    void setObserver(NavigatorObserver *) override {}
    NavigatorObserver *observer() const override { return nullptr; }
    void setPopHandler(PopHandler *) override {}

    QString current = QStringLiteral("/");
    QStringList navigations;
};

class ShellHost
{
public:
    explicit ShellHost(int width = 1280, bool dark = true)
        : design(new DesignSystem(dark ? AppDesign::dark() : AppDesign::light(),
                                  dark ? AppTheme::dark() : AppTheme::light()))
    {
        window.setContent(design);
        window.resize(width, 800);
        window.show();
        QCoreApplication::processEvents();
    }

    template <typename W>
    W *put(W *widget)
    {
        design->setChild(widget);
        widget->show();
        QCoreApplication::processEvents();
        return widget;
    }

    AppWindow window;
    DesignSystem *design;
};
