#pragma once

#include "platform/navigation/navigator.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppDialogs;
class AppThemeBloc;
class DialogHost;
class AppWindow;
class Router;
class SystemTray;
class ThemedAppRoot;

// The root widget: sets up the tray, shows the theme spinner until the
// theme is known, then the router's pages inside the design, and makes the
// window's dialog layer the first thing a pop closes.
class AppWidget : public QWidget, public PopHandler
{
    Q_OBJECT

public:
    AppWidget(Router &router, AppWindow *window, QWidget *parent = nullptr);
    ~AppWidget() override;

    SystemTray *tray() const { return m_tray; }
    ThemedAppRoot *themedRoot() const { return m_root; }
    AppDialogs *dialogs() const { return m_dialogs; }
    const std::shared_ptr<AppThemeBloc> &themeBloc() const { return m_themeBloc; }

    // The router's pop closes the topmost dialog of the themed pages first.
    bool canPop() const override;
    void pop() override;

private:
    void _initSystemTray();
    DialogHost *dialogHost() const;

    Router &m_router;
    QPointer<AppWindow> m_window;
    std::shared_ptr<AppThemeBloc> m_themeBloc;
    ThemedAppRoot *m_root = nullptr;
    SystemTray *m_tray = nullptr;
    AppDialogs *m_dialogs = nullptr;
};
