#include "app/root/autostart_entry.h"

#include "platform/errors/file_system_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

AutostartEntry::AutostartEntry(QString appName, QString executablePath, QStringList arguments)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)), m_arguments(std::move(arguments))
{
}

QString AutostartEntry::filePath() const
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + m_appName.toLower() + QStringLiteral(".desktop");
}

QString AutostartEntry::quoteExecArgument(const QString &argument)
{
    // Inside double quotes: backslash-escape " ` $ and \ ; then the string
    // value itself escapes every backslash once more, and % is doubled so it
    // never reads as a field code.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString AutostartEntry::contents() const
{
    QStringList exec{quoteExecArgument(m_executablePath)};
    for (const QString &argument : m_arguments)
        exec << quoteExecArgument(argument);
    QString name = m_appName;
    name.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name, exec.join(QLatin1Char(' ')));
}

void AutostartEntry::enable() const
{
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileSystemError(QStringLiteral("Cannot create the autostart folder"), path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw FileSystemError(QStringLiteral("Cannot write the autostart entry"), path);
    // Readable by the session that starts it, whatever the umask.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    file.write(contents().toUtf8());
    if (!file.commit())
        throw FileSystemError(QStringLiteral("Cannot write the autostart entry"), path);
}
