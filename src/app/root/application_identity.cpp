#include "app/root/application_identity.h"

#include <QGuiApplication>

void ApplicationIdentity::apply()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("vantelo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantelo"));
}
