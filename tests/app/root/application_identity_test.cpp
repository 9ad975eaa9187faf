#include "app/root/application_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(ApplicationIdentity, TheDesktopShowsVanteloAndTheFoldersSayVantelo)
{
    const QString organization = QCoreApplication::organizationName();
    const QString name = QCoreApplication::applicationName();
    const QString display = QGuiApplication::applicationDisplayName();
    const QString desktopFile = QGuiApplication::desktopFileName();
    const QIcon icon = QGuiApplication::windowIcon();

    ApplicationIdentity::apply();
    // Unset, the tray and the window list would show the lower-case name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Vantelo"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("vantelo"));
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).endsWith(QStringLiteral("/vantelo")))
        << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    // The menu entry is vantelo.desktop; without an icon the window list shows a generic one.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("vantelo"));
    EXPECT_FALSE(QGuiApplication::windowIcon().pixmap(32, 32).isNull());

    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(display);
    QGuiApplication::setDesktopFileName(desktopFile);
    QGuiApplication::setWindowIcon(icon);
}
