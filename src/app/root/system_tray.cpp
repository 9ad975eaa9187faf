/*
 * Puts an icon with a menu into the system tray and turns clicks into calls on the window. The
 * constructor builds the menu, but the icon exists only once init() has succeeded; until then
 * showMessage() does nothing.
 */
#include "app/root/system_tray.h"

#include "app/root/app_window.h"
#include "app/root/root_assets.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

SystemTray::SystemTray(AppWindow *window, QObject *parent) : QObject(parent), m_window(window), m_menu(new QMenu)
{
    buildMenu();
}

SystemTray::~SystemTray() = default;

void SystemTray::buildMenu()
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_menu->addAction(QStringLiteral("Abrir"), this, [this] {
        if (m_window)
            m_window->showWindow();
    });
    m_menu->addAction(QStringLiteral("Minimizar"), this, [this] {
        if (m_window)
            m_window->hideWindow();
    });
    m_menu->addSeparator();
    // Ends at once: no dialog, no look at a running event.
    m_menu->addAction(QStringLiteral("Fechar"), this, [this] {
        if (m_window)
            m_window->destroyWindow();
    });
}

bool SystemTray::init(Desktop desktop)
{
    // A repeated call keeps the existing icon.
    if (m_icon)
        return true;
    // The desktop is asked only for Desktop::detect; with another value the icon is made
    // regardless.
    if (desktop == Desktop::detect && !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    RootAssets::init();
    m_icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/assets/images/system_tray_icon.png")), this);
    m_icon->setToolTip(QStringLiteral("Vantelo"));
    // The tray icon does not take ownership of the menu, so m_menu must keep it alive.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            handleEvent(QStringLiteral("click"));
        // The context menu attached above pops up on a right click by itself.
    });
    // A click on a shown message counts as a click on the icon.
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, [this] { handleEvent(QStringLiteral("click")); });
    m_icon->show();
    // The window learns of the tray only after the icon is up.
    if (m_window)
        m_window->setTrayAvailable(true);
    return true;
}

void SystemTray::handleEvent(const QString &name)
{
    if (name == QLatin1String("click")) {
        if (m_window)
            m_window->showWindow();
    } else if (name == QLatin1String("right-click")) {
        m_menu->popup(QCursor::pos());
    }
}

void SystemTray::showMessage(const QString &title, const QString &text)
{
    if (!m_icon)
        return;
    m_icon->showMessage(title, text, m_icon->icon());
    // Emitted only if an icon was there to show the message.
    emit messageShown(title, text);
}
