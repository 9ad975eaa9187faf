/*
 * Works out the per-user folder and the paths of the two files in it. path() and the two functions
 * built on it create the folder as a side effect and throw when they cannot. The intended variants
 * only put text together, so an error message can still name the place.
 */
#include "app/core/utils/app_support_directory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

QString AppSupportDirectory::path()
{
    // The generic data folder plus our name is the application data folder
    // for an empty organisation and the application "vantelo", whatever the
    // running executable calls itself.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw std::runtime_error("No per-user data folder is available");
    const QString folder = QDir(base).filePath(QStringLiteral("vantelo"));
    // mkpath also succeeds when the folder is already there, so repeated calls are fine.
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create the folder " + folder).toStdString());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString AppSupportDirectory::databasePath()
{
    return QDir(path()).filePath(QString::fromLatin1(databaseFileName));
}

QString AppSupportDirectory::preferencesPath()
{
    return QDir(path()).filePath(QString::fromLatin1(preferencesFileName));
}

QString AppSupportDirectory::intendedPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a base folder the bare relative name is returned instead of throwing.
    return base.isEmpty() ? QStringLiteral("vantelo") : QDir(base).filePath(QStringLiteral("vantelo"));
}

QString AppSupportDirectory::intendedDatabasePath()
{
    return QDir(intendedPath()).filePath(QString::fromLatin1(databaseFileName));
}
