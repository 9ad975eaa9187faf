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
// A message on the icon tells what the hidden window would show; a click on
// the message opens the window.
class SystemTray : public QObject
{
    Q_OBJECT

public:
    // `assumeTray` makes the icon where the desktop reports no tray (a
    // headless run that still wants the real icon object).
    enum class Desktop { detect, assumeTray };

    explicit SystemTray(AppWindow *window, QObject *parent = nullptr);
    ~SystemTray() override;

    // False (and nothing shown) when the desktop has no tray. Once the icon
    // stands, a later call changes nothing.
    bool init(Desktop desktop = Desktop::detect);

    // Shows `title` and `text` as the icon's message; nothing without an icon.
    void showMessage(const QString &title, const QString &text);

    QMenu *menu() const { return m_menu.get(); }
    QSystemTrayIcon *icon() const { return m_icon; }

    // A tray event by name: "click" or "right-click"; others are ignored.
    void handleEvent(const QString &name);

signals:
    // Each message handed to the icon, as handed.
    void messageShown(const QString &title, const QString &text);

private:
    void buildMenu();

    QPointer<AppWindow> m_window;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
};
