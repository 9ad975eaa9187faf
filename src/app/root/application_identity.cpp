#include "app/root/application_identity.h"

#include "app/root/root_assets.h"

#include <QGuiApplication>
#include <QIcon>

void ApplicationIdentity::apply()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("vantelo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantelo"));
    // Lets the desktop match the windows with the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantelo"));
    // The installed icon theme's picture first; the same picture built in.
    RootAssets::init();
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("vantelo"), QIcon(QStringLiteral(":/assets/images/vantelo.svg"))));
}
