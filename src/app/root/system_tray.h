#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class AppWindow;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu: "Abrir", "Minimizar", a separator, "Fechar".
// A click on the icon shows the window, a right click pops the menu up.
// Set up only where the desktop offers a tray; without one the program runs
// without it (the close dialog and the taskbar remain the ways back and out).
class SystemTray : public QObject
{
    Q_OBJECT

public:
    explicit SystemTray(AppWindow *window, QObject *parent = nullptr);
    ~SystemTray() override;

    // False (and nothing shown) when the desktop has no tray.
    bool init();

    QMenu *menu() const { return m_menu.get(); }
    QSystemTrayIcon *icon() const { return m_icon; }

    // A tray event by name: "click" or "right-click"; others are ignored.
    void handleEvent(const QString &name);

private:
    void buildMenu();

    QPointer<AppWindow> m_window;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
};
