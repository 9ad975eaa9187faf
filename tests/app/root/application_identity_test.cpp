#include "app/root/application_identity.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(ApplicationIdentity, TheDesktopShowsVanteloAndTheFoldersSayVantelo)
{
    const QString organization = QCoreApplication::organizationName();
    const QString name = QCoreApplication::applicationName();
    const QString display = QGuiApplication::applicationDisplayName();

    ApplicationIdentity::apply();
    // Unset, the tray and the window list would show the lower-case name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Vantelo"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("vantelo"));
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).endsWith(QStringLiteral("/vantelo")))
        << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();

    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(display);
}
